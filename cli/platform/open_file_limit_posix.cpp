#include <sys/resource.h>

#include <cstddef>
#include <limits>

#include "cli/platform/open_file_limit.h"

namespace vorsel::cli {

std::size_t OpenFileLimit() {
  rlimit limit{};
  // Without an answer, the smallest limit POSIX allows a process.
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 20;
  if (limit.rlim_cur == RLIM_INFINITY) return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace vorsel::cli
