#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "cli/platform/standard_streams.h"

namespace vorsel::cli {

bool IsTerminal(StandardStream stream) {
  constexpr int kDescriptors[] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
  return ::isatty(kDescriptors[static_cast<int>(stream)]) == 1;
}

// The streams carry bytes and the terminal takes UTF-8 already.
StandardStreams::StandardStreams() = default;
StandardStreams::~StandardStreams() = default;

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  return {argv + std::min(argc, 1), argv + argc};
}

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

}  // namespace vorsel::cli
