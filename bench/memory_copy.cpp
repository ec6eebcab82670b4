/*
 * Splits one copy among several threads: the slices don't overlap, so the threads share the two
 * buffers without a lock.
 */
#include "memory_copy.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vorsel::bench {

std::size_t CopyInSlices(std::span<const std::uint8_t> from, std::span<std::uint8_t> to,
                         unsigned threads) {
  if (to.size() < from.size())
    throw std::runtime_error("memcpy: " + std::to_string(from.size()) +
                             " bytes do not fit a buffer of " + std::to_string(to.size()));
  const auto copy_slice = [&](unsigned slice) {
    // Each slice ends where the next begins, so rounding loses no byte: 10 bytes among 3 threads
    // give 0-3, 3-6 and 6-10.
    const std::size_t begin = from.size() * slice / threads;
    const std::size_t end = from.size() * (slice + 1) / threads;
    std::memcpy(to.data() + begin, from.data() + begin, end - begin);
  };
  // The calling thread copies the last slice, as a codec's writer works too.
  std::vector<std::jthread> workers;
  for (unsigned slice = 0; slice + 1 < threads; ++slice) workers.emplace_back(copy_slice, slice);
  copy_slice(threads - 1);
  // The size is read before the workers' destructors join them, so the copy is whole when the
  // caller gets it.
  return from.size();
}

}  // namespace vorsel::bench
