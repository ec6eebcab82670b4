#include "commands/ratio_text.h"

#include <cmath>

namespace vorsel::commands {

QString ratioText(qint64 archive_size, qint64 source_size) {
  if (source_size == 0) return QStringLiteral("-");
  const long double percent =
      static_cast<long double>(archive_size) / static_cast<long double>(source_size) * 100.0L;
  // The default rounding mode sends halves to the even neighbour.
  return QString::number(static_cast<qint64>(std::nearbyint(percent)));
}

}  // namespace vorsel::commands
