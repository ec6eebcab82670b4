#include "ui/state/file_kind.h"

#include <QStringList>

namespace vorsel::ui {

QString FileExtension(const QString& name) {
  const qsizetype slash = name.lastIndexOf(u'/');
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0 || dot < slash) return {};
  return name.mid(dot);
}

bool IsPictureExtension(const QString& extension) {
  static const QStringList kPictures = {".BMP", ".JPG", ".bmp", ".jpg"};
  return kPictures.contains(extension, Qt::CaseSensitive);
}

bool IsTextExtension(const QString& extension) {
  return extension == u".TXT" || extension == u".txt";
}

FileKind KindOfName(const QString& name) {
  const QString extension = FileExtension(name);
  if (IsPictureExtension(extension)) return FileKind::kPicture;
  if (IsTextExtension(extension)) return FileKind::kText;
  return FileKind::kOther;
}

}  // namespace vorsel::ui
