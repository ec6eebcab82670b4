// The input named by one FILE argument: a named file, or standard input
// for "-". A FILE that names a stream (a FIFO, /dev/stdin, /dev/fd/N, a
// process substitution, a socket or a terminal) is read as standard input
// is.
//
// A compression (and --codes) reads its input twice. A named file or a
// standard input that is a regular file read from its start is read in
// place; anything else (a stream, a file read part way, a file whose size
// says 0 as those of /proc do) is first copied to an unnamed temporary file
// in TemporaryFolder(), so a large input costs disk, not memory. A restore,
// a test or a listing reads once: a stream is then read as it comes,
// without a copy.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "codec/byte_source.h"
#include "codec/platform/file_system.h"

namespace vorsel::cli {

inline constexpr std::string_view kStdinArgument = "-";
inline constexpr std::string_view kStdinName = "stdin";

// How often a run reads its input from the start.
enum class Passes { kOne, kTwo };

// Whether a named FILE may be a stream: not where the output's name comes
// from the FILE's, since /dev/fd/63.HUF is no place for an archive.
using codec::platform::Streams;

class InputFile {
 public:
  // Throws codec::CodecError{kIo} naming the file (or "stdin") when it cannot
  // be opened, Reason::kNotRegularFile for a named stream under
  // Streams::kRefused (before anything is read), and the temporary folder
  // when the copy fails.
  InputFile(const std::string& argument, Passes passes, Streams streams = Streams::kAccepted);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  codec::ByteSource& source() { return *source_; }
  // The name for messages: the path, or "stdin".
  const std::string& name() const { return source_->name(); }
  // Which file the argument names: the named file or standard input's own,
  // never the copy, so that an output onto the input is told.
  codec::platform::FileIdentity identity() const { return identity_; }
  // True for a regular file: only then can an output be the input itself.
  bool regular() const { return regular_; }
  // What the outputs made from a regular file (named, or as standard input)
  // take from it: its permission bits, owner and times; nothing for a
  // stream.
  const std::optional<codec::platform::FileStamp>& stamp() const { return stamp_; }

 private:
  // The files opened here, closed at the end: the named file, and the copy.
  codec::platform::NativeFile opened_ = codec::platform::kNoFile;
  codec::platform::NativeFile copy_ = codec::platform::kNoFile;
  codec::platform::FileIdentity identity_;
  bool regular_ = false;
  std::optional<codec::platform::FileStamp> stamp_;
  std::unique_ptr<codec::ByteSource> source_;

  void Open(const std::string& argument, Passes passes, Streams streams);
  // Reads `file` (named `name`) in place, or a copy of it.
  void ReadFile(codec::platform::NativeFile file, const std::string& name, bool in_place);
  // Reads the stream `file` as it comes, or a copy of it for two passes.
  void ReadStream(codec::platform::NativeFile file, const std::string& name, Passes passes);
};

// True when `argument` names standard input.
inline bool IsStdin(const std::string& argument) { return argument == kStdinArgument; }

}  // namespace vorsel::cli
