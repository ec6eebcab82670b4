// The current file of TForm1: the two openers and the open, next-file, drop
// and close commands.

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
#include <vector>

#include "codec/codec_error.h"
#include "commands/number_format.h"
#include "ui/file_extension.h"
#include "ui/file_messages.h"
#include "ui/main_window.h"
#include "ui/picture/image_view.h"
#include "ui/picture/view_geometry.h"
#include "ui/status_panels.h"
#include "ui/text/preview_bounds.h"
#include "ui/text/rtf_reader.h"
#include "ui/text/text_decoding.h"

namespace vorsel::ui {
namespace {

// Files of this size or less are warned about; the open goes on.
constexpr qint64 kTooSmallSize = 100;
// The open command's picture size, visible only while auto-size is off.
constexpr int kOpenPictureSide = 10;
// In full-screen mode a picture opened by the next-file command sits this
// much higher than the centring puts it.
constexpr int kNextFileLift = 30;

void RequireExisting(const QString& name) {
  if (!QFileInfo::exists(name)) throw OpenError(MissingFileMessage(name));
}

// Tested before the read-only state: a file that cannot be read is no
// read-only file.
void RequireReadable(const QString& name) {
  if (!QFileInfo(name).isReadable()) throw OpenError(UnreadableMessage(name));
}

// The start of a text file that the preview shows: all of it, or at most
// `limit` bytes ending with a whole character.
struct TextStart {
  QByteArray bytes;
  qint64 file_size = 0;
  bool IsWholeFile() const { return bytes.size() == file_size; }
};

TextStart ReadTextStart(const QString& name, qsizetype limit) {
  codec::SourceFile file(QFile::encodeName(name).toStdString());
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
  const QLocale locale;
  const auto megabytes = [&](qint64 bytes) {
    const double tenths = static_cast<double>(bytes) * 10 / (1 << 20);
    return commands::GeneralNumber(std::round(tenths) / 10, locale) + QStringLiteral(" МБ");
  };
  return QStringLiteral("… показано начало файла: ") + megabytes(shown_bytes) +
         QStringLiteral(" из ") + megabytes(file_size) + u'.';
}

}  // namespace

void TForm1::ShowInformation(const QString& text) {
  dialogs_->ShowMessage(this, MessageKind::kInformation, text, QMessageBox::Ok);
}

void TForm1::ResetPanelsForOpen() {
  const QLocale locale;
  status_bar_->SetPanelText(1, QStringLiteral("Файл: ") +
                                   commands::KbText(current_file_.SourceSize(), locale) +
                                   QStringLiteral(" kB"));
  status_bar_->SetPanelText(2, QStringLiteral("Архив: 0 kB"));
  status_bar_->SetPanelText(3, QStringLiteral("Время архивации: 0 сек."));
  status_bar_->SetPanelText(4, QStringLiteral("Степень сжатия: 100 %"));
}

void TForm1::OpenImageFile(const QString& name) {
  current_file_.Close();
  image_->SetStretch(false);
  image_->show();
  image_->SetAutoSize(true);
  rich_edit_->hide();

  RequireExisting(name);
  RequireReadable(name);
  if (IsReadOnly(name)) {
    ShowInformation(ReadOnlyMessage(name));
    return;
  }
  QString reader_error;
  if (!image_->LoadFile(name, &reader_error)) throw OpenError(PictureLoadMessage(reader_error));
  current_file_.Open(name);
  label2_->setText(image_->IsIncomplete() ? IncompletePictureNote() : QString());

  if (is_fit_to_window_) {
    image_->SetStretch(true);
    image_->SetAutoSize(false);
    image_->resize(FitOnOpen(image_->size(), client_area_->size(), is_full_screen_));
  }
  status_bar_->SetPanelText(0, QFileInfo(name).fileName());
  if (current_file_.SourceSize() <= kTooSmallSize) ShowInformation(TooSmallMessage());
  ResetPanelsForOpen();
  CenterImage();
}

void TForm1::LoadTextPreview(const QString& name) {
  RequireExisting(name);
  RequireReadable(name);
  const TextStart start = ReadTextStart(name, text::kPreviewByteLimit);
  // The wrap mode is chosen on an empty document, so that neither the old
  // text nor the new one is laid out under the wrong mode.
  rich_edit_->clear();
  rich_edit_->setWordWrapMode(text::HasRunWithoutSpaces(start.bytes, text::kLongestWrappedWord)
                                  ? QTextOption::WrapAnywhere
                                  : QTextOption::WordWrap);
  QTextDocument& document = *rich_edit_->document();
  if (text::IsRichText(start.bytes)) {
    text::ReadRichText(start.bytes, document);
  } else {
    rich_edit_->setPlainText(text::DecodePlainText(start.bytes));
  }
  if (!start.IsWholeFile()) {
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    end.insertText(PartShownNote(start.bytes.size(), start.file_size));
  }
}

void TForm1::OpenOtherFile(const QString& name) {
  current_file_.Close();
  rich_edit_->hide();
  // The text is shown before the read-only test, so a read-only text file
  // is still previewed.
  if (IsTextExtension(current_ext_)) {
    rich_edit_->show();
    LoadTextPreview(name);
  }
  RequireExisting(name);
  RequireReadable(name);
  if (IsReadOnly(name)) {
    ShowInformation(ReadOnlyMessage(name));
    return;
  }
  current_file_.Open(name);
  status_bar_->SetPanelText(0, QFileInfo(name).fileName());
  if (current_file_.SourceSize() <= kTooSmallSize) ShowInformation(TooSmallMessage());
  ResetPanelsForOpen();
  image_->hide();
}

void TForm1::StartBrowseSearch(const QString& name) {
  browse_search_.Start(QDir::current(), QFileInfo(name).fileName(), current_ext_);
}

void TForm1::ToolButton2Click() {
  image_->resize(kOpenPictureSide, kOpenPictureSide);
  const std::optional<OpenChoice> choice = dialogs_->ChooseFileToOpen(this, open_filter_index_);
  if (!choice) return;
  open_filter_index_ = choice->filter_index;
  RunReportingErrors([&] {
    // The dialog leaves the current directory at the chosen file's folder.
    QDir::setCurrent(QFileInfo(choice->path).absolutePath());
    current_ext_ = FileExtension(choice->path);
    if (open_filter_index_ == kArchivesFilter) {
      OpenOtherFile(choice->path);
    } else if (IsPictureExtension(current_ext_)) {
      OpenImageFile(choice->path);
    } else {
      OpenOtherFile(choice->path);
    }
    StartBrowseSearch(choice->path);
  });
}

void TForm1::ToolButton3Click() {
  if (!browse_search_.BrowseIsActive()) return;
  const QString next = browse_search_.Next();
  if (next.isEmpty()) return;
  RunReportingErrors([&] {
    current_ext_ = FileExtension(next);
    if (IsPictureExtension(current_ext_)) {
      OpenImageFile(next);
      if (is_full_screen_) image_->move(image_->x(), image_->y() - kNextFileLift);
    } else {
      OpenOtherFile(next);
    }
  });
}

void TForm1::WMDropFiles(const QStringList& names) {
  for (const QString& dropped : names) {
    const QFileInfo info(dropped);
    const QString name = info.absoluteFilePath();
    const QString folder = info.absolutePath();
    if (!QDir::setCurrent(folder)) {
      throw codec::CodecError(codec::ErrorKind::kIo, QFile::encodeName(folder).toStdString(),
                              "cannot open", ENOENT);
    }
    current_ext_ = FileExtension(name);
    StartBrowseSearch(name);
    if (IsPictureExtension(current_ext_)) {
      OpenImageFile(name);
    } else {
      OpenOtherFile(name);
    }
  }
}

void TForm1::N4Click() {
  current_file_.Close();
  browse_search_.End();
  image_->hide();
}

}  // namespace vorsel::ui
