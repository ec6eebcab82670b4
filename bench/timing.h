// Wall-clock timing of a repeated run.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace vorsel::bench {

// Seconds that one call of `run` takes on the steady clock.
template <typename Run>
double SecondsOf(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count();
}

// The median of `samples`, which must not be empty: the middle value, or the
// mean of the two middle values of an even count.
inline double Median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const std::size_t middle = samples.size() / 2;
  return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

}  // namespace vorsel::bench
