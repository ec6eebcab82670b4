/*
 * Writes fixture files into a temporary folder that is deleted along with the TestFolder. A file
 * that cannot be written ends the test program through qFatal, so callers use the returned names
 * without checking them.
 */
#include "test_files.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

namespace vorsel::ui {

TestFolder::TestFolder() = default;

QString TestFolder::Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

QString TestFolder::Write(const QString& name, const QByteArray& bytes) const {
  QFile file(Path(name));
  // A short write counts as a failure too, or a test would run on a truncated file.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write");
  return file.fileName();
}

QString TestFolder::WritePicture(const QString& name, QSize size, const char* format) const {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 30));
  if (!image.save(Path(name), format)) qFatal("cannot write a picture");
  return Path(name);
}

QString TestFolder::WriteSized(const QString& name, qint64 size) const {
  return Write(name, QByteArray(static_cast<qsizetype>(size), 'x'));
}

}  // namespace vorsel::ui
