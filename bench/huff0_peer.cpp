#include "huff0_peer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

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

constexpr std::size_t kBlockBytes = std::size_t{128} << 10;
constexpr unsigned kMaxSymbolValue = 255;
constexpr unsigned kTableLog = 11;
constexpr std::size_t kWorkspaceWords = kBlockBytes / sizeof(std::uint64_t);
// The decoding table: 2^12 cells and a header word that says so.
constexpr std::size_t kDTableWords = 4097;
constexpr HUF_DTable kDTableHeader = 12 * 0x01000001;
// flags: the BMI2 paths, which every processor this is measured on has.
constexpr int kFlags = 1;
// Each block starts with its stored size in 4 bytes; this bit set means
// the block is stored raw.
constexpr std::uint32_t kRawBlock = 0x80000000u;

bool IsError(std::size_t result) { return result > static_cast<std::size_t>(-120); }

std::size_t Checked(const char* step, std::size_t result) {
  if (IsError(result))
    throw std::runtime_error(std::string("huff0 ") + step + ": error " +
                             std::to_string(static_cast<std::size_t>(0) - result));
  return result;
}

}  // namespace

std::size_t Huff0ArchiveCapacity(std::size_t input_size) {
  const std::size_t blocks = (input_size + kBlockBytes - 1) / kBlockBytes;
  return blocks * (4 + std::max(HUF_compressBound(kBlockBytes), kBlockBytes));
}

std::size_t Huff0Compress(std::span<const std::uint8_t> input, std::span<std::uint8_t> archive) {
  std::vector<std::uint64_t> workspace(kWorkspaceWords);
  std::vector<HUF_CElt> table(kMaxSymbolValue + 2);
  std::size_t written = 0;
  for (std::size_t at = 0; at < input.size(); at += kBlockBytes) {
    const std::size_t size = std::min(kBlockBytes, input.size() - at);
    std::uint8_t* const header = archive.data() + written;
    std::uint8_t* const body = header + 4;
    HUF_repeat repeat = HUF_repeat_none;
    const std::size_t packed = Checked(
        "compress", HUF_compress4X_repeat(body, archive.size() - written - 4, input.data() + at,
                                          size, kMaxSymbolValue, kTableLog, workspace.data(),
                                          workspace.size() * sizeof(std::uint64_t), table.data(),
                                          &repeat, kFlags));
    std::uint32_t stored;
    // 0 or 1, or no gain: the block goes in raw.
    if (packed <= 1 || packed >= size) {
      std::memcpy(body, input.data() + at, size);
      stored = static_cast<std::uint32_t>(size) | kRawBlock;
      written += 4 + size;
    } else {
      stored = static_cast<std::uint32_t>(packed);
      written += 4 + packed;
    }
    std::memcpy(header, &stored, 4);
  }
  return written;
}

std::size_t Huff0Decompress(std::span<const std::uint8_t> archive, std::span<std::uint8_t> output) {
  std::vector<std::uint64_t> workspace(kWorkspaceWords);
  std::vector<HUF_DTable> table(kDTableWords);
  std::size_t read = 0;
  std::size_t restored = 0;
  while (read < archive.size()) {
    std::uint32_t stored;
    std::memcpy(&stored, archive.data() + read, 4);
    read += 4;
    const std::size_t size = std::min(kBlockBytes, output.size() - restored);
    if (stored & kRawBlock) {
      std::memcpy(output.data() + restored, archive.data() + read, size);
      read += size;
    } else {
      table[0] = kDTableHeader;
      Checked("decompress",
              HUF_decompress4X_hufOnly_wksp(table.data(), output.data() + restored, size,
                                            archive.data() + read, stored, workspace.data(),
                                            workspace.size() * sizeof(std::uint64_t), kFlags));
      read += stored;
    }
    restored += size;
  }
  return restored;
}

}  // namespace vorsel::bench
