/*
 * Builds the Russian messages and notes about files and pictures, keeping no state between calls;
 * file names pass through QDir::toNativeSeparators, so Windows shows them with backslashes.
 */
#include "ui/state/file_messages.h"

#include <QChar>
#include <QDir>

namespace vorsel::ui {

QString readOnlyMessage(const QString& name) {
  const QChar quote = u'"';
  // Character 13 parts the message into two lines only once displayText() in the dialogs has
  // turned it into a line feed.
  return QStringLiteral("Файл ") + quote + QDir::toNativeSeparators(name) + quote +
         QStringLiteral(" имеет атрибут ") + quote + QStringLiteral("Только чтение") + quote +
         u'.' + QChar(13) + QStringLiteral("Попробуйте поменять атрибут.");
}

QString tooSmallMessage() { return QStringLiteral("Файл слишком мал для сжатия!"); }

QString unreadableMessage(const QString& name) {
  return QStringLiteral("Файл \"") + QDir::toNativeSeparators(name) +
         QStringLiteral("\" не удаётся прочитать: доступ запрещён.");
}

QString missingFileMessage(const QString& name) {
  return QStringLiteral("Файл \"") + QDir::toNativeSeparators(name) +
         QStringLiteral("\" не существует.");
}

QString incompletePictureNote() {
  return QStringLiteral("Картинка показана не полностью: файл обрывается раньше неё.");
}

// The closing full stop is added here, so the reason must come without one; pictureLoadMessage()
// appends its reader's text unchanged.
QString damagedPictureNote(const QString& reason) {
  return QStringLiteral("Картинка повреждена: ") + reason + u'.';
}

QString ignoredProfileNote() {
  return QStringLiteral(
      "Цветовой профиль картинки не удалось прочитать: цвета показаны как записаны.");
}

QString pictureLoadMessage(const QString& reader_error) {
  return QStringLiteral("Не удалось показать картинку: ") + reader_error;
}

}  // namespace vorsel::ui
