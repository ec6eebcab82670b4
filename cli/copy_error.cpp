#include "cli/copy_error.h"

#include <cerrno>
#include <cstring>

#include "cli/input_file.h"
#include "cli/platform/standard_streams.h"

namespace vorsel::cli {
namespace {

// What the user calls the stream.
std::string StreamWords(const std::string& name) {
  return name == kStdinName ? "standard input" : name;
}

// "File too large" alone reads like a full disk; the limit is the process's
// (ulimit -f) or the file system's largest file.
std::string ReasonText(int system_error) {
  if (system_error == EFBIG) return "the copy reached the file size limit (File too large)";
  return std::strerror(system_error);
}

}  // namespace

CopyError::CopyError(const std::string& name, const std::string& folder, int system_error)
    : CopyError(name, folder, ReasonText(system_error)) {}

CopyError::CopyError(const std::string& name, const std::string& folder, const std::string& detail)
    : std::runtime_error(StreamWords(name) + ": cannot copy into " + TemporaryFolderSetting() +
                         " (" + folder + "): " + detail) {}

}  // namespace vorsel::cli
