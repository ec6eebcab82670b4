// MainWindow's look inside a file: the code-table window on the current
// file. What an opened archive holds is the archive preview's
// (archive_preview.h).

#include <QDir>

#include "main_window_private.h"
#include "ui/code_table/code_table_window.h"
#include "ui/state/archive_contents_kind.h"

namespace vorsel::ui {

void MainWindow::showCodeTable() {
  if (d->runInProgress() || !d->opener_.currentFile().fileIsOpen()) return;
  const QString path = QDir::current().absoluteFilePath(d->opener_.currentFile().name());
  // One window per file: F11 again brings the open one to the front.
  CodeTableWindow* window = nullptr;
  for (CodeTableWindow* open : findChildren<CodeTableWindow*>(Qt::FindDirectChildrenOnly)) {
    // A closed one is only waiting to be deleted.
    if (open->path() == path && open->isVisible()) window = open;
  }
  if (window == nullptr) window = new CodeTableWindow(path, isArchiveName(path), this);
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace vorsel::ui
