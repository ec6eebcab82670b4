#include "ui/file_opener.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "codec/codec_error.h"
#include "commands/status_panel_texts.h"
#include "ui/opener_window.h"
#include "ui/state/file_messages.h"

namespace vorsel::ui {
namespace {

using commands::Panel;

// However an opener ends, the commands that need a current file follow it.
class ActionsFollowOpen {
 public:
  explicit ActionsFollowOpen(OpenerWindow& window) : window_(window) {}
  ~ActionsFollowOpen() { window_.currentFileChanged(); }
  ActionsFollowOpen(const ActionsFollowOpen&) = delete;
  ActionsFollowOpen& operator=(const ActionsFollowOpen&) = delete;

 private:
  OpenerWindow& window_;
};

}  // namespace

// The panels of a file just made current, and the warning for a small one.
void FileOpener::showOpenedFile() {
  window_.setPanelText(Panel::kFileName, current_file_.name());
  if (isTooSmallToCompress(current_file_.sourceSize())) window_.showInformation(tooSmallMessage());
  const QLocale locale = window_.panelLocale();
  window_.setPanelText(Panel::kFileSize,
                       commands::fileSizeText(current_file_.sourceSize(), locale));
  window_.setPanelText(Panel::kResultSize, commands::archiveSizeText(0, locale));
  window_.setPanelText(Panel::kTime, commands::archivingTimeText(0, locale));
  window_.setPanelText(Panel::kRatio, commands::ratioPanelText(QStringLiteral("100")));
}

// An opener starts on an empty window: a refused open shows nothing of an
// earlier file, nor the note about an earlier picture.
void FileOpener::clearShownFile() {
  window_.stopArchivePreview();
  current_file_.close();
  window_.hidePicture();
  window_.hideText();
  window_.clearStatusLine();
}

void FileOpener::openImageFile(const QString& name) {
  const ActionsFollowOpen follow(window_);
  clearShownFile();
  if (!checkOpenable(name)) {
    window_.showInformation(readOnlyMessage(name));
    return;
  }
  // Opened first, so that a folder, a pipe or a device named like a picture
  // is refused as such, as by the other opener, not as a bad picture.
  current_file_.open(name);
  QString reader_error;
  if (!window_.loadPicture(name, &reader_error)) {
    current_file_.close();
    throw OpenError(pictureLoadMessage(reader_error));
  }
  window_.showLoadedPicture();
  showOpenedFile();
  window_.centerPicture();
}

void FileOpener::openOtherFile(const QString& name, FileKind kind) {
  const ActionsFollowOpen follow(window_);
  clearShownFile();
  // The text is shown before the read-only test, so a read-only text file
  // is still previewed; a text that cannot be read shows nothing.
  if (kind == FileKind::kText) {
    requireExisting(name);
    requireReadable(name);
    window_.showText(name);
  }
  if (!checkOpenable(name)) {
    window_.showInformation(readOnlyMessage(name));
    return;
  }
  current_file_.open(name);
  showOpenedFile();
  window_.startArchivePreview(name);
}

void FileOpener::open(const OpenRequest& request) {
  if (request.kind == FileKind::kPicture) {
    openImageFile(request.path);
  } else {
    openOtherFile(request.path, request.kind);
  }
}

void FileOpener::startBrowseSearch(const QString& name) {
  browse_search_.start(QDir::current(), QFileInfo(name).fileName(), fileExtension(name));
}

void FileOpener::openFile() {
  const std::optional<OpenChoice> choice = window_.chooseFileToOpen(open_filter_index_);
  if (!choice) return;
  open_filter_index_ = choice->filter_index;
  window_.runReportingErrors([&] {
    // The dialog leaves the current directory at the chosen file's folder.
    QDir::setCurrent(QFileInfo(choice->path).absolutePath());
    open(OpenRequest::fromDialog(choice->path, open_filter_index_));
    startBrowseSearch(choice->path);
  });
}

void FileOpener::nextFile() {
  if (!browse_search_.browseIsActive()) return;
  const QString next = browse_search_.next();
  if (next.isEmpty()) return;
  window_.runReportingErrors([&] {
    const OpenRequest request = OpenRequest::forName(next);
    open(request);
    if (request.kind == FileKind::kPicture) window_.liftNextFilePicture();
  });
}

void FileOpener::openDroppedFiles(const QStringList& names) {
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

void FileOpener::closeFile() {
  window_.stopArchivePreview();
  current_file_.close();
  window_.currentFileChanged();
  browse_search_.end();
  window_.hidePicture();
  // The note was about the picture just hidden.
  window_.clearStatusLine();
}

}  // namespace vorsel::ui
