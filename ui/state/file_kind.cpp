/*
 * Sorts file names into pictures, texts and the rest by extension, dot included. Deciding the kind
 * is strict about letter case, while comparing two extensions ignores it.
 */
#include "ui/state/file_kind.h"

#include <QStringList>

namespace vorsel::ui {
namespace {

// One kind of file under four names.
bool isJpegExtension(const QString& extension) {
  static const QStringList kJpeg = {".jpg", ".jpeg", ".jpe", ".jfif"};
  return kJpeg.contains(extension, Qt::CaseInsensitive);
}

}  // namespace

QString fileExtension(const QString& name) {
  const qsizetype slash = name.lastIndexOf(u'/');
  const qsizetype dot = name.lastIndexOf(u'.');
  // A dot before the last slash belongs to a folder: "a.b/c" has no extension, while "a.tar.gz"
  // gives ".gz".
  if (dot < 0 || dot < slash) return {};
  return name.mid(dot);
}

bool isPictureExtension(const QString& extension) {
  if (extension == u".BMP" || extension == u".bmp") return true;
  // Mixed case is refused: ".JPG" and ".jpg" pass, but ".Jpg" equals neither its lower nor its
  // upper form.
  const bool one_case = extension == extension.toLower() || extension == extension.toUpper();
  return one_case && isJpegExtension(extension);
}

bool isTextExtension(const QString& extension) {
  return extension == u".TXT" || extension == u".txt" || extension == u".RTF" ||
         extension == u".rtf";
}

bool isSameKindOfFile(const QString& extension, const QString& other) {
  return extension.compare(other, Qt::CaseInsensitive) == 0 ||
         (isJpegExtension(extension) && isJpegExtension(other));
}

FileKind kindOfName(const QString& name) {
  const QString extension = fileExtension(name);
  if (isPictureExtension(extension)) return FileKind::kPicture;
  if (isTextExtension(extension)) return FileKind::kText;
  return FileKind::kOther;
}

}  // namespace vorsel::ui
