// A file opened for reading: the current file of the window, or a FILE of huf.
//
// Needs a regular file; reads never go past the length it last reported;
// errors are CodecError naming the path. ReadAt() may run on several
// threads at once, the other calls on one thread at a time.
#pragma once

#include <string>

#include "codec/byte_source.h"
#include "codec/platform/file_system.h"

namespace vorsel::codec {

// Reads never go past the length that Length() last reported (or the
// length at the opening, before the first call); a run asks it when it
// starts. A file that grew meanwhile (an output appended to its own input),
// or that holds more than its size says (the files of /proc say 0), fails
// the read that reaches that length with CodecError{kSourceChanged,
// kGrewWhileRead}, so a run never reads its own output nor silently
// leaves bytes out. huf copies a file whose size says 0 first.
class SourceFile final : public ByteSource {
 public:
  // Opens `path` for reading; throws CodecError{kIo} naming the path when it
  // cannot be opened or is not a regular file (a folder, a device, a pipe).
  explicit SourceFile(std::string path);
  // Reads an already open regular file (standard input); `name` is for
  // messages. The file is not closed.
  SourceFile(platform::NativeFile file, std::string name);
  ~SourceFile() override;
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  void Seek(std::uint64_t offset) override;
  std::size_t Read(std::span<std::uint8_t> buffer) override;
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override;
  bool AtEnd() const override { return at_end_; }
  // The file's length now, which from now on ends the reads.
  std::uint64_t Length() const override;
  const std::string& name() const override { return path_; }
  // Which file this is, to tell an output that is the input itself.
  platform::FileIdentity identity() const { return platform::IdentityOf(file_, path_); }
  // What an output made from this file takes from it.
  platform::FileStamp stamp() const { return platform::StampOf(file_, path_); }

 private:
  std::string path_;
  platform::NativeFile file_;
  bool owns_file_;
  bool at_end_ = false;
  std::uint64_t position_ = 0;
  // The length last taken: where reads stop.
  mutable std::uint64_t limit_ = 0;

  // The bytes from `offset` on that the pass's length leaves to read.
  std::size_t Allowed(std::uint64_t offset, std::size_t wanted) const;
  // At the pass's length with more bytes wanted: throws when the file grew.
  void CheckNotGrown() const;
};

}  // namespace vorsel::codec
