/*
 * Gives a byte value, read as windows-1251, a printable UTF-8 text. Control characters, spaces and
 * other invisible values get short names, and the rest become their character.
 */
#include "codec/byte_value_text.h"

#include <array>

namespace vorsel::codec {
namespace {

constexpr std::array<const char*, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// 0x80..0xBF of windows-1251; 0xC0..0xFF are А..я, U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Encodes one unit as one to three bytes; surrogates are not joined, and the callers pass none.
// U+0410 becomes 0xD0 0x90, and U+20AC becomes 0xE2 0x82 0xAC.
std::string Utf8(char16_t unit) {
  std::string out;
  if (unit < 0x80) {
    out += static_cast<char>(unit);
  } else if (unit < 0x800) {
    out += static_cast<char>(0xC0 | unit >> 6);
    out += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | unit >> 12);
    out += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (unit & 0x3F));
  }
  return out;
}

}  // namespace

std::string ByteValueText(std::uint8_t value) {
  if (value < kControlNames.size()) return kControlNames[value];
  if (value == ' ') return "SP";
  if (value == 0x7F) return "DEL";
  // This value and the next also have entries in kUpperHalf, so they must be caught before the
  // lookup, which would return an invisible character.
  if (value == 0xA0) return "NBSP";
  if (value == 0xAD) return "SHY";
  if (value < 0x80) return std::string(1, static_cast<char>(value));
  if (value >= 0xC0) return Utf8(static_cast<char16_t>(0x0410 + (value - 0xC0)));
  const char16_t unit = kUpperHalf[value - 0x80];
  // The zero entry belongs to 0x98, which has no character here and yields an empty text.
  return unit == 0 ? std::string() : Utf8(unit);
}

}  // namespace vorsel::codec
