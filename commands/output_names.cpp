#include "commands/output_names.h"

#include <QDir>
#include <QFileInfo>

namespace vorsel::commands {
namespace {

constexpr int kArchiveSuffixLength = 4;  // ".HUF", or any four characters

QString Absolute(const QString& bare_name, const QString& current_directory) {
  return QDir::cleanPath(QDir(current_directory).absoluteFilePath(bare_name));
}

}  // namespace

QString ArchivePath(const QString& bare_name, const QString& current_directory) {
  return Absolute(bare_name, current_directory) + QStringLiteral(".HUF");
}

QString RestoredPath(const QString& bare_name, const QString& current_directory) {
  return Absolute(bare_name, current_directory).chopped(kArchiveSuffixLength);
}

bool HasRestoredName(const QString& bare_name) { return bare_name.size() > kArchiveSuffixLength; }

QString FallbackPath(const QString& path) {
  const QFileInfo info(path);
  return QDir(info.path()).filePath(QStringLiteral("HUF_") + info.fileName());
}

QString FallbackQuestion(const QString& path, const QString& fallback) {
  return QStringLiteral("Не могу перезаписать файл \"") + path + QStringLiteral("\"\r") +
         QStringLiteral("Попробую переименовать его в \"") + fallback + QStringLiteral("\".");
}

}  // namespace vorsel::commands
