#include "commands/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vorsel::commands {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kKbTextLength = 5;
// From here on the five-character cut would fall inside the integer part.
constexpr double kWholeKbFrom = 100000.0;

}  // namespace

QString GeneralNumber(double value, const QLocale& locale) {
  // "%.14e" rounds to exactly 15 significant digits: "d.dddddddddddddde±XX".
  char scientific[32];
  std::snprintf(scientific, sizeof scientific, "%.*e", kSignificantDigits - 1, std::fabs(value));
  const std::string text(scientific);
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

QString KbText(qint64 bytes, const QLocale& locale) {
  const double kilobytes = static_cast<double>(bytes) / 1024.0;
  if (kilobytes >= kWholeKbFrom) return QString::number(bytes / 1024);
  return GeneralNumber(kilobytes, locale).left(kKbTextLength);
}

}  // namespace vorsel::commands
