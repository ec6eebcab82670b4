// Where a pass writes its output: an archive or a restored file.
//
// A pass appends, in order, from the thread that called it; a failed write
// throws CodecError naming the sink. A sink serves one run at a time.
//
// A sink that can take bytes out of order also gives a Placement: the
// passes on several threads then let each worker put its own output where
// it belongs, instead of handing it to the calling thread to append.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "codec/platform/file_system.h"

namespace vorsel::codec {

// Bytes put past a sink's end out of order, by several threads at once.
//
// Offsets count from the origin: the sink's end when placement() was
// asked. A placed byte is not yet output; Extend() makes it so, in order.
// - PlaceAt() may run on any thread, at once with other PlaceAt() calls on
//   ranges that do not overlap and with Extend();
// - Extend(), and the sink's own Write() and name(), only on the thread that
//   asked placement() (the writer). A Write() appends after the bytes
//   extended so far; it ends the placements, which a new placement() call
//   starts again from the new end.
// Either throws CodecError{kIo} naming the sink when the bytes cannot be
// stored (a full disk, a full buffer); placed bytes that were never
// extended are not part of the output.
class Placement {
 public:
  // Puts `bytes` at `offset` bytes past the origin.
  virtual void PlaceAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
  // Makes the next `count` placed bytes, the first ones that are not yet
  // output, part of the output. Every PlaceAt() within them has returned.
  virtual void Extend(std::uint64_t count) = 0;

 protected:
  ~Placement() = default;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;

  // Appends all of `bytes`; throws CodecError{kIo} naming the file on failure.
  virtual void Write(std::span<const std::uint8_t> bytes) = 0;
  // The name used in error messages: a path, or "-" for standard output.
  virtual const std::string& name() const = 0;
  // Starts placing past the sink's end as it is now, or nullptr for a sink
  // that only appends (a pipe, standard output, a file: target_file.h says
  // why, a sink that looks at the bytes in order). The placement lives as
  // long as the sink.
  virtual Placement* placement() { return nullptr; }
  // Memory right past the output's end, `size` bytes at least, that a pass
  // may decode into before it writes those bytes; empty when the sink has
  // none (only a buffer has). A Write() of bytes that lie there moves them
  // to the end, and copies nothing for the bytes that already begin there.
  virtual std::span<std::uint8_t> RoomAtEnd(std::size_t /*size*/) { return {}; }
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

// A sink over a buffer given up front, which takes appends and placements.
// Going past the buffer's end throws CodecError{kWrite, ENOSPC} naming the
// sink: the buffer is the whole of its disk.
class BufferSink final : public ByteSink, private Placement {
 public:
  BufferSink(std::span<std::uint8_t> buffer, std::string name)
      : buffer_(buffer), name_(std::move(name)) {}

  void Write(std::span<const std::uint8_t> bytes) override;
  const std::string& name() const override { return name_; }
  Placement* placement() override;
  std::span<std::uint8_t> RoomAtEnd(std::size_t size) override;
  // The bytes of the output so far, from the buffer's start.
  std::size_t used() const { return used_; }

 private:
  void PlaceAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  void Extend(std::uint64_t count) override { used_ += static_cast<std::size_t>(count); }

  std::span<std::uint8_t> buffer_;
  std::string name_;
  std::size_t used_ = 0;
  std::size_t origin_ = 0;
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
