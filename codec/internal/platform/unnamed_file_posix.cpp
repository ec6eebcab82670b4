/*
 * Makes files without a name through O_TMPFILE; where that fails, a scratch file is created under
 * a name and unlinked at once, its descriptor staying usable.
 */
#include "codec/platform/unnamed_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "codec/codec_error.h"
#include "codec/platform/partial_names.h"

namespace vorsel::codec::platform {

int OpenUnnamedIn(int folder, mode_t mode) {
  return ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

int CreateScratchFile(const std::string& path, std::string_view fallback_prefix) {
  int descriptor = ::open(path.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (descriptor >= 0) return descriptor;
  std::string pattern = path + "/" + std::string(fallback_prefix) + "XXXXXX";
  // Held from creation to unlink, so no handler on this thread can end the process while the name
  // exists.
  const SignalsHeld held;
  descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (descriptor < 0) throw CodecError(Operation::kCreate, path, errno);
  ::unlink(pattern.c_str());
  return descriptor;
}

}  // namespace vorsel::codec::platform
