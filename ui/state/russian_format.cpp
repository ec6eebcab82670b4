/*
 * Formats sizes and times through one fixed locale; a size is scaled first, then its decimals are
 * chosen from the scaled value.
 */
#include "ui/state/russian_format.h"

#include <QStringList>
#include <cmath>

#include "commands/number_format.h"

namespace vorsel::ui {

QLocale russianLocale() { return QLocale(QLocale::Russian, QLocale::Russia); }

QString fileSizeText(qint64 bytes) {
  const QLocale russian = russianLocale();
  if (bytes < 1024) return russian.toString(bytes) + u' ' + commands::bytesWord(bytes);
  static const QStringList kUnits = {QStringLiteral("КБ"), QStringLiteral("МБ"),
                                     QStringLiteral("ГБ"), QStringLiteral("ТБ")};
  double value = static_cast<double>(bytes) / 1024;
  qsizetype unit = 0;
  // Stops at the last unit, so larger sizes just grow in terabytes.
  while (value >= 1024 && unit + 1 < kUnits.size()) {
    value /= 1024;
    ++unit;
  }
  // Tests the rounded tenths: 99.96 gives 1000 and prints as "100", not "100,0", while 99.94 gives
  // 999 and prints as "99,9".
  const int decimals = std::round(value * 10) < 1000 ? 1 : 0;
  QString number = russian.toString(value, 'f', decimals);
  if (decimals == 1 && number.endsWith(russian.decimalPoint() + u'0')) number.chop(2);
  return number + u' ' + kUnits[unit];
}

QString dateTimeText(const QDateTime& time) {
  return russianLocale().toString(time, QStringLiteral("dd.MM.yyyy HH:mm"));
}

}  // namespace vorsel::ui
