// How a byte value reads to a person: the character it stands for in
// windows-1251 (Windows' one-byte Cyrillic code page, in which a Russian
// text keeps each letter in one byte value), or the name of a character that
// shows nothing.
// A function of the value alone, so any thread may call it.
#pragma once

#include <cstdint>
#include <string>

namespace vorsel::codec {

// The windows-1251 character of `value` in UTF-8; for the invisible ones the
// ASCII control names ("NUL" .. "US", "DEL"), "SP" for the space, "NBSP"
// and "SHY" for 0xA0 and 0xAD; empty for 0x98, which the code page leaves
// unassigned.
std::string ByteValueText(std::uint8_t value);

}  // namespace vorsel::codec
