// huff0, the Huffman coder inside libzstd, as a peer: four interleaved
// bitstreams per block of 128 KiB, one table per block, on one thread. A
// block that it would not shrink is stored raw, as libzstd stores it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorsel::bench {

std::size_t Huff0ArchiveCapacity(std::size_t input_size);

// Compresses `input` block by block into `archive` and returns the bytes
// written. Throws std::runtime_error with huff0's error code.
std::size_t Huff0Compress(std::span<const std::uint8_t> input, std::span<std::uint8_t> archive);

// Restores what Huff0Compress wrote into `output`, which must be as long as
// the input was; returns the bytes restored.
std::size_t Huff0Decompress(std::span<const std::uint8_t> archive, std::span<std::uint8_t> output);

}  // namespace vorsel::bench
