// Small files for the window tests, written into a temporary folder.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

namespace vorsel::ui {

class TestFolder {
 public:
  TestFolder();
  QString Path(const QString& name) const;
  // Writes `bytes` to `name` and returns the full name.
  QString Write(const QString& name, const QByteArray& bytes) const;
  // A picture of `size` in the format its extension names (BMP or JPEG).
  QString WritePicture(const QString& name, QSize size, const char* format) const;
  // A file of `size` bytes.
  QString WriteSized(const QString& name, qint64 size) const;

 private:
  QTemporaryDir dir_;
};

}  // namespace vorsel::ui
