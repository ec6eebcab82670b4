/*
 * Reads a file in order or by offset, handing out no byte past limit_, the length taken at
 * construction or by the latest Length(). A read held back by that length checks for growth and
 * throws kGrewWhileRead; one that meets the file's end earlier just returns fewer bytes. Read()
 * and Seek() keep position_, which ReadAt() leaves alone.
 */
#include "codec/source_file.h"

#include <algorithm>

#include "codec/codec_error.h"

namespace vorsel::codec {

SourceFile::SourceFile(std::string path)
    : path_(std::move(path)), file_(platform::OpenForReading(path_)), owns_file_(true) {
  // A constructor that throws runs no destructor, so the file opened above is closed here.
  try {
    limit_ = platform::SizeOf(file_, path_);
  } catch (...) {
    platform::Close(file_);
    throw;
  }
}

SourceFile::SourceFile(platform::NativeFile file, std::string name)
    : path_(std::move(name)),
      file_(file),
      owns_file_(false),
      limit_(platform::SizeOf(file_, path_)) {}

SourceFile::~SourceFile() {
  if (owns_file_) platform::Close(file_);
}

void SourceFile::Seek(std::uint64_t offset) {
  platform::SeekTo(file_, offset, path_);
  position_ = offset;
  at_end_ = false;
}

std::size_t SourceFile::Allowed(std::uint64_t offset, std::size_t wanted) const {
  // The inner min keeps the subtraction from wrapping: with limit_ 100, offset 120 allows 0 bytes
  // and offset 80 at most 20.
  return static_cast<std::size_t>(
      std::min<std::uint64_t>(wanted, limit_ - std::min(limit_, offset)));
}

void SourceFile::CheckNotGrown() const {
  // A file may hold more than its size says: those of /proc say 0, and
  // reading stops only at their end. One byte past the length tells.
  std::uint8_t beyond = 0;
  if (platform::SizeOf(file_, path_) > limit_ ||
      platform::ReadSomeAt(file_, limit_, {&beyond, 1}, path_) != 0)
    throw CodecError(Reason::kGrewWhileRead, path_, static_cast<std::int64_t>(limit_));
}

std::size_t SourceFile::Read(std::span<std::uint8_t> buffer) {
  const std::size_t wanted = Allowed(position_, buffer.size());
  std::size_t total = 0;
  while (total < wanted) {
    const std::size_t count =
        platform::ReadSome(file_, buffer.subspan(total, wanted - total), path_);
    if (count == 0) break;
    total += count;
  }
  position_ += total;
  at_end_ = total < buffer.size();
  // Stopped by the length, not by the end of the file: has it grown?
  if (at_end_ && total == wanted) CheckNotGrown();
  return total;
}

std::size_t SourceFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) {
  const std::size_t wanted = Allowed(offset, buffer.size());
  std::size_t total = 0;
  while (total < wanted) {
    const std::size_t count =
        platform::ReadSomeAt(file_, offset + total, buffer.subspan(total, wanted - total), path_);
    if (count == 0) break;
    total += count;
  }
  // With limit_ 100, 50 bytes asked at 80 allow 20: reading all 20 leads to the check, while 15
  // means the file ended early and skips it.
  if (total < buffer.size() && total == wanted) CheckNotGrown();
  return total;
}

// Asks the system anew and moves limit_, so later reads may go as far as the new length.
std::uint64_t SourceFile::Length() const {
  limit_ = platform::SizeOf(file_, path_);
  return limit_;
}

}  // namespace vorsel::codec
