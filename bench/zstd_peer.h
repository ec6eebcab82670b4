// libzstd at level 1, the general-purpose peer: compression with one worker
// per online core, restoring on one thread (libzstd has no other).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorsel::bench {

std::size_t ZstdArchiveCapacity(std::size_t input_size);

// Compresses `input` at level 1 with `workers` threads into `archive` and
// returns the frame's size. Throws std::runtime_error with zstd's message.
std::size_t ZstdCompress(std::span<const std::uint8_t> input, std::span<std::uint8_t> archive,
                         unsigned workers);

// Restores one frame into `output`; throws std::runtime_error on failure.
std::size_t ZstdDecompress(std::span<const std::uint8_t> archive, std::span<std::uint8_t> output);

}  // namespace vorsel::bench
