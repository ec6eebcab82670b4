#include "ui/russian_file_columns.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QSplitter>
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

namespace {

// The splitter's first part, the places, as wide as their longest name.
void widenPlaces(const QListView& places, QSplitter& splitter) {
  QList<int> sizes = splitter.sizes();
  const int missing = places.sizeHintForColumn(0) - places.viewport()->width();
  if (missing <= 0 || sizes.size() < 2) return;
  sizes[0] += missing;
  sizes[1] -= missing;
  splitter.setSizes(sizes);
}

}  // namespace

void showRussianColumns(QFileDialog& dialog) {
  auto* columns = new RussianFileColumns(&dialog);
  dialog.setProxyModel(columns);
  auto* files = qobject_cast<QFileSystemModel*>(columns->sourceModel());
  auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (files == nullptr || details == nullptr) return;
  auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
  auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter"));
  // Qt sizes these columns once, for English texts of its own choice, and
  // keeps the width of the places on the left from the last dialog. The
  // places and the columns widen to their Russian texts, and the dialog
  // grows, within the screen, until the columns fit.
  QObject::connect(files, &QFileSystemModel::directoryLoaded, details, [=] {
    if (places != nullptr && splitter != nullptr) widenPlaces(*places, *splitter);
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
