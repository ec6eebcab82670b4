// An output file that appears under its name only when the whole run has
// succeeded. The target's folder is opened once, at the construction; the
// bytes go to a temporary file in it (an unnamed one where the file system
// allows), which Commit() names as the target in that same folder; a TargetFile destroyed without
// Commit() removes its temporary file, so an error, a cancel or (with an unnamed file) even a
// killed process never leaves a partial archive or restored file behind, and an existing target
// stays as it was.
//
// One thread at a time; failures throw CodecError naming the target.
//
// It takes no placements (byte_sink.h): a file's buffered writes take the
// file's lock one at a time in the kernel, and workers writing their own
// output at once made a 100 MB restore 10-20 % slower on 8 and 15 threads
// than the calling thread writing alone, while compressing gained nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "codec/byte_sink.h"
#include "codec/platform/file_system.h"

namespace vorsel::codec {

using platform::Replace;

class TargetFile final : public ByteSink {
 public:
  // Prepares to write `path`, and finds out now what would fail only at the
  // commit. Throws CodecError{kIo} naming `path` when
  // - the target is a folder (kCreate, EISDIR);
  // - it is a device, a FIFO or a socket (Reason::kNotReplaceable): only
  //   regular files and symbolic links are replaced;
  // - it exists and `replace` is kRefused (Reason::kAlreadyExists);
  // - it is read-only, that is has no write permission bit (EACCES, also
  //   for root);
  // - its folder is sticky and lets only the file's owner replace it
  //   (Reason::kStickyFolder);
  // - it or its folder is immutable, or it is append-only
  //   (Reason::kUnchangeable), or it exists in an append-only folder
  //   (Reason::kAppendOnlyFolder), where the system tells;
  // - the folder does not take a new file (EACCES, ENOENT, ...).
  // With a `stamp` (the source's), the output takes its permission bits,
  // owner and times (see CreateTemporaryBeside in file_system.h), set
  // before the output has its name. Without one, a replaced file's owner,
  // group and permission bits (less setuid and setgid) go to the new one.
  // A replaced symbolic link is replaced by a new file, what it points to
  // stays.
  explicit TargetFile(std::string path, Replace replace = Replace::kAllowed,
                      std::optional<platform::FileStamp> stamp = std::nullopt);
  ~TargetFile() override;
  TargetFile(const TargetFile&) = delete;
  TargetFile& operator=(const TargetFile&) = delete;

  void Write(std::span<const std::uint8_t> bytes) override;
  const std::string& name() const override { return path_; }
  // Bytes written so far.
  std::uint64_t Length() const { return length_; }
  // Gives the file the stamp's times, flushes the data to disk and gives the
  // file its name. Under
  // Replace::kRefused a file that took the name during the run stays, and
  // the commit throws CodecError{Reason::kAlreadyExists}. A failed flush of
  // the folder after the naming throws Reason::kFolderNotFlushed: the file
  // is in place.
  void Commit();
  // Commit() in its steps, for many outputs made durable together: Flush()
  // on each output of the batch, then Name() on each, then FlushFolder()
  // once for each folder among them (FolderIdentity() tells them apart).
  // Each throws as Commit() does at that step; an output whose step failed
  // takes no later step. StartFlushing() on every output first lets the
  // disk write them all at once, so that the first flush waits for every
  // file's data and the others find theirs written.
  void StartFlushing();
  void Flush();
  void Name();
  void FlushFolder();
  platform::FileIdentity FolderIdentity() const;
  // Removes the temporary file of a run that has failed, as the destructor
  // would, and returns the path of one that stays because its folder no
  // longer lets it go (it lost its write permission during the run); empty
  // when nothing is left.
  std::string Discard();

 private:
  // Gives the file the stamp's times, after its last write.
  void GiveStampsTimes();

  std::string path_;
  Replace replace_;
  std::optional<platform::FileStamp> stamp_;
  platform::TemporaryFile temporary_;
  std::uint64_t length_ = 0;
  // Bytes written at least this far past the last write-back start another.
  static constexpr std::uint64_t kWriteBackStretch = std::uint64_t{8} << 20;
  // Where the write-back asked so far ends.
  std::uint64_t written_back_ = 0;
};

}  // namespace vorsel::codec
