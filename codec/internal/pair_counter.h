// Counting two bytes at a time, by the pair they form.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vorsel::codec {

// Counts by byte value; the counters may be longer (the node table's Weight
// column), of which the first 256 are the byte values'.
using ByteWeights = std::array<std::int64_t, 512>;
static_assert(sizeof(ByteWeights) == sizeof(std::int64_t) * 512);

// Counts two bytes at a time, by the pair they form: one counter update per
// two bytes, which is faster where few pairs are common (text, long runs)
// and slower where all 65536 are (random bytes, whose tables leave the
// cache). Two tables take alternate pairs, so that a run of one pair does
// not wait on a single counter.
class PairCounter {
 public:
  void Count(const std::uint8_t* data, std::size_t size, ByteWeights& weight) {
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, data + i, sizeof word);
      ++even_[word & 0xFFFF];
      ++odd_[(word >> 16) & 0xFFFF];
      ++even_[(word >> 32) & 0xFFFF];
      ++odd_[word >> 48];
    }
    for (; i < size; ++i) ++weight[data[i]];
    // Each table counts a quarter of the bytes; folding well before 2^32
    // quarter-counts keeps the 32-bit counters from wrapping.
    since_fold_ += size;
    if (since_fold_ >= (std::uint64_t{1} << 33)) Fold(weight);
  }

  // Adds the pairs' bytes to `weight` and starts again from zero.
  // A row of 256 pairs shares its second byte and runs through every first
  // one: the row adds to the first bytes' counts in one sweep, and its sum
  // to the second byte's.
  void Fold(ByteWeights& weight) {
    for (std::size_t second = 0; second < 256; ++second) {
      const std::uint32_t* const even = even_.data() + second * 256;
      const std::uint32_t* const odd = odd_.data() + second * 256;
      std::int64_t row = 0;
      for (std::size_t first = 0; first < 256; ++first) {
        const std::int64_t count = std::int64_t{even[first]} + odd[first];
        weight[first] += count;
        row += count;
      }
      weight[second] += row;
    }
    std::fill(even_.begin(), even_.end(), 0);
    std::fill(odd_.begin(), odd_.end(), 0);
    since_fold_ = 0;
  }

 private:
  std::vector<std::uint32_t> even_ = std::vector<std::uint32_t>(1 << 16);
  std::vector<std::uint32_t> odd_ = std::vector<std::uint32_t>(1 << 16);
  std::uint64_t since_fold_ = 0;
};

}  // namespace vorsel::codec
