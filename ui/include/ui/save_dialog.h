// The save dialog of the code-table window's CSV and tree pictures: Qt's own
// dialog with the open dialog's Russian columns (russian_file_columns.h).
// A name typed without an extension gets the chosen kind's, and the dialog
// asks before it replaces a file of that full name, as it does for a name
// typed whole.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vorsel::ui {

// `filters` are entries such as "Рисунок PNG (*.png)", one extension each;
// the first is chosen at first. Returns the full name to write, empty when
// the user cancels; `chosen_filter`, when given, gets the entry chosen.
QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& suggested,
                         const QStringList& filters, QString* chosen_filter = nullptr);

}  // namespace vorsel::ui
