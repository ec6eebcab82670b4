// The size of the blocks in which the passes read and write.
#pragma once

#include <cstddef>

namespace vorsel::codec {

// Large enough that a read or write costs little per byte, small enough
// that a run's memory stays a few MiB whatever the file's size.
inline constexpr std::size_t kBlockSize = std::size_t{1} << 20;

}  // namespace vorsel::codec
