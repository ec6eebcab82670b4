// A source made of counts alone: `counts[0]` bytes 0, then `counts[1]`
// bytes 1, and so on. Counting it gives back the counts, so compression's
// own steps can build the tree that a file of those counts gets, without
// the file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "codec/byte_source.h"
#include "codec/coder_tables.h"

namespace vorsel::codec {

class CountsSource final : public ByteSource {
 public:
  explicit CountsSource(const std::array<std::uint64_t, kByteValues>& counts);

  void Seek(std::uint64_t offset) override;
  std::size_t Read(std::span<std::uint8_t> buffer) override;
  bool AtEnd() const override { return at_end_; }
  std::uint64_t Length() const override { return length_; }
  const std::string& name() const override { return name_; }

 private:
  std::array<std::uint64_t, kByteValues> counts_;
  std::uint64_t length_ = 0;
  // The read position as a value and how many of its bytes are read.
  int value_ = 0;
  std::uint64_t into_value_ = 0;
  bool at_end_ = false;
  std::string name_ = "counts";
};

}  // namespace vorsel::codec
