#include "commands/error_text.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace vorsel::commands {
namespace {

using vorsel::codec::CodecError;
using vorsel::codec::ErrorKind;

struct ReasonText {
  int system_error;
  const char* text;
};

constexpr ReasonText kReasons[] = {
    {ENOENT, "файл или папка не найдены"},
    {EACCES, "доступ запрещён"},
    {EPERM, "операция не разрешена"},
    {ENOSPC, "на диске нет места"},
    {EISDIR, "это папка"},
    {ENOTDIR, "часть пути не является папкой"},
    {EROFS, "диск доступен только для чтения"},
    {EIO, "ошибка ввода-вывода устройства"},
    {EDQUOT, "превышена дисковая квота"},
    {EFBIG, "файл слишком велик"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
    {EMFILE, "открыто слишком много файлов"},
    {ENFILE, "открыто слишком много файлов"},
    {EBUSY, "файл занят"},
    {ETXTBSY, "файл занят"},
};

// The codec's English names of the failed operations, in Russian.
struct OperationText {
  std::string_view detail;
  const char* text;
};

constexpr OperationText kOperations[] = {
    {"cannot open", "Не могу открыть файл"},
    {"cannot create", "Не могу создать файл"},
    {"read error", "Ошибка чтения файла"},
    {"write error", "Ошибка записи в файл"},
    {"cannot seek", "Ошибка позиционирования в файле"},
    {"cannot query the length", "Не могу узнать размер файла"},
};

QString Reason(int system_error) {
  for (const ReasonText& reason : kReasons) {
    if (reason.system_error == system_error) return QString::fromUtf8(reason.text);
  }
  return QString::fromLocal8Bit(std::strerror(system_error));
}

QString Operation(const std::string& detail) {
  for (const OperationText& operation : kOperations) {
    if (operation.detail == detail) return QString::fromUtf8(operation.text);
  }
  return QStringLiteral("Ошибка ввода-вывода с файлом");
}

QString Quoted(const std::string& path) {
  return QLatin1Char('"') + QFile::decodeName(QByteArray::fromStdString(path)) + QLatin1Char('"');
}

QString IoText(const CodecError& error) {
  QString text = Operation(error.detail());
  if (!error.path().empty()) text += QLatin1Char(' ') + Quoted(error.path());
  if (error.system_error() != 0) text += QStringLiteral(": ") + Reason(error.system_error());
  return text + QLatin1Char('.');
}

// "Файл "x" <what>", or "Файл <what>" for an error without a file name.
QString AboutFile(const std::string& path, const QString& what) {
  QString text = QStringLiteral("Файл ");
  if (!path.empty()) text += Quoted(path) + QLatin1Char(' ');
  return text + what;
}

}  // namespace

QString ErrorText(const CodecError& error) {
  switch (error.kind()) {
    case ErrorKind::kIo:
      return IoText(error);
    case ErrorKind::kBadArchive:
      return AboutFile(error.path(), QStringLiteral("повреждён или не является архивом: ") +
                                         QString::fromStdString(error.detail()) + QLatin1Char('.'));
    case ErrorKind::kCancelled:
      return QStringLiteral("Операция отменена.");
    case ErrorKind::kSourceChanged:
      return AboutFile(error.path(), QStringLiteral("изменился во время работы; файл не записан."));
    case ErrorKind::kTooLarge:
      return AboutFile(error.path(),
                       QStringLiteral("слишком велик: его коды длиннее 64 бит; файл не записан."));
  }
  return QString::fromStdString(error.what());
}

}  // namespace vorsel::commands
