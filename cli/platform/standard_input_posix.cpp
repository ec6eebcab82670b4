#include <fcntl.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "cli/copy_error.h"
#include "cli/input_file.h"
#include "cli/platform/standard_input.h"
#include "cli/platform/standard_streams.h"
#include "cli/shell_quoted.h"
#include "codec/codec_error.h"
#include "codec/platform/partial_names.h"

namespace vorsel::cli {
namespace {

using codec::CodecError;

// True when `folder` is append-only (chattr +a): a name made in it stays for
// good.
bool AppendOnly(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return false;
  int flags = 0;
  const bool append_only =
      ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
  ::close(descriptor);
  return append_only;
}

// A new file in `folder` for the copy of `name`, that vanishes with its
// descriptor: unnamed where the file system allows, else under a name
// removed at once, with signals held so that none can end the process in
// between. As for an output, an append-only folder without unnamed files
// is refused before anything is made: the name could never be removed.
int CreateVanishingFile(const std::string& folder, const std::string& name) {
  int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (descriptor >= 0) return descriptor;
  if (AppendOnly(folder)) {
    throw CopyError(name, folder,
                    "the folder is append-only and has no unnamed files, so no copy made there "
                    "could ever be removed");
  }
  std::string path = folder + "/huf-stdin-XXXXXX";
  const codec::platform::SignalsHeld held;
  descriptor = ::mkostemp(path.data(), O_CLOEXEC);
  if (descriptor < 0) throw CopyError(name, folder, errno);
  if (::unlink(path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::close(descriptor);
    throw CopyError(name, folder,
                    "its copy " + path + " could not be removed (" + reason +
                        "); remove it once the folder may be written: rm -- " + ShellQuoted(path));
  }
  return descriptor;
}

void CopyAll(int from, const std::string& name, int to, const std::string& folder) {
  std::vector<std::uint8_t> buffer(1 << 16);
  for (;;) {
    const std::size_t count = codec::platform::ReadSome(from, buffer, name);
    if (count == 0) return;
    try {
      codec::platform::WriteAll(to, std::span(buffer.data(), count), folder);
    } catch (const CodecError& error) {
      throw CopyError(name, folder, error.system_error());
    }
  }
}

}  // namespace

bool StandardInputIsRegularFileAtStart() {
  struct stat info {};
  // A pipe fails S_ISREG; a file already read to offset 100 fails the lseek test.
  return ::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) &&
         ::lseek(STDIN_FILENO, 0, SEEK_CUR) == 0;
}

codec::platform::NativeFile CopyToTemporaryFile(codec::platform::NativeFile from,
                                                const std::string& name) {
  const std::string folder = TemporaryFolder();
  const int copy = CreateVanishingFile(folder, name);
  try {
    CopyAll(static_cast<int>(from), name, copy, folder);
  } catch (...) {
    ::close(copy);
    throw;
  }
  return copy;
}

}  // namespace vorsel::cli
