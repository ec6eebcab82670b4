/*
 * Builds the paths that a run may write to and the Russian texts that ask or tell the user about
 * them. Everything comes from the arguments alone, without a look at the disk.
 */
#include "commands/output_names.h"

#include <QDir>
#include <QFileInfo>

#include "commands/number_format.h"

namespace vorsel::commands {
namespace {

constexpr int kArchiveSuffixLength = 4;  // ".HUF", or any four characters

// cleanPath() resolves "." and ".." in the text only, without following links.
QString absolute(const QString& bare_name, const QString& current_directory) {
  return QDir::cleanPath(QDir(current_directory).absoluteFilePath(bare_name));
}

}  // namespace

QString archivePath(const QString& bare_name, const QString& current_directory) {
  return absolute(bare_name, current_directory) + QStringLiteral(".HUF");
}

// Cuts after the join, whatever the four characters are, so hasRestoredName() must have held:
// "abcd" in "/home/u" would leave only "/home/u/".
QString restoredPath(const QString& bare_name, const QString& current_directory) {
  return absolute(bare_name, current_directory).chopped(kArchiveSuffixLength);
}

bool hasRestoredName(const QString& bare_name) { return bare_name.size() > kArchiveSuffixLength; }

// "/d/a.txt" becomes "/d/HUF_a.txt".
QString fallbackPath(const QString& path) {
  const QFileInfo info(path);
  return QDir(info.path()).filePath(QStringLiteral("HUF_") + info.fileName());
}

QString fallbackQuestion(const QString& path, const QString& fallback) {
  return QStringLiteral("Не могу перезаписать файл \"") + path + QStringLiteral("\"\r") +
         QStringLiteral("Попробую переименовать его в \"") + fallback + QStringLiteral("\".");
}

QString replaceQuestion(const QString& path, qint64 size, const QDateTime& modified, Output output,
                        const QString& made_from, const QLocale& locale) {
  // Both phrases end with an opening quotation mark, which the last line closes after `made_from`.
  const QString what = output == Output::kArchive ? QStringLiteral("архивом файла \"")
                                                  : QStringLiteral("файлом, восстановленным из \"");
  return QStringLiteral("Файл \"") + path + QStringLiteral("\" уже есть: ") +
         locale.toString(size) + QLatin1Char(' ') + bytesWord(size) + QStringLiteral(", изменён ") +
         modified.toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral(".\r") +
         QStringLiteral("Заменить его ") + what + made_from + QStringLiteral("\"?");
}

QString keptNotice(const QString& path) {
  return QStringLiteral("Файл \"") + path +
         QStringLiteral("\" оставлен как был: ничего не записано.");
}

}  // namespace vorsel::commands
