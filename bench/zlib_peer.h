// zlib's Huffman-only deflate, the peer that our codec is timed against: raw
// deflate (no zlib header or checksum), one call over the whole input, into
// preallocated buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorsel::bench {

// The largest stream that ZlibCompress can write for `input_size` bytes.
// Inputs must stay below 4 GiB: zlib counts a call's bytes in 32 bits.
std::size_t ZlibArchiveCapacity(std::size_t input_size);

// Deflates `input` with Z_HUFFMAN_ONLY into `archive` (at least
// ZlibArchiveCapacity bytes) and returns the stream's size. Throws
// std::runtime_error with zlib's message on failure.
std::size_t ZlibCompress(std::span<const std::uint8_t> input, std::span<std::uint8_t> archive);

// Inflates `archive` into `output` and returns the number of bytes restored.
// Throws std::runtime_error when the stream is bad or does not fit `output`.
std::size_t ZlibDecompress(std::span<const std::uint8_t> archive, std::span<std::uint8_t> output);

}  // namespace vorsel::bench
