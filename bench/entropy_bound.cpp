/*
 * Counts the byte values in one pass, then sums their ideal code lengths.
 */
#include "entropy_bound.h"

#include <array>
#include <cmath>

namespace vorsel::bench {

double EntropyBoundBytes(std::span<const std::uint8_t> bytes) {
  std::array<std::uint64_t, 256> counts{};
  for (std::uint8_t byte : bytes) ++counts[byte];
  const double total = static_cast<double>(bytes.size());
  double bits = 0;
  for (std::uint64_t count : counts) {
    // An unseen value adds nothing; 0 × log2(0) would make the sum NaN.
    if (count == 0) continue;
    const double c = static_cast<double>(count);
    bits -= c * std::log2(c / total);
  }
  return bits / 8;
}

}  // namespace vorsel::bench
