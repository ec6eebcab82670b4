/*
 * Tells whether standard input can be read in place, and otherwise lets a caller copy an input
 * handle into a temporary file that vanishes on closing. CopyToTemporaryFile has
 * CreateVanishingFile make the file and CopyAll fill it in blocks of up to 64 KiB, then hands the
 * open handle to the caller, who has to close it. Failures to create or write the copy leave
 * through CopyError, which gets both the input's name and the folder.
 */
#include <windows.h>

#include <vector>

#include "cli/copy_error.h"
#include "cli/input_file.h"
#include "cli/interrupt.h"
#include "cli/platform/standard_input.h"
#include "cli/platform/standard_streams.h"
#include "codec/codec_error.h"
#include "codec/platform/wide_text.h"
#include "codec/platform/win32_error.h"

namespace vorsel::cli {
namespace {

using codec::CodecError;
using codec::platform::NativeFile;

// A new file in `folder` that the system deletes when its handle closes,
// whichever way the process ends.
HANDLE CreateVanishingFile(const std::string& folder) {
  const std::wstring wide_folder = codec::platform::WideFromUtf8(folder);
  wchar_t name[MAX_PATH];
  // Creates an empty file under a name of its own.
  if (::GetTempFileNameW(wide_folder.c_str(), L"huf", 0, name) == 0)
    throw CodecError(codec::Operation::kCreate, folder, codec::platform::LastErrorAsErrno());
  // GetTempFileNameW has already made the file, hence OPEN_EXISTING. Delete-on-close takes hold
  // only if this open succeeds, so the failure branch deletes by name.
  const HANDLE file = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Taken before DeleteFileW, which may replace the thread's last error.
    const int error = codec::platform::LastErrorAsErrno();
    ::DeleteFileW(name);
    throw CodecError(codec::Operation::kCreate, folder, error);
  }
  return file;
}

void CopyAll(NativeFile from, const std::string& name, NativeFile to, const std::string& to_name) {
  std::vector<std::uint8_t> buffer(1 << 16);
  for (;;) {
    std::size_t count = 0;
    try {
      count = codec::platform::ReadSome(from, buffer, name);
    } catch (const CodecError&) {
      // Ctrl+C ends a console read with an error of its own.
      if (InterruptSignal() != 0) throw CodecError(codec::Reason::kCancelled);
      throw;
    }
    // Tested before the count, so that an interrupted read of 0 bytes is not taken for the end of
    // the input.
    if (InterruptSignal() != 0) throw CodecError(codec::Reason::kCancelled);
    if (count == 0) return;
    try {
      codec::platform::WriteAll(to, std::span(buffer.data(), count), to_name);
    } catch (const CodecError& error) {
      throw CopyError(name, to_name, error.system_error());
    }
  }
}

}  // namespace

bool StandardInputIsRegularFileAtStart() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  LARGE_INTEGER position{};
  // Moving by 0 bytes only reports the position: a file already read up to byte 100 gives false.
  return ::GetFileType(input) == FILE_TYPE_DISK &&
         ::SetFilePointerEx(input, LARGE_INTEGER{}, &position, FILE_CURRENT) &&
         position.QuadPart == 0;
}

NativeFile CopyToTemporaryFile(NativeFile from, const std::string& name) {
  const std::string folder = TemporaryFolder();
  NativeFile copy = codec::platform::kNoFile;
  try {
    copy = reinterpret_cast<NativeFile>(CreateVanishingFile(folder));
  } catch (const CodecError& error) {
    throw CopyError(name, folder, error.system_error());
  }
  try {
    CopyAll(from, name, copy, folder);
  } catch (...) {
    // Closing also deletes the incomplete copy.
    codec::platform::Close(copy);
    throw;
  }
  return copy;
}

}  // namespace vorsel::cli
