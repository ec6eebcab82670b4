// The input named by one FILE argument, ready for the two passes of a
// compression: a named file, or standard input for "-".
//
// Standard input is read in place when it is a regular file at its start;
// anything else (a pipe, a terminal, a file read part way) is first copied to
// an unnamed temporary file in TemporaryFolder(), so a large input costs
// disk, not memory.
#pragma once

#include <optional>
#include <string>

#include "codec/source_file.h"

namespace vorsel::cli {

inline constexpr std::string_view kStdinArgument = "-";
inline constexpr std::string_view kStdinName = "stdin";

class InputFile {
 public:
  // Throws codec::CodecError{kIo} naming the file (or "stdin") when it cannot
  // be opened, and the temporary folder when the copy fails.
  explicit InputFile(const std::string& argument);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  codec::ByteSource& source() { return *source_; }
  // The name for messages: the path, or "stdin".
  const std::string& name() const { return source_->name(); }
  // Which file is read: standard input's own file, or its copy.
  codec::platform::FileIdentity identity() const { return source_->identity(); }

 private:
  // The temporary copy of standard input, if one was made.
  codec::platform::NativeFile copy_ = codec::platform::kNoFile;
  std::optional<codec::SourceFile> source_;
};

// True when `argument` names standard input.
inline bool IsStdin(const std::string& argument) { return argument == kStdinArgument; }

}  // namespace vorsel::cli
