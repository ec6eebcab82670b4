// Windows speaks UTF-16 in its wide (W) calls; the rest of the program keeps
// names and messages in UTF-8. These convert between the two. They keep
// no state, so any thread may call them (Windows only).
#pragma once

#include <string>
#include <string_view>

namespace vorsel::codec::platform {

// Bytes that are not UTF-8 become U+FFFD, so a name always converts.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace vorsel::codec::platform
