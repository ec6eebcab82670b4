// The compression ratio of status panel 4.
#pragma once

#include <QString>
#include <QtGlobal>

namespace vorsel::commands {

// The archive's size as a whole percentage of the source's, the quotient
// taken first and then multiplied by 100, rounded half to even (12.5 -> "12",
// 13.5 -> "14"). An empty source has no ratio: "-".
QString ratioText(qint64 archive_size, qint64 source_size);

}  // namespace vorsel::commands
