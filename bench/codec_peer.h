// Our codec run over bytes in memory, with output into preallocated buffers
// so that a timing measures the codec and not the growth of a vector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorsel::bench {

// The largest archive that CodecCompress can write for `input_size` bytes.
std::size_t CodecArchiveCapacity(std::size_t input_size);

// Compresses `input` into `archive` (at least CodecArchiveCapacity bytes) and
// returns the archive's size, with `threads` threads (0: every core).
// Throws CodecError.
std::size_t CodecCompress(std::span<const std::uint8_t> input, std::span<std::uint8_t> archive,
                          unsigned threads);

// Restores `archive` into `output` and returns the number of bytes restored.
// Throws CodecError, also when the result does not fit `output`.
std::size_t CodecDecompress(std::span<const std::uint8_t> archive, std::span<std::uint8_t> output,
                            unsigned threads);

// The same restore into a sink that only appends, as files and pipes do:
// the workers cannot write into their place in the output.
std::size_t CodecDecompressAppending(std::span<const std::uint8_t> archive,
                                     std::span<std::uint8_t> output, unsigned threads);

}  // namespace vorsel::bench
