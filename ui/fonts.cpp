/*
 * Registers fallback font families with Qt, listed in order of preference, so that text in the two
 * named fonts still finds a family.
 */
#include "ui/fonts.h"

#include <QFont>
#include <QStringList>

namespace vorsel::ui {

void installFontSubstitutes() {
  QFont::insertSubstitutions(
      QStringLiteral("Times New Roman"),
      QStringList{QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
  QFont::insertSubstitutions(
      QStringLiteral("Small Fonts"),
      QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

}  // namespace vorsel::ui
