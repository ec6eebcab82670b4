// MainWindow's side of the file openers (file_opener.h): the open, next-file,
// drop and close commands handed to the opener, and the window's widgets as
// the opener sees them.

#include <QLabel>

#include "main_window_private.h"
#include "ui/archive_preview.h"
#include "ui/picture/image_view.h"
#include "ui/picture/picture_area.h"
#include "ui/status_panels.h"
#include "ui/text/text_preview.h"

namespace vorsel::ui {

// The opener was built on this Private as its OpenerWindow, so what it does to the window comes
// back through the overrides below.
void MainWindow::openFile() { d->opener_.openFile(); }

void MainWindow::nextFile() { d->opener_.nextFile(); }

void MainWindow::openDroppedFiles(const QStringList& names) { d->opener_.openDroppedFiles(names); }

void MainWindow::closeFile() { d->opener_.closeFile(); }

std::optional<OpenChoice> MainWindow::Private::chooseFileToOpen(int filter_index) {
  picture_->setOpenCommandSize();
  return dialogs_->chooseFileToOpen(q, filter_index);
}

void MainWindow::Private::showInformation(const QString& text) {
  dialogs_->showMessage(q, MessageKind::kInformation, text, QMessageBox::Ok);
}

// Puts the handler behind the same boundary that buildActions gives each command, so what it
// throws ends in the error box and not in Qt's event dispatch.
void MainWindow::Private::runReportingErrors(const std::function<void()>& handler) {
  q->runReportingErrors(handler);
}

void MainWindow::Private::setPanelText(commands::Panel panel, const QString& text) {
  status_panels_->setPanelText(panel, text);
}

QLocale MainWindow::Private::panelLocale() const { return status_panels_->userLocale(); }

void MainWindow::Private::clearStatusLine() { status_line_->clear(); }

// Nothing is reported here: the failure text goes back through error, and the status line waits
// for showLoadedPicture.
bool MainWindow::Private::loadPicture(const QString& name, QString* error) {
  return image_view_->loadFile(name, error);
}

// Needs a successful loadPicture first, since note() is read from the image view that did the
// loading. The fit comes last, after the picture has been put at its own size.
void MainWindow::Private::showLoadedPicture() {
  picture_->showAtOwnSize();
  status_line_->setText(image_view_->note());
  picture_->fitOpenedPicture();
}

void MainWindow::Private::centerPicture() { picture_->centerImage(); }

void MainWindow::Private::liftNextFilePicture() { picture_->liftNextFilePicture(); }

void MainWindow::Private::hidePicture() { image_view_->hide(); }

void MainWindow::Private::showText(const QString& name) {
  text_preview_->showFile(name);
  text_preview_->show();
}

void MainWindow::Private::hideText() { text_preview_->hide(); }

void MainWindow::Private::startArchivePreview(const QString& name) { contents_->start(name); }

void MainWindow::Private::stopArchivePreview() { contents_->stop(); }

// To be called once the opener's current file has changed: updateActions reads it and disables the
// code table command when no file is open.
void MainWindow::Private::currentFileChanged() { updateActions(); }

}  // namespace vorsel::ui
