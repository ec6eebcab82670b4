// Standard input as a file that the two passes of a compression can read
// twice.
#pragma once

#include "codec/platform/file_system.h"

namespace vorsel::cli {

// True when standard input is a regular file read from its start, which
// can be read in place.
bool StandardInputIsRegularFileAtStart();

// Copies the rest of standard input into a new temporary file in
// TemporaryFolder() that disappears when it is closed, and returns it. Throws
// CodecError naming "stdin" when the reading fails, the folder when the copy
// cannot be created or written, and kCancelled on an interrupt.
codec::platform::NativeFile CopyStandardInput();

}  // namespace vorsel::cli
