// Standard input (or another stream) as a file that the two passes of a
// compression can read twice.
#pragma once

#include <string>

#include "codec/platform/file_system.h"

namespace vorsel::cli {

// True when standard input is a regular file read from its start, which
// can be read in place.
bool StandardInputIsRegularFileAtStart();

// Copies the rest of `from` (standard input, or a file whose size says
// nothing) into a new temporary file in TemporaryFolder() that disappears
// when it is closed, and returns it. Throws CodecError naming `name` when
// the reading fails, CopyError when the copy cannot be created or written,
// and (Windows) kCancelled on an interrupt.
codec::platform::NativeFile CopyToTemporaryFile(codec::platform::NativeFile from,
                                                const std::string& name);

}  // namespace vorsel::cli
