// windows.h first: shellapi.h builds on its types.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cstdio>

#include "cli/platform/standard_streams.h"
#include "cli/platform/wildcards_win32.h"
#include "codec/platform/wide_text.h"

namespace vorsel::cli {

using codec::platform::Utf8FromWide;

bool IsTerminal(StandardStream stream) {
  constexpr DWORD kHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  DWORD mode = 0;
  // GetConsoleMode succeeds only on console handles, so files, pipes and NUL give false. The mode
  // itself is not used.
  return ::GetConsoleMode(::GetStdHandle(kHandles[static_cast<int>(stream)]), &mode) != 0;
}

bool IsTerminal(codec::platform::NativeFile file) {
  DWORD mode = 0;
  return ::GetConsoleMode(reinterpret_cast<HANDLE>(file), &mode) != 0;
}

bool NamesTerminal(const std::string& path) {
  const HANDLE handle =
      ::CreateFileW(codec::platform::WideFromUtf8(path).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  // NUL is a character device too, so the file type alone does not settle it.
  const bool terminal = ::GetFileType(handle) == FILE_TYPE_CHAR && ::GetConsoleMode(handle, &mode);
  ::CloseHandle(handle);
  return terminal;
}

namespace {

// True when the C runtime's `descriptor` was closed and now holds NUL.
bool FillWhenClosed(int descriptor) {
  // A negative result is -1 for a descriptor that is not open, or -2 for one with no stream behind
  // it; both count as closed.
  if (::_get_osfhandle(descriptor) >= 0) return false;
  const int null_device = ::_open("NUL", descriptor == 0 ? _O_RDONLY : _O_WRONLY);
  // _open takes the lowest free descriptor, which may be another one: if it returns 3 for
  // descriptor 1, NUL is duplicated onto 1 and 3 is closed.
  if (null_device >= 0 && null_device != descriptor) {
    ::_dup2(null_device, descriptor);
    ::_close(null_device);
  }
  return true;
}

}  // namespace

// Binary mode keeps the C runtime from turning "\n" into "\r\n" and from ending input at Ctrl+Z,
// either of which would damage archives.
StandardStreams::StandardStreams() {
  closed_.input = FillWhenClosed(0);
  closed_.output = FillWhenClosed(1);
  closed_.error = FillWhenClosed(2);
  ::_setmode(::_fileno(stdin), _O_BINARY);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  // Messages end their lines with "\n" alone, as on POSIX; consoles show that.
  ::_setmode(::_fileno(stderr), _O_BINARY);
  // 0 means there is no console; the code page is then neither set here nor put back by the
  // destructor.
  console_code_page_ = ::GetConsoleOutputCP();
  if (console_code_page_ != 0) ::SetConsoleOutputCP(CP_UTF8);
}

StandardStreams::~StandardStreams() {
  // Messages still buffered are UTF-8, so they go out before the old code page returns.
  std::fflush(stderr);
  if (console_code_page_ != 0) ::SetConsoleOutputCP(console_code_page_);
}

// Ignores its parameters and parses the wide command line instead, so names outside the ANSI code
// page survive. Index 0 is the program and is skipped.
std::vector<std::string> Utf8Arguments(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::wstring> given;
  for (int i = 1; i < count; ++i) given.emplace_back(wide[i]);
  ::LocalFree(wide);
  std::vector<std::string> arguments;
  for (const std::wstring& argument : ExpandWildcards(given))
    arguments.push_back(Utf8FromWide(argument));
  return arguments;
}

std::string TemporaryFolder() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
  // When the buffer is too small, the result is the size needed, which exceeds MAX_PATH.
  if (length == 0 || length > MAX_PATH) return ".";
  // The folder comes with a trailing backslash.
  return Utf8FromWide(std::wstring_view(folder, length - 1));
}

// GetTempPathW looks at TMP first, then TEMP; TEMP is what users know.
const char* TemporaryFolderSetting() { return "TEMP"; }

}  // namespace vorsel::cli
