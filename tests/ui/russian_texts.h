// Finds the texts a user sees in a dialog that hold Latin letters: every
// visible caption, label, button, list entry and column heading.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vorsel::ui {

// The texts shown by `window` and its visible children that contain a Latin
// letter once every text of `allowed` (file names, the open dialog's filter
// entries) has been taken out. The file dialog's folder view, folder list and
// name field show only names and are left out.
QStringList LatinTextsShown(const QWidget& window, const QStringList& allowed);

}  // namespace vorsel::ui
