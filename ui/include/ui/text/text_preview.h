// The text preview of the main window: the start of a text file, at most
// kPreviewByteLimit bytes ending with a whole character, decoded in the
// charset its bytes show or read as rich text, on cream paper. A last line
// says how much of the file is shown when it is not all of it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTextEdit>
#include <QtGlobal>

namespace vorsel::text {

class TextPreview : public QTextEdit {
  Q_OBJECT

 public:
  explicit TextPreview(QWidget* parent = nullptr);

  // Shows the start of the file `path`. Throws codec::CodecError when the
  // file cannot be read.
  void showFile(const QString& path);
  // Shows `bytes`, the start of a text of `whole_size` bytes, with the note
  // when they are not all of it.
  void showStart(const QByteArray& bytes, qint64 whole_size);

 protected:
  // A hidden preview would keep the focus, and with it every key, from the
  // window: the keypad zoom would stay dead. The window may be inactive
  // then, under the open dialog; it keeps its focus child all the same.
  void hideEvent(QHideEvent* event) override;
};

}  // namespace vorsel::text
