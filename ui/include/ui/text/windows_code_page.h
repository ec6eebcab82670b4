// The Windows code page of a charset as uchardet, RTF and the code-table
// window name them ("windows-1251", "KOI8-R", "IBM866"), for the Windows
// build, whose Qt knows no code pages of its own.
#pragma once

#include <QByteArray>

namespace vorsel::text {

// 0 for a name that is no code page this system has.
unsigned windowsCodePage(const QByteArray& name);

}  // namespace vorsel::text
