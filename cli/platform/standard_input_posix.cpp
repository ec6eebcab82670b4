#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "cli/input_file.h"
#include "cli/interrupt.h"
#include "cli/platform/standard_input.h"
#include "cli/platform/standard_streams.h"
#include "codec/codec_error.h"

namespace vorsel::cli {
namespace {

using codec::CodecError;

// An unnamed file that disappears with its last descriptor. Some file
// systems lack O_TMPFILE; there a named file is unlinked at once instead.
int CreateUnnamedFile(const std::string& folder) {
  int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (descriptor >= 0) return descriptor;
  std::string pattern = folder + "/huf-stdin-XXXXXX";
  descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (descriptor < 0) throw CodecError(codec::Operation::kCreate, folder, errno);
  ::unlink(pattern.c_str());
  return descriptor;
}

// Reads with read() itself rather than the codec's ReadSome, which retries
// interrupted reads: a Ctrl-C must end a wait for a terminal or a pipe.
void CopyAll(int from, int to, const std::string& to_name) {
  std::vector<std::uint8_t> buffer(1 << 16);
  for (;;) {
    const ssize_t count = ::read(from, buffer.data(), buffer.size());
    if (count < 0) {
      if (errno != EINTR) throw CodecError(codec::Operation::kRead, std::string(kStdinName), errno);
      if (InterruptSignal() != 0) throw CodecError(codec::Reason::kCancelled);
      continue;
    }
    if (count == 0) return;
    codec::platform::WriteAll(to, std::span(buffer.data(), static_cast<std::size_t>(count)),
                              to_name);
  }
}

}  // namespace

bool StandardInputIsRegularFileAtStart() {
  struct stat info {};
  return ::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) &&
         ::lseek(STDIN_FILENO, 0, SEEK_CUR) == 0;
}

codec::platform::NativeFile CopyStandardInput() {
  const std::string folder = TemporaryFolder();
  const int copy = CreateUnnamedFile(folder);
  try {
    CopyAll(STDIN_FILENO, copy, folder);
  } catch (...) {
    ::close(copy);
    throw;
  }
  return copy;
}

}  // namespace vorsel::cli
