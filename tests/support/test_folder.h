// A temporary folder for one test, with the few file operations the command
// and window tests need. It is removed with everything in it at the end.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vorsel::test_support {

class TestFolder {
 public:
  TestFolder() = default;
  // Windows deletes no read-only file: those made read-only are made
  // writable again, so that the folder goes on every system.
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  QString path() const { return dir_.path(); }
  QString Path(const QString& name) const;
  // Path(name) as the window's texts show it: with '\\' on Windows.
  QString ShownPath(const QString& name) const;

  // Writes `bytes` to `name` and returns the full name.
  QString Write(const QString& name, const QByteArray& bytes) const;
  // A file of `size` bytes.
  QString WriteSized(const QString& name, qint64 size) const;
  // A one-colour picture of `size` in `format` ("BMP" or "JPEG").
  QString WritePicture(const QString& name, QSize size, const char* format) const;

  // Empty when `name` cannot be read.
  QByteArray Read(const QString& name) const;
  bool Exists(const QString& name) const;
  void MakeReadOnly(const QString& name) const;
  // Every entry, hidden ones too, so that a left-over temporary file shows.
  QStringList Entries() const;

 private:
  QTemporaryDir dir_;
};

}  // namespace vorsel::test_support
