// The current file of MainWindow: the two openers and the open, next-file,
// drop and close commands.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <cerrno>

#include "codec/codec_error.h"
#include "commands/status_panel_texts.h"
#include "ui/archive_preview.h"
#include "ui/main_window.h"
#include "ui/picture/image_view.h"
#include "ui/picture/picture_area.h"
#include "ui/state/file_messages.h"
#include "ui/status_panels.h"
#include "ui/text/text_preview.h"

namespace vorsel::ui {

using commands::Panel;

void MainWindow::showInformation(const QString& text) {
  dialogs_->showMessage(this, MessageKind::kInformation, text, QMessageBox::Ok);
}

// The panels of a file just made current, and the warning for a small one.
void MainWindow::showOpenedFile() {
  status_panels_->setPanelText(Panel::kFileName, current_file_.name());
  if (isTooSmallToCompress(current_file_.sourceSize())) showInformation(tooSmallMessage());
  const QLocale& locale = status_panels_->userLocale();
  status_panels_->setPanelText(Panel::kFileSize,
                               commands::fileSizeText(current_file_.sourceSize(), locale));
  status_panels_->setPanelText(Panel::kResultSize, commands::archiveSizeText(0, locale));
  status_panels_->setPanelText(Panel::kTime, commands::archivingTimeText(0, locale));
  status_panels_->setPanelText(Panel::kRatio, commands::ratioPanelText(QStringLiteral("100")));
}

// However an opener ends, the commands that need a current file follow it.
class MainWindow::ActionsFollowOpen {
 public:
  explicit ActionsFollowOpen(MainWindow& window) : window_(window) {}
  ~ActionsFollowOpen() { window_.updateActions(); }
  ActionsFollowOpen(const ActionsFollowOpen&) = delete;
  ActionsFollowOpen& operator=(const ActionsFollowOpen&) = delete;

 private:
  MainWindow& window_;
};

// An opener starts on an empty window: a refused open shows nothing of an
// earlier file, nor the note about an earlier picture.
void MainWindow::clearShownFile() {
  contents_->stop();
  current_file_.close();
  image_view_->hide();
  text_preview_->hide();
  status_line_->clear();
}

void MainWindow::openImageFile(const QString& name) {
  const ActionsFollowOpen follow(*this);
  clearShownFile();
  if (!checkOpenable(name)) {
    showInformation(readOnlyMessage(name));
    return;
  }
  // Opened first, so that a folder, a pipe or a device named like a picture
  // is refused as such, as by the other opener, not as a bad picture.
  current_file_.open(name);
  QString reader_error;
  if (!image_view_->loadFile(name, &reader_error)) {
    current_file_.close();
    throw OpenError(pictureLoadMessage(reader_error));
  }
  picture_->showAtOwnSize();
  status_line_->setText(image_view_->note());
  picture_->fitOpenedPicture();
  showOpenedFile();
  picture_->centerImage();
}

void MainWindow::openOtherFile(const QString& name, FileKind kind) {
  const ActionsFollowOpen follow(*this);
  clearShownFile();
  // The text is shown before the read-only test, so a read-only text file
  // is still previewed; a text that cannot be read shows nothing.
  if (kind == FileKind::kText) {
    requireExisting(name);
    requireReadable(name);
    text_preview_->showFile(name);
    text_preview_->show();
  }
  if (!checkOpenable(name)) {
    showInformation(readOnlyMessage(name));
    return;
  }
  current_file_.open(name);
  showOpenedFile();
  contents_->start(name);
}

void MainWindow::open(const OpenRequest& request) {
  if (request.kind == FileKind::kPicture) {
    openImageFile(request.path);
  } else {
    openOtherFile(request.path, request.kind);
  }
}

void MainWindow::startBrowseSearch(const QString& name) {
  browse_search_.start(QDir::current(), QFileInfo(name).fileName(), fileExtension(name));
}

void MainWindow::openFile() {
  picture_->setOpenCommandSize();
  const std::optional<OpenChoice> choice = dialogs_->chooseFileToOpen(this, open_filter_index_);
  if (!choice) return;
  open_filter_index_ = choice->filter_index;
  runReportingErrors([&] {
    // The dialog leaves the current directory at the chosen file's folder.
    QDir::setCurrent(QFileInfo(choice->path).absolutePath());
    open(OpenRequest::fromDialog(choice->path, open_filter_index_));
    startBrowseSearch(choice->path);
  });
}

void MainWindow::nextFile() {
  if (!browse_search_.browseIsActive()) return;
  const QString next = browse_search_.next();
  if (next.isEmpty()) return;
  runReportingErrors([&] {
    const OpenRequest request = OpenRequest::forName(next);
    open(request);
    if (request.kind == FileKind::kPicture) picture_->liftNextFilePicture();
  });
}

void MainWindow::openDroppedFiles(const QStringList& names) {
  for (const QString& dropped : names) {
    const QFileInfo info(dropped);
    const QString name = info.absoluteFilePath();
    const QString folder = info.absolutePath();
    if (!QDir::setCurrent(folder)) {
      throw codec::CodecError(codec::Operation::kOpen, folder.toStdString(), ENOENT);
    }
    startBrowseSearch(name);
    open(OpenRequest::forName(name));
  }
}

void MainWindow::closeFile() {
  contents_->stop();
  current_file_.close();
  updateActions();
  browse_search_.end();
  image_view_->hide();
  // The note was about the picture just hidden.
  status_line_->clear();
}

}  // namespace vorsel::ui
