/*
 * Produces the bytes in ascending runs on demand, keeping only a value and an offset into its run,
 * which Seek sets and Read moves on.
 */
#include "counts_source.h"

#include <algorithm>
#include <cstring>

namespace vorsel::codec {

CountsSource::CountsSource(const std::array<std::uint64_t, kByteValues>& counts) : counts_(counts) {
  for (const std::uint64_t count : counts_) length_ += count;
  Seek(0);
}

// Values with a count of 0 are skipped too: with counts 3, 0, 2, offset 3 lands on value 2.
void CountsSource::Seek(std::uint64_t offset) {
  at_end_ = false;
  value_ = 0;
  while (value_ < kByteValues && offset >= counts_[value_]) offset -= counts_[value_++];
  into_value_ = offset;
}

std::size_t CountsSource::Read(std::span<std::uint8_t> buffer) {
  std::size_t done = 0;
  while (done < buffer.size() && value_ < kByteValues) {
    const std::uint64_t left = counts_[value_] - into_value_;
    const std::size_t run =
        static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size() - done));
    std::memset(buffer.data() + done, value_, run);
    done += run;
    into_value_ += run;
    if (into_value_ == counts_[value_]) {
      ++value_;
      into_value_ = 0;
    }
  }
  // A read that exactly fills the buffer leaves this false, even at the last byte.
  if (done < buffer.size()) at_end_ = true;
  return done;
}

}  // namespace vorsel::codec
