/*
 * Appends the archive suffix to a path or strips it again, working on the text alone without
 * looking at the disk.
 */
#include "cli/output_name.h"

#include <algorithm>
#include <cctype>

namespace vorsel::cli {

std::string CompressedName(const std::string& path) { return path + std::string(kArchiveSuffix); }

std::optional<std::string> RestoredName(const std::string& path) {
  // An equal length is the bare suffix, which would leave an empty name.
  if (path.size() <= kArchiveSuffix.size()) return std::nullopt;
  const std::string_view tail = std::string_view(path).substr(path.size() - kArchiveSuffix.size());
  // Only the path's side is upper-cased, as the suffix is already in capitals.
  const bool matches =
      std::equal(tail.begin(), tail.end(), kArchiveSuffix.begin(),
                 [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
  if (!matches) return std::nullopt;
  std::string restored = path.substr(0, path.size() - kArchiveSuffix.size());
  // "folder/.HUF" would restore to the folder itself.
  if (restored.ends_with('/')) return std::nullopt;
  return restored;
}

}  // namespace vorsel::cli
