/*
 * Replaces arguments that have * or ? in their last path component by the matching names, as the
 * Windows command prompt leaves this to the program. Options and patterns without a match pass
 * through unchanged, and the arguments keep their order.
 */
#include "cli/platform/wildcards_win32.h"

#include <windows.h>

#include <algorithm>
#include <string_view>

namespace vorsel::cli {
namespace {

bool IsPattern(std::wstring_view argument) {
  // Without a separator, npos + 1 wraps to 0 and the whole argument is searched. `a*\b.txt` is no
  // pattern, since its star lies in the folder.
  const std::size_t name_start = argument.find_last_of(L"\\/:") + 1;
  return argument.find_first_of(L"*?", name_start) != std::wstring_view::npos;
}

// The names in the pattern's folder that match it, with that folder in front.
std::vector<std::wstring> Matches(const std::wstring& pattern) {
  const std::size_t name_start = pattern.find_last_of(L"\\/:") + 1;
  const std::wstring folder = pattern.substr(0, name_start);
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(folder + found.cFileName);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::vector<std::wstring> ExpandWildcards(const std::vector<std::wstring>& arguments) {
  std::vector<std::wstring> expanded;
  bool options_ended = false;
  for (const std::wstring& argument : arguments) {
    // `-a*` is kept as typed before "--" but expanded after it; a lone "-" is no option.
    const bool option = !options_ended && argument.size() > 1 && argument[0] == L'-';
    if (argument == L"--") options_ended = true;
    std::vector<std::wstring> names;
    if (!option && IsPattern(argument)) names = Matches(argument);
    if (names.empty()) {
      expanded.push_back(argument);
    } else {
      expanded.insert(expanded.end(), names.begin(), names.end());
    }
  }
  return expanded;
}

}  // namespace vorsel::cli
