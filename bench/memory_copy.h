// The memory's own speed, the ceiling of any coder that reads its input and
// writes its output once: a copy of the input by a number of threads, each
// copying its own slice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorsel::bench {

// Copies `from` into `to` (at least as long) with `threads` threads, each a
// slice of about the same size, and returns the bytes copied.
std::size_t CopyInSlices(std::span<const std::uint8_t> from, std::span<std::uint8_t> to,
                         unsigned threads);

}  // namespace vorsel::bench
