// Where a pass writes its output: an archive or a restored file.
//
// A pass only appends, in order, from the thread that called it; a failed
// write throws CodecError naming the sink. A sink serves one run at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "codec/platform/file_system.h"

namespace vorsel::codec {

class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Appends all of `bytes`; throws CodecError{kIo} naming the file on failure.
  virtual void Write(std::span<const std::uint8_t> bytes) = 0;
  // The name used in error messages: a path, or "-" for standard output.
  virtual const std::string& name() const = 0;
};

// A sink that collects the output in memory.
class MemorySink final : public ByteSink {
 public:
  explicit MemorySink(std::string name = "memory") : name_(std::move(name)) {}

  void Write(std::span<const std::uint8_t> bytes) override {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  const std::string& name() const override { return name_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::string name_;
  std::vector<std::uint8_t> bytes_;
};

// A sink over an open file that it does not own (standard output).
class DescriptorSink final : public ByteSink {
 public:
  // `interrupted`, when set, is asked whenever a write is interrupted or
  // cut short; answering true ends the write with CodecError{kCancelled}
  // (a signal while the reader of a pipe has stopped).
  DescriptorSink(platform::NativeFile file, std::string name,
                 std::function<bool()> interrupted = {})
      : file_(file), name_(std::move(name)), interrupted_(std::move(interrupted)) {}

  void Write(std::span<const std::uint8_t> bytes) override;
  const std::string& name() const override { return name_; }

 private:
  platform::NativeFile file_;
  std::string name_;
  std::function<bool()> interrupted_;
};

}  // namespace vorsel::codec
