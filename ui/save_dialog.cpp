#include "ui/save_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "ui/russian_file_columns.h"

namespace vorsel::ui {
namespace {

// "png" of "Рисунок PNG (*.png)".
QString extensionOf(const QString& filter) {
  static const QRegularExpression kPattern(QStringLiteral("\\*\\.(\\w+)"));
  return kPattern.match(filter).captured(1);
}

}  // namespace

QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& suggested,
                         const QStringList& filters, QString* chosen_filter) {
  QFileDialog dialog(parent, caption);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  showRussianColumns(dialog);
  // The dialog checks for an existing file under the name with its default
  // suffix, so the suffix follows the kind chosen.
  dialog.setDefaultSuffix(extensionOf(filters.value(0)));
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog,
      [&dialog](const QString& filter) { dialog.setDefaultSuffix(extensionOf(filter)); });
  const QFileInfo start(suggested);
  dialog.setDirectory(start.absolutePath());
  dialog.selectFile(start.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  if (chosen_filter != nullptr) *chosen_filter = dialog.selectedNameFilter();
  return dialog.selectedFiles().first();
}

}  // namespace vorsel::ui
