/*
 * Joins a number to the noun form that agrees with it.
 */
#include "ui/code_table/russian_count.h"

#include <QLocale>

#include "ui/state/russian_format.h"

namespace vorsel::ui {

QString countOf(qulonglong n, const QString& one, const QString& few, const QString& many) {
  const qulonglong tens = n % 100;
  const qulonglong units = n % 10;
  // The teens are tested first: 112 has tens 12 and takes `many`, though its units, 2, would give
  // `few`.
  const QString& noun = tens >= 11 && tens <= 14   ? many
                        : units == 1               ? one
                        : units >= 2 && units <= 4 ? few
                                                   : many;
  return russianLocale().toString(n) + QChar(' ') + noun;
}

}  // namespace vorsel::ui
