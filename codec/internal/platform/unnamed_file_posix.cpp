/*
 * Creates a nameless file in `folder` itself, hence the path "."; returns -1 on failure.
 */
#include "codec/platform/unnamed_file.h"

#include <fcntl.h>

namespace vorsel::codec::platform {

int OpenUnnamedIn(int folder, mode_t mode) {
  return ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
}

}  // namespace vorsel::codec::platform
