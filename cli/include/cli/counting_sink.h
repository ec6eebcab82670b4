// A sink that only counts: restoring into it tests an archive, or measures
// the restored size that the format does not store.
#pragma once

#include <cstdint>

#include "codec/byte_sink.h"

namespace vorsel::cli {

class CountingSink final : public codec::ByteSink {
 public:
  void Write(std::span<const std::uint8_t> bytes) override { count_ += bytes.size(); }
  const std::string& name() const override { return name_; }
  std::uint64_t count() const { return count_; }

 private:
  std::string name_ = "nowhere";
  std::uint64_t count_ = 0;
};

}  // namespace vorsel::cli
