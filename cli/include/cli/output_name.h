// The names that outputs get beside their inputs.
#pragma once

#include <optional>
#include <string>

namespace vorsel::cli {

inline constexpr std::string_view kArchiveSuffix = ".HUF";

// "notes.txt" -> "notes.txt.HUF".
std::string CompressedName(const std::string& path);

// "notes.txt.HUF" or "notes.txt.huf" -> "notes.txt"; nothing when the name
// does not end in the suffix (in any case) or is the bare suffix.
std::optional<std::string> RestoredName(const std::string& path);

}  // namespace vorsel::cli
