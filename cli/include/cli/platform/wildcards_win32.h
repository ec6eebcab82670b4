// Windows leaves wildcards to the program: `huf -l *.HUF` hands huf the
// pattern itself. Windows names cannot hold '*' or '?', so an argument with
// either is always a pattern.
#pragma once

#include <string>
#include <vector>

namespace vorsel::cli {

// `arguments` with each one whose last part holds '*' or '?' replaced by the
// names it matches, in name order, with the pattern's folder in front. A
// pattern that matches nothing stays as it is, so that huf says it cannot
// open it; options (from "-") are left alone.
std::vector<std::wstring> ExpandWildcards(const std::vector<std::wstring>& arguments);

}  // namespace vorsel::cli
