// Files without a name (POSIX): they vanish with their last descriptor, so
// neither a crash nor a signal can leave one behind.
// Nothing here keeps state, so any thread may call it.
#pragma once

#include <sys/types.h>

namespace vorsel::codec::platform {

// A new unnamed file (O_TMPFILE) in the folder open as `folder`, or -1 where
// the file system or the kernel offers none.
int OpenUnnamedIn(int folder, mode_t mode);

}  // namespace vorsel::codec::platform
