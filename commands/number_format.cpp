#include "commands/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vorsel::commands {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kKbTextLength = 5;
// From here on the five-character cut would fall inside the integer part.
constexpr double kWholeKbFrom = 100000.0;

}  // namespace

QString generalNumber(double value, const QLocale& locale) {
  // Rounds to exactly 15 significant digits: "d.dddddddddddddde±XX". Unlike
  // printf, to_chars ignores the C locale, whose decimal point the application
  // takes from the user's settings and which may be longer than one byte.
  char scientific[32];
  const char* const end =
      std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                    std::chars_format::scientific, kSignificantDigits - 1)
          .ptr;
  const std::string text(scientific, static_cast<std::size_t>(end - scientific));
  const std::size_t exponent_mark = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, exponent_mark - 2);
  const int exponent = std::atoi(text.c_str() + exponent_mark + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string integer_part;
  std::string fraction;
  if (digits == "0") {
    integer_part = "0";
  } else if (exponent >= 0) {
    const std::size_t integer_digits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integer_digits) {
      integer_part = digits + std::string(integer_digits - digits.size(), '0');
    } else {
      integer_part = digits.substr(0, integer_digits);
      fraction = digits.substr(integer_digits);
    }
  } else {
    integer_part = "0";
    fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }

  QString result;
  if (value < 0 && digits != "0") result += locale.negativeSign();
  result += QString::fromLatin1(integer_part);
  if (!fraction.empty()) result += locale.decimalPoint() + QString::fromLatin1(fraction);
  return result;
}

QString kbText(qint64 bytes, const QLocale& locale) {
  const double kilobytes = static_cast<double>(bytes) / 1024.0;
  if (kilobytes >= kWholeKbFrom) return QString::number(bytes / 1024);
  return generalNumber(kilobytes, locale).left(kKbTextLength);
}

QString bytesWord(qint64 count) {
  const qint64 last = count % 10;
  const qint64 last_two = count % 100;
  const bool few = last >= 2 && last <= 4 && (last_two < 12 || last_two > 14);
  return few ? QStringLiteral("байта") : QStringLiteral("байт");
}

}  // namespace vorsel::commands
