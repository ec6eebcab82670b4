// The pieces in which the parallel passes share out a source, and the
// counts kept for each piece between the two passes of a compression.
// The layout follows from the length alone; any thread may read it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vorsel::codec {

// A piece is 1 MiB; a short source is cut into about 16 pieces of at least
// 64 KiB, so that it still spreads over the cores; a source of more than
// 4 GiB into 4096 pieces, so that their counts (1 KiB each) stay within
// 4 MiB. The layout depends on the length alone, never on the thread
// count, and no layout changes an archive byte.
class SourcePieces {
 public:
  explicit SourcePieces(std::uint64_t length) : length_(length) {
    constexpr std::uint64_t kSmallest = std::uint64_t{1} << 16;
    constexpr std::uint64_t kLargest = std::uint64_t{1} << 20;
    constexpr std::uint64_t kMostPieces = 4096;
    const auto rounded = [](std::uint64_t bytes) {
      return (bytes + kSmallest - 1) / kSmallest * kSmallest;
    };
    size_ = std::max(std::clamp(rounded(length / 16), kSmallest, kLargest),
                     rounded(length / kMostPieces));
  }

  std::uint64_t length() const { return length_; }
  std::size_t count() const { return static_cast<std::size_t>((length_ + size_ - 1) / size_); }
  // The largest piece.
  std::size_t largest() const { return static_cast<std::size_t>(std::min(size_, length_)); }
  std::uint64_t Begin(std::size_t piece) const { return piece * size_; }
  std::size_t Size(std::size_t piece) const {
    return static_cast<std::size_t>(std::min(size_, length_ - Begin(piece)));
  }

 private:
  std::uint64_t length_;
  std::uint64_t size_;
};

// The byte counts of one piece; a piece is shorter than 2^32 bytes for any
// source shorter than 2^44.
using PieceCounts = std::array<std::uint32_t, 256>;

// Counts a block into eight tables, one per byte of a 64-bit word, so that
// runs of one value do not wait on the same counter. A block of up to
// 2^32 − 1 bytes cannot overflow a lane.
using LaneCounts = std::array<std::array<std::uint32_t, 256>, 8>;

inline void CountBlock(const std::uint8_t* data, std::size_t size, LaneCounts& lanes) {
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    for (int lane = 0; lane < 8; ++lane) ++lanes[lane][(word >> (8 * lane)) & 0xFF];
  }
  for (; i < size; ++i) ++lanes[0][data[i]];
}

}  // namespace vorsel::codec
