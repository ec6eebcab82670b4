// The failure of the copy that a stream gets in the temporary folder.
#pragma once

#include <stdexcept>
#include <string>

namespace vorsel::cli {

// The copy of a stream could not be made or written in TemporaryFolder().
// what() is the whole message: "standard input: cannot copy into TMPDIR
// (/tmp): No space left on device", with the file's name for another
// stream; a write past the file size limit (EFBIG) says so.
class CopyError : public std::runtime_error {
 public:
  CopyError(const std::string& name, const std::string& folder, int system_error);
  CopyError(const std::string& name, const std::string& folder, const std::string& detail);
};

}  // namespace vorsel::cli
