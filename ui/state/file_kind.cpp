#include "ui/state/file_kind.h"

#include <QStringList>

namespace vorsel::ui {
namespace {

// One kind of file under four names.
bool IsJpegExtension(const QString& extension) {
  static const QStringList kJpeg = {".jpg", ".jpeg", ".jpe", ".jfif"};
  return kJpeg.contains(extension, Qt::CaseInsensitive);
}

}  // namespace

QString FileExtension(const QString& name) {
  const qsizetype slash = name.lastIndexOf(u'/');
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0 || dot < slash) return {};
  return name.mid(dot);
}

bool IsPictureExtension(const QString& extension) {
  if (extension == u".BMP" || extension == u".bmp") return true;
  const bool one_case = extension == extension.toLower() || extension == extension.toUpper();
  return one_case && IsJpegExtension(extension);
}

bool IsTextExtension(const QString& extension) {
  return extension == u".TXT" || extension == u".txt" || extension == u".RTF" ||
         extension == u".rtf";
}

bool IsSameKindOfFile(const QString& extension, const QString& other) {
  return extension.compare(other, Qt::CaseInsensitive) == 0 ||
         (IsJpegExtension(extension) && IsJpegExtension(other));
}

FileKind KindOfName(const QString& name) {
  const QString extension = FileExtension(name);
  if (IsPictureExtension(extension)) return FileKind::kPicture;
  if (IsTextExtension(extension)) return FileKind::kText;
  return FileKind::kOther;
}

}  // namespace vorsel::ui
