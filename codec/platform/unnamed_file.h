// Files without a name (POSIX): they vanish with their last descriptor, so
// neither a crash nor a signal can leave one behind.
// Nothing here keeps state, so any thread may call them.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace vorsel::codec::platform {

// A new unnamed file (O_TMPFILE) in the folder open as `folder`, or -1 where
// the file system or the kernel offers none.
int OpenUnnamedIn(int folder, mode_t mode);

// A new file in the folder `path` that vanishes with its last descriptor.
// Where the file system lacks O_TMPFILE, a file named `fallback_prefix` and
// six random characters is removed at once, with signals held so that none
// can end the process in between. Failures throw CodecError{kCreate} naming
// `path`.
int CreateScratchFile(const std::string& path, std::string_view fallback_prefix);

}  // namespace vorsel::codec::platform
