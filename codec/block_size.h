// The size of the blocks in which the passes read and write.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorsel::codec {

// Large enough that a read or write costs little per byte, small enough
// that a run's memory stays a few MiB whatever the file's size.
inline constexpr std::size_t kBlockSize = std::size_t{1} << 20;

// The block for an input of `length` bytes: a small input gets a small
// buffer, so short runs (and fuzzing) do not pay for a megabyte each.
inline std::size_t BlockSizeFor(std::uint64_t length) {
  constexpr std::size_t kSmallest = 4096;
  if (length >= kBlockSize) return kBlockSize;
  return length <= kSmallest ? kSmallest : static_cast<std::size_t>(length);
}

}  // namespace vorsel::codec
