#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "cli/copy_error.h"
#include "cli/input_file.h"
#include "cli/platform/standard_input.h"
#include "cli/platform/standard_streams.h"
#include "codec/codec_error.h"
#include "codec/platform/unnamed_file.h"

namespace vorsel::cli {
namespace {

using codec::CodecError;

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
  return ::fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode) &&
         ::lseek(STDIN_FILENO, 0, SEEK_CUR) == 0;
}

codec::platform::NativeFile CopyToTemporaryFile(codec::platform::NativeFile from,
                                                const std::string& name) {
  const std::string folder = TemporaryFolder();
  int copy = -1;
  try {
    copy = codec::platform::CreateScratchFile(folder, "huf-stdin-");
  } catch (const CodecError& error) {
    throw CopyError(name, folder, error.system_error());
  }
  try {
    CopyAll(static_cast<int>(from), name, copy, folder);
  } catch (...) {
    ::close(copy);
    throw;
  }
  return copy;
}

}  // namespace vorsel::cli
