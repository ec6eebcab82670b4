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
#include "ui/state/russian_format.h"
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

TextStart ReadTextStart(const QString& name, qsizetype limit) {
  codec::SourceFile file(name.toStdString());
  TextStart start;
  start.file_size = static_cast<qint64>(file.Length());
  // One byte more than the limit tells whether the limit splits a character.
  QByteArray bytes(static_cast<qsizetype>(std::min<qint64>(start.file_size, limit + 1)),
                   Qt::Uninitialized);
  const std::size_t count = file.Read(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()),
                                                static_cast<std::size_t>(bytes.size())));
  bytes.truncate(static_cast<qsizetype>(count));
  start.bytes = bytes.size() > limit ? text::WholeCharacterPrefix(bytes, limit).toByteArray()
                                     : std::move(bytes);
  return start;
}

// The preview's last line for a file shown in part: "… показано начало
// файла: 1 МБ из 500 МБ.", the sizes in megabytes rounded to one decimal.
QString PartShownNote(qint64 shown_bytes, qint64 file_size) {
  const QLocale locale = RussianLocale();
  const auto megabytes = [&](qint64 bytes) {
    const double tenths = static_cast<double>(bytes) * 10 / (1 << 20);
    return commands::GeneralNumber(std::round(tenths) / 10, locale) + QStringLiteral(" МБ");
  };
  return QStringLiteral("… показано начало файла: ") + megabytes(shown_bytes) +
         QStringLiteral(" из ") + megabytes(file_size) + u'.';
}

}  // namespace

using commands::Panel;

void MainWindow::showInformation(const QString& text) {
  dialogs_->ShowMessage(this, MessageKind::kInformation, text, QMessageBox::Ok);
}

// The panels of a file just made current, and the warning for a small one.
void MainWindow::showOpenedFile() {
  status_panels_->SetPanelText(Panel::kFileName, current_file_.Name());
  if (IsTooSmallToCompress(current_file_.SourceSize())) showInformation(TooSmallMessage());
  status_panels_->SetPanelText(
      Panel::kFileSize,
      QStringLiteral("Файл: ") +
          commands::KbText(current_file_.SourceSize(), status_panels_->UserLocale()) +
          QStringLiteral(" kB"));
  status_panels_->SetPanelText(Panel::kResultSize, QStringLiteral("Архив: 0 kB"));
  status_panels_->SetPanelText(Panel::kTime, QStringLiteral("Время архивации: 0 сек."));
  status_panels_->SetPanelText(Panel::kRatio, QStringLiteral("Степень сжатия: 100 %"));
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

void MainWindow::OpenImageFile(const QString& name) {
  const ActionsFollowOpen follow(*this);
  stopArchiveContents();
  current_file_.Close();
  image_view_->SetStretch(false);
  image_view_->show();
  image_view_->SetAutoSize(true);
  text_preview_->hide();

  if (!CheckOpenable(name)) {
    showInformation(ReadOnlyMessage(name));
    return;
  }
  QString reader_error;
  if (!image_view_->LoadFile(name, &reader_error)) {
    throw OpenError(PictureLoadMessage(reader_error));
  }
  current_file_.Open(name);
  status_line_->setText(image_view_->IsIncomplete() ? IncompletePictureNote() : QString());
  fitOpenedPicture();
  showOpenedFile();
  CenterImage();
}

void MainWindow::fitOpenedPicture() {
  if (!view_.IsFitToWindow()) return;
  image_view_->SetStretch(true);
  image_view_->SetAutoSize(false);
  image_view_->resize(FitOnOpen(image_view_->size(), client_area_->size(), view_.IsFullScreen()));
}

void MainWindow::loadTextPreview(const QString& name) {
  const TextStart start = ReadTextStart(name, text::kPreviewByteLimit);
  showTextStart(start.bytes, start.file_size);
}

void MainWindow::showTextStart(const QByteArray& bytes, qint64 whole_size) {
  // The wrap mode is chosen on an empty document, so that neither the old
  // text nor the new one is laid out under the wrong mode.
  text_preview_->clear();
  text_preview_->setWordWrapMode(text::HasRunWithoutSpaces(bytes, text::kLongestWrappedWord)
                                     ? QTextOption::WrapAnywhere
                                     : QTextOption::WordWrap);
  QTextDocument& document = *text_preview_->document();
  if (text::IsRichText(bytes)) {
    text::ReadRichText(bytes, document);
  } else {
    text_preview_->setPlainText(text::DecodePlainText(bytes));
  }
  if (bytes.size() != whole_size) {
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    end.insertText(PartShownNote(bytes.size(), whole_size));
  }
}

void MainWindow::OpenOtherFile(const QString& name, FileKind kind) {
  const ActionsFollowOpen follow(*this);
  stopArchiveContents();
  current_file_.Close();
  text_preview_->hide();
  // The text is shown before the read-only test, so a read-only text file
  // is still previewed.
  if (kind == FileKind::kText) {
    text_preview_->show();
    RequireExisting(name);
    RequireReadable(name);
    loadTextPreview(name);
  }
  if (!CheckOpenable(name)) {
    showInformation(ReadOnlyMessage(name));
    return;
  }
  current_file_.Open(name);
  showOpenedFile();
  image_view_->hide();
  startArchiveContents(name);
}

void MainWindow::open(const OpenRequest& request) {
  if (request.kind == FileKind::kPicture) {
    OpenImageFile(request.path);
  } else {
    OpenOtherFile(request.path, request.kind);
  }
}

void MainWindow::startBrowseSearch(const QString& name) {
  browse_search_.Start(QDir::current(), QFileInfo(name).fileName(), FileExtension(name));
}

void MainWindow::openFile() {
  image_view_->resize(kOpenPictureSide, kOpenPictureSide);
  const std::optional<OpenChoice> choice = dialogs_->ChooseFileToOpen(this, open_filter_index_);
  if (!choice) return;
  open_filter_index_ = choice->filter_index;
  runReportingErrors([&] {
    // The dialog leaves the current directory at the chosen file's folder.
    QDir::setCurrent(QFileInfo(choice->path).absolutePath());
    open(OpenRequest::FromDialog(choice->path, open_filter_index_));
    startBrowseSearch(choice->path);
  });
}

void MainWindow::nextFile() {
  if (!browse_search_.BrowseIsActive()) return;
  const QString next = browse_search_.Next();
  if (next.isEmpty()) return;
  runReportingErrors([&] {
    const OpenRequest request = OpenRequest::ForName(next);
    open(request);
    if (request.kind == FileKind::kPicture && view_.IsFullScreen()) {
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
    open(OpenRequest::ForName(name));
  }
}

void MainWindow::closeFile() {
  stopArchiveContents();
  current_file_.Close();
  updateActions();
  browse_search_.End();
  image_view_->hide();
}

}  // namespace vorsel::ui
