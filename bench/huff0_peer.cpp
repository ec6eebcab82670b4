/*
 * Cuts the input into blocks, codes each with libzstd's huff0 and puts a header with its original
 * and stored size in front. The stored size alone tells how a block is kept: equal to the original
 * means raw, 1 means one repeated byte, anything else huff0 data. Huff0Blocks keeps its workspace
 * and tables from block to block. Its results may view the caller's input instead of the given
 * room, so the callers here compare pointers before they copy.
 */
#include "huff0_peer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

// libzstd.a exports these, but no installed header declares them; the
// prototypes are those of zstd 1.5.4's lib/common/huf.h.
extern "C" {
typedef std::size_t HUF_CElt;
typedef std::uint32_t HUF_DTable;
typedef enum { HUF_repeat_none, HUF_repeat_check, HUF_repeat_valid } HUF_repeat;
std::size_t HUF_compressBound(std::size_t size);
std::size_t HUF_compress4X_repeat(void* dst, std::size_t dstSize, const void* src,
                                  std::size_t srcSize, unsigned maxSymbolValue, unsigned tableLog,
                                  void* workSpace, std::size_t wkspSize, HUF_CElt* hufTable,
                                  HUF_repeat* repeat, int flags);
std::size_t HUF_decompress4X_hufOnly_wksp(HUF_DTable* dctx, void* dst, std::size_t dstSize,
                                          const void* cSrc, std::size_t cSrcSize, void* workSpace,
                                          std::size_t wkspSize, int flags);
}

namespace vorsel::bench {
namespace {

static_assert(sizeof(HUF_CElt) == sizeof(std::size_t) && sizeof(HUF_DTable) == 4);

constexpr unsigned kMaxSymbolValue = 255;
constexpr unsigned kTableLog = 11;
constexpr std::size_t kWorkspaceWords = kHuff0BlockBytes / sizeof(std::uint64_t);
// The decoding table: 2^12 cells and a header word that says so.
constexpr std::size_t kDTableWords = 4097;
// 0x0C00000C: the 12 stands in the lowest and the highest byte.
constexpr HUF_DTable kDTableHeader = 12 * 0x01000001;
// flags: the BMI2 paths, which every processor this is measured on has.
constexpr int kFlags = 1;

// huff0 returns an error as its negated code, so codes 1 to 119 land at the very top of the range,
// where no real size lies.
bool IsError(std::size_t result) { return result > static_cast<std::size_t>(-120); }

// Passes a good result through; the subtraction turns a failed one back into its positive code.
std::size_t Checked(const char* step, std::size_t result) {
  if (IsError(result))
    throw std::runtime_error(std::string("huff0 ") + step + ": error " +
                             std::to_string(static_cast<std::size_t>(0) - result));
  return result;
}

}  // namespace

// Needs 8 readable bytes, at any alignment. The sizes are not checked here; that is left to the
// callers and Restore.
Huff0BlockHeader ReadHuff0Header(const std::uint8_t* bytes) {
  Huff0BlockHeader header;
  std::memcpy(&header.original_size, bytes, 4);
  std::memcpy(&header.stored_size, bytes + 4, 4);
  return header;
}

void WriteHuff0Header(const Huff0BlockHeader& header, std::uint8_t* bytes) {
  std::memcpy(bytes, &header.original_size, 4);
  std::memcpy(bytes + 4, &header.stored_size, 4);
}

// Allocates everything once, so that coding a block allocates nothing. The compression table has
// 257 elements, one more than there are byte values, for huff0's own table header.
Huff0Blocks::Huff0Blocks()
    : workspace_(kWorkspaceWords),
      compress_table_(kMaxSymbolValue + 2),
      restore_table_(kDTableWords) {}

std::size_t Huff0PackedRoom() { return HUF_compressBound(kHuff0BlockBytes); }

std::span<const std::uint8_t> Huff0Blocks::Compress(std::span<const std::uint8_t> block,
                                                    std::span<std::uint8_t> room) {
  // Starts afresh for each block, so no block depends on the table of an earlier one.
  HUF_repeat repeat = HUF_repeat_none;
  const std::size_t packed = Checked(
      "compress",
      HUF_compress4X_repeat(room.data(), room.size(), block.data(), block.size(), kMaxSymbolValue,
                            kTableLog, workspace_.data(), workspace_.size() * sizeof(std::uint64_t),
                            compress_table_.data(), &repeat, kFlags));
  // 1: every byte is the first; 0, or no gain: the block goes in raw.
  if (packed == 1) return block.first(1);
  // An equal size must go in raw too, because Restore takes equal sizes to mean raw.
  if (packed == 0 || packed >= block.size()) return block;
  return room.first(packed);
}

std::span<const std::uint8_t> Huff0Blocks::Restore(std::uint32_t original_size,
                                                   std::span<const std::uint8_t> stored,
                                                   std::span<std::uint8_t> room) {
  // Checked before `original_size` is used to cut `room`, which must hold at least that many
  // bytes.
  if (original_size == 0 || original_size > kHuff0BlockBytes || stored.empty() ||
      stored.size() > original_size) {
    throw std::runtime_error("huff0 frame: a block of " + std::to_string(original_size) +
                             " bytes cannot be stored in " + std::to_string(stored.size()));
  }
  // Tested before the repeated-byte case, so a block of one byte counts as raw.
  if (stored.size() == original_size) return stored;
  const std::span<std::uint8_t> block = room.first(original_size);
  if (stored.size() == 1) {
    std::fill(block.begin(), block.end(), stored[0]);
    return block;
  }
  // The decoder reads the table's capacity from this word and writes its own description there, so
  // it is set again before each call.
  restore_table_[0] = kDTableHeader;
  Checked("decompress",
          HUF_decompress4X_hufOnly_wksp(restore_table_.data(), block.data(), block.size(),
                                        stored.data(), stored.size(), workspace_.data(),
                                        workspace_.size() * sizeof(std::uint64_t), kFlags));
  return block;
}

std::size_t Huff0ArchiveCapacity(std::size_t input_size) {
  const std::size_t blocks = (input_size + kHuff0BlockBytes - 1) / kHuff0BlockBytes;
  // The last block too is packed in place, so each has the whole room.
  return blocks * (kHuff0HeaderBytes + Huff0PackedRoom());
}

// `archive` needs Huff0ArchiveCapacity bytes, since each block is offered all the room that is
// left.
std::size_t Huff0Compress(std::span<const std::uint8_t> input, std::span<std::uint8_t> archive) {
  Huff0Blocks blocks;
  std::size_t written = 0;
  for (std::size_t at = 0; at < input.size(); at += kHuff0BlockBytes) {
    const std::span<const std::uint8_t> block =
        input.subspan(at, std::min(kHuff0BlockBytes, input.size() - at));
    // Leaves a gap for the header, which is written last because the stored size is known only
    // after coding.
    const std::span<std::uint8_t> room = archive.subspan(written + kHuff0HeaderBytes);
    const std::span<const std::uint8_t> stored = blocks.Compress(block, room);
    // Packed data is already in place; a raw block or a repeated byte still lies in the input.
    if (stored.data() != room.data()) std::memcpy(room.data(), stored.data(), stored.size());
    WriteHuff0Header(
        {static_cast<std::uint32_t>(block.size()), static_cast<std::uint32_t>(stored.size())},
        archive.data() + written);
    written += kHuff0HeaderBytes + stored.size();
  }
  return written;
}

std::size_t Huff0Decompress(std::span<const std::uint8_t> archive, std::span<std::uint8_t> output) {
  Huff0Blocks blocks;
  std::size_t read = 0;
  std::size_t restored = 0;
  while (read < archive.size()) {
    if (archive.size() - read < kHuff0HeaderBytes)
      throw std::runtime_error("huff0 frame: cut inside a block header");
    const Huff0BlockHeader header = ReadHuff0Header(archive.data() + read);
    read += kHuff0HeaderBytes;
    // Comparing with what is left, instead of adding to the offsets, cannot overflow.
    if (header.stored_size > archive.size() - read ||
        header.original_size > output.size() - restored)
      throw std::runtime_error("huff0 frame: a block runs past the archive or the output");
    const std::span<std::uint8_t> room = output.subspan(restored, header.original_size);
    const std::span<const std::uint8_t> block =
        blocks.Restore(header.original_size, archive.subspan(read, header.stored_size), room);
    // Only a raw block still lies in the archive; the other kinds were restored straight into the
    // output.
    if (block.data() != room.data()) std::memcpy(room.data(), block.data(), block.size());
    read += header.stored_size;
    restored += block.size();
  }
  return restored;
}

}  // namespace vorsel::bench
