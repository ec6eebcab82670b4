#include "ui/russian_file_columns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

#include "ui/state/russian_format.h"

namespace vorsel::ui {

QVariant RussianFileColumns::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (role != Qt::DisplayRole || files == nullptr) return QIdentityProxyModel::data(index, role);
  const QModelIndex file = mapToSource(index);
  switch (index.column()) {
    case kSize:
      return files->isDir(file) ? QString() : fileSizeText(files->size(file));
    case kType:
      if (files->isDir(file)) return QStringLiteral("Папка");
      break;
    case kDate:
      return dateTimeText(files->lastModified(file));
    default:
      break;
  }
  return QIdentityProxyModel::data(index, role);
}

void showRussianColumns(QFileDialog& dialog) {
  auto* columns = new RussianFileColumns(&dialog);
  dialog.setProxyModel(columns);
  auto* files = qobject_cast<QFileSystemModel*>(columns->sourceModel());
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (files == nullptr || details == nullptr) return;
  // Qt sizes these columns once, for English texts of its own choice. The
  // dialog grows, within the screen, until the widened columns fit.
  QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
    for (const int column :
         {RussianFileColumns::kSize, RussianFileColumns::kType, RussianFileColumns::kDate}) {
      details->resizeColumnToContents(column);
    }
    const int missing = details->header()->length() - details->viewport()->width();
    QWidget* dialog = details->window();
    if (missing <= 0 || dialog->screen() == nullptr) return;
    const int screen_width = dialog->screen()->availableGeometry().width();
    dialog->resize(std::min(dialog->width() + missing, screen_width), dialog->height());
  });
}

}  // namespace vorsel::ui
