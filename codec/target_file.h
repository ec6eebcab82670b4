// An output file that appears under its name only when the whole run has
// succeeded. The bytes go to a temporary file in the target's folder, which
// Commit() renames over the target; a TargetFile destroyed without Commit()
// removes its temporary file, so an error or a cancel never leaves a partial
// archive or restored file behind, and an existing target stays as it was.
#pragma once

#include <cstdint>
#include <string>

#include "byte_sink.h"

namespace vorsel::codec {

class TargetFile final : public ByteSink {
 public:
  // Prepares to write `path`. Throws CodecError{kIo} naming `path` when it
  // cannot be created: the target is a folder (EISDIR), an existing target is
  // read-only, that is has no write permission bit (EACCES, also for root),
  // or the folder does not take a new file.
  explicit TargetFile(std::string path);
  ~TargetFile() override;
  TargetFile(const TargetFile&) = delete;
  TargetFile& operator=(const TargetFile&) = delete;

  void Write(std::span<const std::uint8_t> bytes) override;
  const std::string& name() const override { return path_; }
  // Bytes written so far.
  std::uint64_t Length() const { return length_; }
  // Flushes the data to disk and renames the temporary file over the target.
  void Commit();

 private:
  std::string path_;
  std::string temporary_path_;
  int descriptor_ = -1;
  std::uint64_t length_ = 0;
};

}  // namespace vorsel::codec
