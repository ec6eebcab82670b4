/*
 * Carries out a test's file operations inside one QTemporaryDir, which removes the folder when it
 * is destroyed. Path() turns a name into a place in that folder, and the writers, Read() and
 * Exists() all go through it, so the same name means the same file. A set-up file that cannot be
 * written ends the program through qFatal, while a failed read only gives an empty result.
 */
#include "test_folder.h"

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>

namespace vorsel::test_support {

TestFolder::~TestFolder() {
  // Runs before dir_ is destroyed, so files in subfolders too are writable when QTemporaryDir
  // deletes them.
  QDirIterator entries(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    QFile::setPermissions(entries.next(), QFile::ReadOwner | QFile::WriteOwner);
  }
}

QString TestFolder::Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

QString TestFolder::ShownPath(const QString& name) const {
  return QDir::toNativeSeparators(Path(name));
}

QString TestFolder::Write(const QString& name, const QByteArray& bytes) const {
  QFile file(Path(name));
  // A short write counts as a failure too.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    qFatal("cannot write %s", qPrintable(file.fileName()));
  }
  return file.fileName();
}

QString TestFolder::WriteSized(const QString& name, qint64 size) const {
  return Write(name, QByteArray(static_cast<qsizetype>(size), 'x'));
}

QString TestFolder::WritePicture(const QString& name, QSize size, const char* format) const {
  QImage image(size, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 30));
  if (!image.save(Path(name), format)) qFatal("cannot write the picture %s", qPrintable(name));
  return Path(name);
}

QByteArray TestFolder::Read(const QString& name) const {
  QFile file(Path(name));
  // A missing file and an empty one read alike; Exists() tells them apart.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TestFolder::Exists(const QString& name) const { return QFile::exists(Path(name)); }

void TestFolder::MakeReadOnly(const QString& name) const {
  QFile::setPermissions(Path(name), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

QStringList TestFolder::Entries() const {
  return QDir(dir_.path())
      .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace vorsel::test_support
