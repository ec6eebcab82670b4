// Numbers, sizes and dates as a Russian reader writes them, whatever the
// system's locale: a space between the thousands, a comma before the
// fraction, the day before the month. The window's own texts use them; the
// status panels' sizes and times keep the user's decimal separator instead
// (status_panels.h).
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace vorsel::ui {

// Russian as spoken in Russia: "149 040", "1,5056", "24.12.2026 22:04".
QLocale russianLocale();

// A file's size as a file list shows it: "1 байт", "3 байта", "999 байт"
// below a kilobyte, then kilo-, mega-, giga- and terabytes of 1024 with one
// decimal below 100 ("1,5 КБ", "14,6 МБ") and whole from there ("256 КБ").
// A whole decimal is dropped: "2 КБ".
QString fileSizeText(qint64 bytes);

// The day, month, year, hours and minutes: "24.12.2026 22:04".
QString dateTimeText(const QDateTime& time);

}  // namespace vorsel::ui
