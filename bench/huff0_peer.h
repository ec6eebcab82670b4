// huff0, the Huffman coder inside libzstd, as a peer: four interleaved
// bitstreams per block of 128 KiB, one table per block, on one thread.
//
// Its frame, in memory and in files alike, is a run of blocks, each an
// 8-byte header (the block's original size, then its stored size, both
// 32-bit in the machine's order) and the stored bytes. The sizes alone tell
// how a block is stored: as many bytes as the original, raw (huff0 would
// not shrink it); one byte of a longer block, that byte repeated (huff0's
// mark for a block of one value); anything else, huff0's four streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vorsel::bench {

inline constexpr std::size_t kHuff0BlockBytes = std::size_t{128} << 10;

struct Huff0BlockHeader {
  std::uint32_t original_size = 0;
  std::uint32_t stored_size = 0;
};
inline constexpr std::size_t kHuff0HeaderBytes = 8;

// The header at the start of `bytes` (at least kHuff0HeaderBytes long).
Huff0BlockHeader ReadHuff0Header(const std::uint8_t* bytes);
void WriteHuff0Header(const Huff0BlockHeader& header, std::uint8_t* bytes);

// huff0's workspace and tables for one block at a time, kept from block to
// block so that no block pays for allocating them. One thread at a time.
class Huff0Blocks {
 public:
  Huff0Blocks();

  // What to store of `block` (1 to kHuff0BlockBytes bytes): the packed
  // streams, written into `room` (at least Huff0PackedRoom() long), the
  // block itself when huff0 would not shrink it, or its first byte when
  // every byte is that one. Throws std::runtime_error with huff0's error
  // code.
  std::span<const std::uint8_t> Compress(std::span<const std::uint8_t> block,
                                         std::span<std::uint8_t> room);

  // The original bytes of a block whose header says `original_size` and
  // whose stored bytes are `stored`: `stored` itself for a raw block,
  // otherwise `room` (at least original_size long) filled with them.
  // Throws std::runtime_error on sizes no Compress gives and on streams
  // huff0 refuses.
  std::span<const std::uint8_t> Restore(std::uint32_t original_size,
                                        std::span<const std::uint8_t> stored,
                                        std::span<std::uint8_t> room);

 private:
  std::vector<std::uint64_t> workspace_;
  std::vector<std::size_t> compress_table_;
  std::vector<std::uint32_t> restore_table_;
};

// The room huff0 may need to pack one block, a little more than the block.
std::size_t Huff0PackedRoom();

std::size_t Huff0ArchiveCapacity(std::size_t input_size);

// Compresses `input` block by block into `archive` and returns the bytes
// written. Throws std::runtime_error with huff0's error code.
std::size_t Huff0Compress(std::span<const std::uint8_t> input, std::span<std::uint8_t> archive);

// Restores what Huff0Compress wrote into `output`, which must be as long as
// the input was; returns the bytes restored.
std::size_t Huff0Decompress(std::span<const std::uint8_t> archive, std::span<std::uint8_t> output);

}  // namespace vorsel::bench
