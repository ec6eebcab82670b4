// The current file of MainWindow: the two openers and the open, next-file,
// drop and close commands.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cerrno>
#include <cmath>

#include "codec/codec_error.h"
#include "codec/source_file.h"
#include "commands/number_format.h"
#include "ui/main_window.h"
#include "ui/picture/image_view.h"
#include "ui/picture/view_geometry.h"
#include "ui/state/file_messages.h"
#include "ui/status_panels.h"
#include "ui/text/preview_bounds.h"
#include "ui/text/rtf_reader.h"
#include "ui/text/text_decoding.h"

namespace vorsel::ui {
namespace {

// The open command's picture size, visible only while auto-size is off.
constexpr int kOpenPictureSide = 10;
// In full-screen mode a picture opened by the next-file command sits this
// much higher than the centring puts it.
constexpr int kNextFileLift = 30;

// The start of a text file that the preview shows: all of it, or at most
// `limit` bytes ending with a whole character.
struct TextStart {
  QByteArray bytes;
  qint64 file_size = 0;
};

TextStart readTextStart(const QString& name, qsizetype limit) {
  codec::SourceFile file(name.toStdString());
  TextStart start;
  start.file_size = static_cast<qint64>(file.Length());
  // One byte more than the limit tells whether the limit splits a character.
  QByteArray bytes(static_cast<qsizetype>(std::min<qint64>(start.file_size, limit + 1)),
                   Qt::Uninitialized);
  const std::size_t count = file.Read(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()),
                                                static_cast<std::size_t>(bytes.size())));
  bytes.truncate(static_cast<qsizetype>(count));
  start.bytes = bytes.size() > limit ? text::wholeCharacterPrefix(bytes, limit).toByteArray()
                                     : std::move(bytes);
  return start;
}

// The preview's last line for a file shown in part: "… показано начало
// файла: 1 МБ из 500 МБ.", the sizes in megabytes rounded to one decimal;
// without the whole size when it is not known (an archive's text, decoded
// only as far as shown).
QString partShownNote(qint64 shown_bytes, qint64 file_size) {
  const QLocale locale;
  const auto megabytes = [&](qint64 bytes) {
    const double tenths = static_cast<double>(bytes) * 10 / (1 << 20);
    return commands::generalNumber(std::round(tenths) / 10, locale) + QStringLiteral(" МБ");
  };
  const QString shown = QStringLiteral("… показано начало файла: ") + megabytes(shown_bytes);
  if (file_size < 0) return shown + u'.';
  return shown + QStringLiteral(" из ") + megabytes(file_size) + u'.';
}

}  // namespace

using commands::Panel;

void MainWindow::showInformation(const QString& text) {
  dialogs_->showMessage(this, MessageKind::kInformation, text, QMessageBox::Ok);
}

// The panels of a file just made current, and the warning for a small one.
void MainWindow::showOpenedFile() {
  status_panels_->setPanelText(Panel::kFileName, current_file_.name());
  if (isTooSmallToCompress(current_file_.sourceSize())) showInformation(tooSmallMessage());
  const QLocale locale;
  status_panels_->setPanelText(Panel::kFileSize,
                               QStringLiteral("Файл: ") +
                                   commands::kbText(current_file_.sourceSize(), locale) +
                                   QStringLiteral(" kB"));
  status_panels_->setPanelText(Panel::kResultSize, QStringLiteral("Архив: 0 kB"));
  status_panels_->setPanelText(Panel::kTime, QStringLiteral("Время архивации: 0 сек."));
  status_panels_->setPanelText(Panel::kRatio, QStringLiteral("Степень сжатия: 100 %"));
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

void MainWindow::openImageFile(const QString& name) {
  const ActionsFollowOpen follow(*this);
  stopArchiveContents();
  current_file_.close();
  image_view_->setStretch(false);
  image_view_->show();
  image_view_->setAutoSize(true);
  text_preview_->hide();

  if (!checkOpenable(name)) {
    showInformation(readOnlyMessage(name));
    return;
  }
  QString reader_error;
  if (!image_view_->loadFile(name, &reader_error)) {
    throw OpenError(pictureLoadMessage(reader_error));
  }
  current_file_.open(name);
  status_line_->setText(image_view_->isIncomplete() ? incompletePictureNote() : QString());
  fitOpenedPicture();
  showOpenedFile();
  centerImage();
}

void MainWindow::fitOpenedPicture() {
  if (!view_.isFitToWindow()) return;
  image_view_->setStretch(true);
  image_view_->setAutoSize(false);
  image_view_->resize(fitOnOpen(image_view_->size(), client_area_->size(), view_.isFullScreen()));
}

void MainWindow::loadTextPreview(const QString& name) {
  const TextStart start = readTextStart(name, text::kPreviewByteLimit);
  showTextStart(start.bytes, start.file_size);
}

void MainWindow::showTextStart(const QByteArray& bytes, qint64 whole_size) {
  // The wrap mode is chosen on an empty document, so that neither the old
  // text nor the new one is laid out under the wrong mode.
  text_preview_->clear();
  text_preview_->setWordWrapMode(text::hasRunWithoutSpaces(bytes, text::kLongestWrappedWord)
                                     ? QTextOption::WrapAnywhere
                                     : QTextOption::WordWrap);
  QTextDocument& document = *text_preview_->document();
  if (text::isRichText(bytes)) {
    text::readRichText(bytes, document);
  } else {
    text_preview_->setPlainText(text::decodePlainText(bytes));
  }
  if (bytes.size() != whole_size) {
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    end.insertText(partShownNote(bytes.size(), whole_size));
  }
}

void MainWindow::openOtherFile(const QString& name, FileKind kind) {
  const ActionsFollowOpen follow(*this);
  stopArchiveContents();
  current_file_.close();
  text_preview_->hide();
  // The text is shown before the read-only test, so a read-only text file
  // is still previewed.
  if (kind == FileKind::kText) {
    text_preview_->show();
    requireExisting(name);
    requireReadable(name);
    loadTextPreview(name);
  }
  if (!checkOpenable(name)) {
    showInformation(readOnlyMessage(name));
    return;
  }
  current_file_.open(name);
  showOpenedFile();
  image_view_->hide();
  startArchiveContents(name);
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
  image_view_->resize(kOpenPictureSide, kOpenPictureSide);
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
    if (request.kind == FileKind::kPicture && view_.isFullScreen()) {
      image_view_->move(image_view_->x(), image_view_->y() - kNextFileLift);
    }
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
  stopArchiveContents();
  current_file_.close();
  updateActions();
  browse_search_.end();
  image_view_->hide();
}

}  // namespace vorsel::ui
