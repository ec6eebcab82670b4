/*
 * Supplies input bytes from memory or from a forward-only stream. Sequential reads share a
 * position; the base class builds a positioned read from Seek and Read under a lock, while
 * MemorySource overrides it without touching the position.
 */
#include "codec/byte_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "codec/codec_error.h"

namespace vorsel::codec {

std::size_t ByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) {
  // Seek and Read must act as one step, or another ReadAt could move the position between them.
  // The position stays where the read ended.
  const std::lock_guard<std::mutex> hold(read_at_lock_);
  Seek(offset);
  return Read(buffer);
}

MemorySource::MemorySource(std::span<const std::uint8_t> bytes, std::string name)
    : bytes_(bytes), name_(std::move(name)) {}

void MemorySource::Seek(std::uint64_t offset) {
  position_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
  at_end_ = false;
}

std::size_t MemorySource::Read(std::span<std::uint8_t> buffer) {
  const std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
  if (count != 0) std::memcpy(buffer.data(), bytes_.data() + position_, count);
  position_ += count;
  // Only a short read marks the end: after reading exactly the last bytes it is still false, and
  // the next read returns 0 and sets it.
  at_end_ = count < buffer.size();
  return count;
}

std::size_t MemorySource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) {
  if (offset >= bytes_.size()) return 0;
  const std::size_t from = static_cast<std::size_t>(offset);
  const std::size_t count = std::min(buffer.size(), bytes_.size() - from);
  std::memcpy(buffer.data(), bytes_.data() + from, count);
  return count;
}

// The view points into the source's own bytes; `buffer` only limits its length and is not written.
std::span<const std::uint8_t> MemorySource::ViewAt(std::uint64_t offset,
                                                   std::span<std::uint8_t> buffer) {
  if (offset >= bytes_.size()) return {};
  const std::size_t from = static_cast<std::size_t>(offset);
  return bytes_.subspan(from, std::min(buffer.size(), bytes_.size() - from));
}

void StreamSource::Seek(std::uint64_t offset) {
  if (offset != position_) throw CodecError(Operation::kSeek, name_, ESPIPE);
}

std::size_t StreamSource::Read(std::span<std::uint8_t> buffer) {
  std::size_t total = 0;
  // One call may deliver less than asked, so the loop goes on until the buffer is full; a short
  // total therefore means the end of the stream.
  while (total < buffer.size()) {
    const std::size_t count = platform::ReadSome(file_, buffer.subspan(total), name_);
    if (count == 0) {
      at_end_ = true;
      break;
    }
    total += count;
  }
  position_ += total;
  return total;
}

}  // namespace vorsel::codec
