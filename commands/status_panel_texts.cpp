/*
 * Joins fixed Russian labels to numbers and units for the status bar; the size and time functions
 * supply just a label and leave number format and unit to two shared local helpers.
 */
#include "commands/status_panel_texts.h"

#include "commands/number_format.h"

namespace vorsel::commands {
namespace {

// Zero bytes give "0 kB" here, whereas the bar's first texts say "0 B".
QString sizeText(const QString& prefix, qint64 bytes, const QLocale& locale) {
  return prefix + kbText(bytes, locale) + QStringLiteral(" kB");
}

// Unlike a size, the number is not cut to five characters: 1.23456 keeps all its decimals, so any
// rounding must happen before the call.
QString timeText(const QString& prefix, double seconds, const QLocale& locale) {
  return prefix + generalNumber(seconds, locale) + QStringLiteral(" сек.");
}

}  // namespace

QString firstPanelText(Panel panel) {
  switch (panel) {
    case Panel::kFileName:
      return QStringLiteral("Название файла");
    case Panel::kFileSize:
      return QStringLiteral("Файл: 0 B");
    case Panel::kResultSize:
      return QStringLiteral("Архив: 0 B");
    case Panel::kTime:
      return QStringLiteral("Время архивации: 0 сек.");
    case Panel::kRatio:
      return ratioPanelText(QStringLiteral("100"));
  }
  // Reached only by a value outside the enumerators, since each case returns.
  return QString();
}

QString fileSizeText(qint64 bytes, const QLocale& locale) {
  return sizeText(QStringLiteral("Файл: "), bytes, locale);
}

QString archiveSizeText(qint64 bytes, const QLocale& locale) {
  return sizeText(QStringLiteral("Архив: "), bytes, locale);
}

QString restoredSizeText(qint64 bytes, const QLocale& locale) {
  return sizeText(QStringLiteral("Исходник: "), bytes, locale);
}

QString archivingTimeText(double seconds, const QLocale& locale) {
  return timeText(QStringLiteral("Время архивации: "), seconds, locale);
}

QString restoringTimeText(double seconds, const QLocale& locale) {
  return timeText(QStringLiteral("Время декомпрессии: "), seconds, locale);
}

// `ratio` goes in unchecked, so the "-" of an empty source shows as "- %".
QString ratioPanelText(const QString& ratio) {
  return QStringLiteral("Степень сжатия: ") + ratio + QStringLiteral(" %");
}

}  // namespace vorsel::commands
