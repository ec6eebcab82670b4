// The one error type of the codec: what went wrong, with which file, and the
// system's reason when there is one.
#pragma once

#include <stdexcept>
#include <string>

namespace vorsel::codec {

enum class ErrorKind {
  kIo,             // a read, write, create or rename failed; `system_error()` holds errno
  kBadArchive,     // the archive breaks the format (cut short, values out of range, ...)
  kCancelled,      // the progress callback asked to stop
  kSourceChanged,  // the source did not read back the same between two passes
  kTooLarge,       // the source needs codes longer than the writer supports
};

class CodecError : public std::runtime_error {
 public:
  // `what()` reads "PATH: DETAIL" (or DETAIL alone when there is no path),
  // followed by ": strerror(system_error)" for I/O errors.
  CodecError(ErrorKind kind, std::string path, std::string detail, int system_error = 0);

  ErrorKind kind() const { return kind_; }
  const std::string& path() const { return path_; }
  // The English detail without the path, e.g. "record 3 names position 600".
  const std::string& detail() const { return detail_; }
  // errno of the failed system call, 0 when none.
  int system_error() const { return system_error_; }

 private:
  ErrorKind kind_;
  std::string path_;
  std::string detail_;
  int system_error_;
};

}  // namespace vorsel::codec
