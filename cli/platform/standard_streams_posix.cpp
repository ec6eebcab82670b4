#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "cli/platform/standard_streams.h"

namespace vorsel::cli {

bool IsTerminal(StandardStream stream) {
  constexpr int kDescriptors[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
  return ::isatty(kDescriptors[static_cast<int>(stream)]) == 1;
}

bool IsTerminal(codec::platform::NativeFile file) { return ::isatty(static_cast<int>(file)) == 1; }

bool NamesTerminal(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  const bool terminal = ::isatty(descriptor) == 1;
  ::close(descriptor);
  return terminal;
}

namespace {

// True when `descriptor` was closed and now holds /dev/null. open() takes
// the lowest free number, and the lower ones are open by then.
bool FillWhenClosed(int descriptor) {
  if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) return false;
  ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  return true;
}

}  // namespace

// The streams carry bytes and the terminal takes UTF-8 already.
StandardStreams::StandardStreams() {
  closed_.input = FillWhenClosed(STDIN_FILENO);
  closed_.output = FillWhenClosed(STDOUT_FILENO);
  closed_.error = FillWhenClosed(STDERR_FILENO);
}
StandardStreams::~StandardStreams() = default;

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return {argv + std::min(argc, 1), argv + argc};
}

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

const char* TemporaryFolderSetting() { return "TMPDIR"; }

}  // namespace vorsel::cli
