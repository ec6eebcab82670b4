// A temporary folder for one test, with the few file operations the command
// tests need.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "codec/source_file.h"
#include "commands/current_file.h"

namespace vorsel::commands {

class TestFolder {
 public:
  QString path() const { return folder_.path(); }
  QString Path(const QString& name) const { return QDir(folder_.path()).filePath(name); }

  void Write(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
  }
  QByteArray Read(const QString& name) const {
    QFile file(Path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  bool Exists(const QString& name) const { return QFile::exists(Path(name)); }
  void MakeReadOnly(const QString& name) const {
    QFile::setPermissions(Path(name), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  }
  // Every entry, hidden ones too, so that a left-over temporary file shows.
  QStringList Entries() const {
    return QDir(folder_.path())
        .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

 private:
  QTemporaryDir folder_;
};

// A current file as the window holds it: open for reading, with its size.
class OpenedFile {
 public:
  explicit OpenedFile(const QString& path)
      : source_(std::make_unique<vorsel::codec::SourceFile>(QFile::encodeName(path).toStdString())),
        current_{true, source_.get(), static_cast<qint64>(source_->Length())} {}

  const CurrentFile& current() const { return current_; }
  vorsel::codec::SourceFile& source() { return *source_; }

 private:
  std::unique_ptr<vorsel::codec::SourceFile> source_;
  CurrentFile current_;
};

}  // namespace vorsel::commands
