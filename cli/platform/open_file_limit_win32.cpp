/*
 * Gives the largest size_t, so no count of files exceeds it.
 */
#include <cstddef>
#include <limits>

#include "cli/platform/open_file_limit.h"

namespace vorsel::cli {

std::size_t OpenFileLimit() { return std::numeric_limits<std::size_t>::max(); }

}  // namespace vorsel::cli
