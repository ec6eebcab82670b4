#include "ui/russian_file_columns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QTreeView>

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
  // Qt sizes these columns once, for English texts of its own choice.
  QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [details] {
    for (const int column :
         {RussianFileColumns::kSize, RussianFileColumns::kType, RussianFileColumns::kDate}) {
      details->resizeColumnToContents(column);
    }
  });
}

}  // namespace vorsel::ui
