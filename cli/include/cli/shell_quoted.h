// A path as a POSIX shell takes it back in a command that a message
// suggests ("remove it: rm -- 'out/.vorsel-partial-...'").
#pragma once

#include <string>

namespace vorsel::cli {

// `text` as one shell word: in single quotes, each quote in it as '\''.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace vorsel::cli
