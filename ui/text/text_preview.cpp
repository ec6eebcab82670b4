#include "ui/text/text_preview.h"

#include <QApplication>
#include <QLocale>
#include <QPalette>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <span>

#include "codec/source_file.h"
#include "commands/number_format.h"
#include "ui/state/russian_format.h"
#include "ui/text/preview_bounds.h"
#include "ui/text/rtf_reader.h"
#include "ui/text/text_decoding.h"

namespace vorsel::text {
namespace {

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
  start.bytes =
      bytes.size() > limit ? wholeCharacterPrefix(bytes, limit).toByteArray() : std::move(bytes);
  return start;
}

// The preview's last line for a file shown in part: "… показано начало
// файла: 1 МБ из 500 МБ.", the sizes in megabytes rounded to one decimal;
// without the whole size when it is not known (an archive's text, decoded
// only as far as shown).
QString partShownNote(qint64 shown_bytes, qint64 file_size) {
  const QLocale locale = ui::russianLocale();
  const auto megabytes = [&](qint64 bytes) {
    const double tenths = static_cast<double>(bytes) * 10 / (1 << 20);
    return commands::generalNumber(std::round(tenths) / 10, locale) + QStringLiteral(" МБ");
  };
  const QString shown = QStringLiteral("… показано начало файла: ") + megabytes(shown_bytes);
  if (file_size < 0) return shown + u'.';
  return shown + QStringLiteral(" из ") + megabytes(file_size) + u'.';
}

}  // namespace

TextPreview::TextPreview(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(true);
  setAcceptDrops(false);  // dropped files go to the window
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette cream = palette();
  cream.setColor(QPalette::Base, QColor(0xff, 0xfb, 0xf0));
  cream.setColor(QPalette::Text, Qt::black);
  // The scroll bars' corner is the preview's own, not the window's colour
  // that the user chose for the area around it.
  cream.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  setPalette(cream);
}

void TextPreview::showFile(const QString& path) {
  const TextStart start = readTextStart(path, kPreviewByteLimit);
  showStart(start.bytes, start.file_size);
}

void TextPreview::showStart(const QByteArray& bytes, qint64 whole_size) {
  // The wrap mode is chosen on an empty document, so that neither the old
  // text nor the new one is laid out under the wrong mode.
  clear();
  setWordWrapMode(hasRunWithoutSpaces(bytes, kLongestWrappedWord) ? QTextOption::WrapAnywhere
                                                                  : QTextOption::WordWrap);
  QTextDocument& shown = *document();
  if (isRichText(bytes)) {
    readRichText(bytes, shown);
  } else {
    setPlainText(decodePlainText(bytes));
  }
  if (bytes.size() != whole_size) {
    QTextCursor end(&shown);
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    end.insertText(partShownNote(bytes.size(), whole_size));
  }
}

void TextPreview::hideEvent(QHideEvent* event) {
  QWidget* top = window();
  if (top != this && top->focusWidget() == this) top->setFocus();
  QTextEdit::hideEvent(event);
}

}  // namespace vorsel::text
