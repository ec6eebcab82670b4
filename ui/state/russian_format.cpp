#include "ui/state/russian_format.h"

#include <QStringList>
#include <cmath>

namespace vorsel::ui {
namespace {

// "байт" after 1, 21, 101 and after 0, 5 to 20, 25...; "байта" after 2 to 4,
// 22 to 24, ... but not after 12 to 14.
QString bytesWord(qint64 count) {
  const qint64 last = count % 10;
  const qint64 last_two = count % 100;
  const bool few = last >= 2 && last <= 4 && (last_two < 12 || last_two > 14);
  return few ? QStringLiteral("байта") : QStringLiteral("байт");
}

}  // namespace

QLocale russianLocale() { return QLocale(QLocale::Russian, QLocale::Russia); }

QString fileSizeText(qint64 bytes) {
  const QLocale russian = russianLocale();
  if (bytes < 1024) return russian.toString(bytes) + u' ' + bytesWord(bytes);
  static const QStringList kUnits = {QStringLiteral("КБ"), QStringLiteral("МБ"),
                                     QStringLiteral("ГБ"), QStringLiteral("ТБ")};
  double value = static_cast<double>(bytes) / 1024;
  qsizetype unit = 0;
  while (value >= 1024 && unit + 1 < kUnits.size()) {
    value /= 1024;
    ++unit;
  }
  const int decimals = std::round(value * 10) < 1000 ? 1 : 0;
  QString number = russian.toString(value, 'f', decimals);
  if (decimals == 1 && number.endsWith(russian.decimalPoint() + u'0')) number.chop(2);
  return number + u' ' + kUnits[unit];
}

QString dateTimeText(const QDateTime& time) {
  return russianLocale().toString(time, QStringLiteral("dd.MM.yyyy HH:mm"));
}

}  // namespace vorsel::ui
