/*
 * Reads a regular file through a POSIX descriptor in two ways. Seek() and Read() move the
 * descriptor's own offset and keep the end flag, while ReadAt() hands its offset to pread and
 * changes neither. Both read loops gather partial reads until the buffer is full or the file ends,
 * so a short count means the end, not an error.
 */
#include "source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "codec_error.h"

namespace vorsel::codec {

SourceFile::SourceFile(std::string path) : path_(std::move(path)) {
  // Non-blocking, so that opening a named pipe does not wait for a writer.
  descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor_ < 0) throw CodecError(ErrorKind::kIo, path_, "cannot open", errno);
  struct stat info {};
  if (::fstat(descriptor_, &info) != 0) {
    // Saved first, because close() may overwrite errno. The close is done by hand since a
    // constructor that throws never reaches the destructor.
    const int error = errno;
    ::close(descriptor_);
    throw CodecError(ErrorKind::kIo, path_, "cannot open", error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(descriptor_);
    // A device or a pipe has no length to count and may never end.
    if (S_ISDIR(info.st_mode)) throw CodecError(ErrorKind::kIo, path_, "cannot open", EISDIR);
    throw CodecError(ErrorKind::kIo, path_, "not a regular file");
  }
  ::fcntl(descriptor_, F_SETFL, ::fcntl(descriptor_, F_GETFL) & ~O_NONBLOCK);
  ::posix_fadvise(descriptor_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

// Reading starts wherever the descriptor's offset stands, not at 0, until Seek() moves it.
SourceFile::SourceFile(int descriptor, std::string name)
    : path_(std::move(name)), descriptor_(descriptor), owns_descriptor_(false) {}

SourceFile::~SourceFile() {
  if (owns_descriptor_ && descriptor_ >= 0) ::close(descriptor_);
}

void SourceFile::Seek(std::uint64_t offset) {
  if (::lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) < 0)
    throw CodecError(ErrorKind::kIo, path_, "cannot seek", errno);
  at_end_ = false;
}

std::size_t SourceFile::Read(std::span<std::uint8_t> buffer) {
  std::size_t total = 0;
  while (total < buffer.size()) {
    const ssize_t count = ::read(descriptor_, buffer.data() + total, buffer.size() - total);
    if (count < 0) {
      // A signal came before any byte was read; nothing is lost, so the call is repeated.
      if (errno == EINTR) continue;
      throw CodecError(ErrorKind::kIo, path_, "read error", errno);
    }
    if (count == 0) break;
    total += static_cast<std::size_t>(count);
  }
  // Only a short read sets this. With 10 bytes left, a 10-byte buffer is filled and the flag stays
  // false; the next Read() returns 0 and sets it.
  at_end_ = total < buffer.size();
  return total;
}

std::size_t SourceFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) {
  std::size_t total = 0;
  while (total < buffer.size()) {
    const ssize_t count = ::pread(descriptor_, buffer.data() + total, buffer.size() - total,
                                  static_cast<off_t>(offset + total));
    if (count < 0) {
      if (errno == EINTR) continue;
      throw CodecError(ErrorKind::kIo, path_, "read error", errno);
    }
    if (count == 0) break;
    total += static_cast<std::size_t>(count);
  }
  return total;
}

std::uint64_t SourceFile::Length() const {
  struct stat info {};
  if (::fstat(descriptor_, &info) != 0)
    throw CodecError(ErrorKind::kIo, path_, "cannot query the length", errno);
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace vorsel::codec
