// Where a pass writes its output: an archive or a restored file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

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

// A sink over an open descriptor that it does not own (standard output).
class DescriptorSink final : public ByteSink {
 public:
  DescriptorSink(int descriptor, std::string name)
      : descriptor_(descriptor), name_(std::move(name)) {}

  void Write(std::span<const std::uint8_t> bytes) override;
  const std::string& name() const override { return name_; }

 private:
  int descriptor_;
  std::string name_;
};

// Writes all of `bytes` to `descriptor`, retrying short writes; throws
// CodecError{kIo} naming `name` on failure.
void WriteAll(int descriptor, std::span<const std::uint8_t> bytes, const std::string& name);

}  // namespace vorsel::codec
