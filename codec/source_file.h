// A file opened for reading: the current file of the window, or a FILE of huf.
#pragma once

#include <string>

#include "byte_source.h"

namespace vorsel::codec {

class SourceFile final : public ByteSource {
 public:
  // Opens `path` for reading; throws CodecError{kIo} naming the path when it
  // cannot be opened or is not a regular file (a folder, a device, a pipe).
  explicit SourceFile(std::string path);
  // Wraps an already open descriptor (standard input); `name` is for messages.
  // The descriptor is not closed.
  SourceFile(int descriptor, std::string name);
  ~SourceFile() override;
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  void Seek(std::uint64_t offset) override;
  std::size_t Read(std::span<std::uint8_t> buffer) override;
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override;
  bool AtEnd() const override { return at_end_; }
  std::uint64_t Length() const override;
  const std::string& name() const override { return path_; }

 private:
  std::string path_;
  int descriptor_ = -1;
  bool owns_descriptor_ = true;
  bool at_end_ = false;
};

}  // namespace vorsel::codec
