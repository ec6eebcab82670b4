// Where a pass reads its input: the source of a compression or the archive of
// a restore. The operations are the few that the passes need: move to a
// position, read a block, test for the end, ask the length.
//
// An implementation throws CodecError naming its source. ReadAt() and
// ViewAt() may run on several threads at once, while nothing calls the
// others; those run on one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "codec/platform/file_system.h"

namespace vorsel::codec {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Moves the read position to `offset` bytes from the start.
  virtual void Seek(std::uint64_t offset) = 0;
  // Fills `buffer` as far as the input goes and returns the count read; it
  // returns less than `buffer.size()` only at the end of the input.
  virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
  // Fills `buffer` from `offset` on without moving the read position, and
  // returns the count read (less than asked only at the end of the input).
  // Several threads may call it at once, while nothing calls the others.
  // This default serves sources that only read in order: it seeks and reads
  // under a lock, one call at a time.
  virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer);
  // The bytes from `offset` on, as many as `buffer` holds (fewer only at the
  // end of the input), under the same rules as ReadAt: a source that holds
  // its bytes in memory gives them in place, which spares the parallel
  // passes a copy of the whole input; any other reads them into `buffer`.
  virtual std::span<const std::uint8_t> ViewAt(std::uint64_t offset,
                                               std::span<std::uint8_t> buffer) {
    return buffer.first(ReadAt(offset, buffer));
  }
  // True when ViewAt gives the bytes in place, without a copy: the
  // one-thread count and code passes then read them where they lie instead
  // of into a block of their own.
  virtual bool InMemory() const { return false; }
  // True once a read has met the end of the input.
  virtual bool AtEnd() const = 0;
  // The input's length in bytes as it is now. Each run asks it before its
  // first pass, and a file source reads no further than the length it
  // last reported, whatever the file grows to.
  virtual std::uint64_t Length() const = 0;
  // The name used in error messages: a path, or "-" for standard input.
  virtual const std::string& name() const = 0;

 private:
  std::mutex read_at_lock_;
};

// A source over bytes in memory; it does not own them.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes, std::string name = "memory");

  void Seek(std::uint64_t offset) override;
  std::size_t Read(std::span<std::uint8_t> buffer) override;
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override;
  std::span<const std::uint8_t> ViewAt(std::uint64_t offset,
                                       std::span<std::uint8_t> buffer) override;
  bool InMemory() const override { return true; }
  bool AtEnd() const override { return at_end_; }
  std::uint64_t Length() const override { return bytes_.size(); }
  const std::string& name() const override { return name_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::string name_;
  std::size_t position_ = 0;
  bool at_end_ = false;
};

// A stream read once from its start to its end, such as a pipe: the one
// pass of a restore, a test or a listing needs nothing else, so no copy of
// it is made. It does not own the file.
class StreamSource final : public ByteSource {
 public:
  StreamSource(platform::NativeFile file, std::string name) : file_(file), name_(std::move(name)) {}

  // Only to where the stream stands (the start, for the first pass): a
  // stream cannot go back. Anything else throws CodecError{kSeek, ESPIPE}.
  void Seek(std::uint64_t offset) override;
  std::size_t Read(std::span<std::uint8_t> buffer) override;
  bool AtEnd() const override { return at_end_; }
  // 0 while the end has not been met, as the length is not known before;
  // then the count of bytes the stream had.
  std::uint64_t Length() const override { return at_end_ ? position_ : 0; }
  const std::string& name() const override { return name_; }

 private:
  platform::NativeFile file_;
  std::string name_;
  std::uint64_t position_ = 0;
  bool at_end_ = false;
};

}  // namespace vorsel::codec
