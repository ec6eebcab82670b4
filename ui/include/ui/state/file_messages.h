// The texts that the openers show, and the error that carries a ready text.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace vorsel::ui {

// "Файл "NAME" имеет атрибут "Только чтение"." CR "Попробуйте поменять атрибут."
QString readOnlyMessage(const QString& name);
// The warning for a file of 100 bytes or less; the open goes on.
QString tooSmallMessage();
// A file that this user may not read.
QString unreadableMessage(const QString& name);
// A name typed into the open dialog for a file that is not there.
QString missingFileMessage(const QString& name);
// The status line under a picture whose file ends before the picture does.
QString incompletePictureNote();
// The status line under a picture whose file holds it all but wrongly:
// "Картинка повреждена: " and `reason`.
QString damagedPictureNote(const QString& reason);
// The status line under a picture whose colour profile could not be read.
QString ignoredProfileNote();
// A picture that the reader refused; `reader_error` names the file.
QString pictureLoadMessage(const QString& reader_error);

// A failure of an opener whose text is ready for the default error box.
class OpenError : public std::exception {
 public:
  explicit OpenError(QString text) : text_(std::move(text)), utf8_(text_.toStdString()) {}
  const QString& text() const { return text_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

 private:
  QString text_;
  std::string utf8_;
};

}  // namespace vorsel::ui
