// Number texts of the status bar (seconds and sizes in kB) and the Russian
// word that follows a count of bytes.
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace vorsel::commands {

// The general number format: at most 15 significant digits, trailing zeros
// (and a bare separator) dropped, the locale's decimal separator, no exponent
// and no digit grouping. 1.312 -> "1,312" in a locale with a decimal comma,
// 2.0 -> "2".
QString generalNumber(double value, const QLocale& locale);

// The kB text of a byte count: generalNumber(bytes / 1024) cut to its first
// five characters; 1536 -> "1.5", 12640 -> "12.34", 100 -> "0.097",
// 5000000 -> "4882" + separator. From 100000 kB on, the cut would drop digits
// of the integer part, so the whole integer part is shown, without decimals.
QString kbText(qint64 bytes, const QLocale& locale);

// "байт" after 1, 21, 101 and after 0, 5 to 20, 25...; "байта" after 2 to 4,
// 22 to 24, ... but not after 12 to 14.
QString bytesWord(qint64 count);

}  // namespace vorsel::commands
