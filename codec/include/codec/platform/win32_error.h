// The codec reports system errors as errno values, so that a message reads
// the same on every system ("Permission denied", "No space left on device").
// These map Win32 error codes to the nearest errno value; they keep no
// state, so any thread may call them (Windows only).
#pragma once

namespace vorsel::codec::platform {

// The errno value closest to a Win32 error code (GetLastError()).
int ErrnoFromWin32(unsigned long error);

// ErrnoFromWin32(GetLastError()).
int LastErrorAsErrno();

}  // namespace vorsel::codec::platform
