/*
 * Collects bytes in a fixed buffer, appended in order or placed at offsets from a remembered
 * origin, or hands them to a platform file; a write that would not fit the buffer throws before
 * anything is copied.
 */
#include "codec/byte_sink.h"

#include <cerrno>
#include <cstring>

#include "codec/codec_error.h"

namespace vorsel::codec {

void BufferSink::Write(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > buffer_.size() - used_) throw CodecError(Operation::kWrite, name_, ENOSPC);
  // Bytes from the room past the end may overlap the end.
  if (bytes.data() != buffer_.data() + used_)
    std::memmove(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

std::span<std::uint8_t> BufferSink::RoomAtEnd(std::size_t size) {
  if (size > buffer_.size() - used_) return {};
  // Runs to the buffer's end, so it may be longer than `size`.
  return buffer_.subspan(used_);
}

Placement* BufferSink::placement() {
  origin_ = used_;
  return this;
}

void BufferSink::PlaceAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  const std::size_t room = buffer_.size() - origin_;
  // Subtracting keeps a huge offset from wrapping past the check.
  if (offset > room || bytes.size() > room - offset)
    throw CodecError(Operation::kWrite, name_, ENOSPC);
  std::memcpy(buffer_.data() + origin_ + offset, bytes.data(), bytes.size());
}

void DescriptorSink::Write(std::span<const std::uint8_t> bytes) {
  platform::WriteAll(file_, bytes, name_, interrupted_);
}

}  // namespace vorsel::codec
