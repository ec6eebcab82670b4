#include "cli/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace vorsel::cli {
namespace {

// True when `descriptor` was closed and now holds /dev/null. open() takes
// the lowest free number, and the lower ones are open by then.
bool FillWhenClosed(int descriptor) {
  if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) return false;
  ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  return true;
}

}  // namespace

ClosedStreams KeepStandardStreamsOpen() {
  ClosedStreams closed;
  closed.input = FillWhenClosed(STDIN_FILENO);
  closed.output = FillWhenClosed(STDOUT_FILENO);
  FillWhenClosed(STDERR_FILENO);
  return closed;
}

}  // namespace vorsel::cli
