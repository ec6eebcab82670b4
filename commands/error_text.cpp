/*
 * Turns the failure that ended a run into one Russian message. failureText rethrows the stored
 * exception to learn its type and hands a CodecError to errorText, which chooses a sentence frame
 * by the error's kind. The frame is filled with the quoted path and, except for a cancel, with the
 * words that reasonText picks for the reason. System error numbers end in systemReason, reached
 * both from reasonText and straight from failureText. Nothing here keeps state between calls.
 */
#include "commands/error_text.h"

#include <QDir>
#include <QLocale>

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

namespace vorsel::commands {
namespace {

using vorsel::codec::CodecError;
using vorsel::codec::ErrorKind;
using vorsel::codec::Operation;
using vorsel::codec::Reason;

struct SystemReasonText {
  int system_error;
  const char* text;
};

// Searched from the top, so the first entry with a matching number wins. The texts are decoded as
// UTF-8, so the compiler must emit these plain literals in UTF-8. Two numbers may share one text,
// as EMFILE and ENFILE do.
constexpr SystemReasonText kSystemReasons[] = {
    {ENOENT, "файл или папка не найдены"},
    {EACCES, "доступ запрещён"},
    {EPERM, "операция не разрешена"},
    {ENOSPC, "на диске нет места"},
    {EISDIR, "это папка"},
    {ENOTDIR, "часть пути не является папкой"},
    {EROFS, "диск доступен только для чтения"},
    {EIO, "ошибка ввода-вывода устройства"},
#ifdef EDQUOT  // not in the Windows C runtime
    {EDQUOT, "превышена дисковая квота"},
#endif
    {EFBIG, "файл слишком велик"},
    {ENAMETOOLONG, "слишком длинное имя файла"},
    {EMFILE, "открыто слишком много файлов"},
    {ENFILE, "открыто слишком много файлов"},
    {EBUSY, "файл занят"},
    {ETXTBSY, "файл занят"},
    {EEXIST, "файл уже существует"},
    // A thread or memory that the system refused.
    {EAGAIN, "ресурс временно недоступен"},
    {ENOMEM, "недостаточно памяти"},
};

QString systemReason(int system_error) {
  for (const SystemReasonText& reason : kSystemReasons) {
    if (reason.system_error == system_error) return QString::fromUtf8(reason.text);
  }
  // A number outside the table gets the C library's message, which need not be Russian and comes
  // in the local 8-bit encoding, not in UTF-8.
  return QString::fromLocal8Bit(std::strerror(system_error));
}

// Gives the start of an I/O message, to which ioText adds the path and the reason. There is no
// default label, so a compiler that checks enum switches can point out an operation without a
// text; such a value, like kNone, gets the general wording at the end.
QString operationText(Operation operation) {
  switch (operation) {
    case Operation::kNone:
      break;
    case Operation::kOpen:
      return QStringLiteral("Не могу открыть файл");
    case Operation::kCreate:
      return QStringLiteral("Не могу создать файл");
    case Operation::kRead:
      return QStringLiteral("Ошибка чтения файла");
    case Operation::kWrite:
      return QStringLiteral("Ошибка записи в файл");
    case Operation::kSeek:
      return QStringLiteral("Ошибка позиционирования в файле");
    case Operation::kStat:
      return QStringLiteral("Не могу узнать размер файла");
    case Operation::kRename:
      // Ends in a preposition because the path that ioText appends is read as the new name, not as
      // the file being renamed.
      return QStringLiteral("Не могу переименовать готовый файл в");
  }
  return QStringLiteral("Ошибка ввода-вывода с файлом");
}

// A count of bytes as a Russian reader writes it: "1 677 721 600".
QString byteCount(qint64 bytes) {
  // The locale is fixed rather than taken from the user's settings, so the digit grouping matches
  // the Russian sentence around it.
  return QLocale(QLocale::Russian, QLocale::Russia).toString(bytes);
}

// The Russian words for what a reason says, with its figures in place.
QString reasonText(const CodecError& error) {
  // What the two figures mean depends on the reason: a record and a position, a node, a byte
  // value, or byte counts. A new case has to use them in the order in which the error stores them.
  const qint64 first = error.first();
  const qint64 second = error.second();
  switch (error.reason()) {
    case Reason::kSystemError:
      return systemReason(error.system_error());
    case Reason::kNotRegularFile:
      return QStringLiteral("это не обычный файл, а устройство, канал или сокет");
    case Reason::kNotReplaceable:
      return QStringLiteral(
          "это устройство, канал или сокет; заменяются только обычные файлы и символические "
          "ссылки");
    case Reason::kAlreadyExists:
      return QStringLiteral("файл уже существует");
    case Reason::kStickyFolder:
      return QStringLiteral("в этой папке файл может заменить только его владелец");
    case Reason::kAppendOnlyFolder:
      return QStringLiteral(
          "в эту папку можно только добавлять: имя в ней нельзя ни заменить, ни удалить");
    case Reason::kUnchangeable:
      return QStringLiteral("файл или его папка неизменяемы");
    case Reason::kFolderNotFlushed:
      return QStringLiteral("файл записан, но папку не удалось сбросить на диск");
    case Reason::kNotAnArchive:
      return QStringLiteral("в начале файла нет подписи архива");
    case Reason::kEndsInHeader:
      return QStringLiteral("архив обрывается в заголовке");
    case Reason::kEndsInRecords:
      return QStringLiteral("архив обрывается в таблице узлов");
    case Reason::kTailBitCount:
      return QStringLiteral("заголовок указывает %1 значащих бит в последнем байте").arg(first);
    case Reason::kTooManyRecords:
      return QStringLiteral("записей узлов %1, а в таблицу помещается не больше %2")
          .arg(first)
          .arg(second);
    case Reason::kRecordPosition:
      // With first 5 and second 300 this reads "запись 5 указывает позицию 300 вне таблицы".
      return QStringLiteral("запись %1 указывает позицию %2 вне таблицы").arg(first).arg(second);
    case Reason::kRecordChild:
      return QStringLiteral("запись %1 указывает потомка %2 вне таблицы").arg(first).arg(second);
    case Reason::kNoRoot:
      return QStringLiteral("за таблицей узлов идут данные, но у дерева нет корня");
    case Reason::kMissingChild:
      return QStringLiteral("данные ведут к отсутствующему потомку узла %1").arg(first);
    case Reason::kRootOutside:
      return QStringLiteral("корень дерева лежит вне таблицы узлов");
    case Reason::kOneChild:
      return QStringLiteral("у узла %1 только один потомок").arg(first);
    case Reason::kReachedTwice:
      return QStringLiteral("к узлу %1 ведут два пути").arg(first);
    case Reason::kTwoLeaves:
      return QStringLiteral("у значения байта %1 два листа").arg(first);
    case Reason::kCancelled:
      return QStringLiteral("операция отменена");
    // This text and the ones after it say "он", "в нём" or "его" and lean on a sentence that has
    // already named the file, as the frames built by aboutFile do.
    case Reason::kChangedWhileCompressing:
      return QStringLiteral("при втором чтении в нём оказались другие байты");
    case Reason::kEndedEarly:
      // Both counts are already formatted strings and go in with a single arg() call, which fills
      // %1 and %2 together. With 1000 and 2500 the text is "он закончился на байте 1 000 из 2
      // 500".
      return QStringLiteral("он закончился на байте %1 из %2")
          .arg(byteCount(first), byteCount(second));
    case Reason::kGrewWhileRead:
      return QStringLiteral("он стал длиннее %1 байт, которые в нём были в начале")
          .arg(byteCount(first));
    case Reason::kCodesTooLong:
      return QStringLiteral("его коды длиннее %1 бит").arg(first);
  }
  return QString::fromStdString(error.what());
}

// The codec's names are the window's paths in UTF-8 (which Windows names
// take in full, and its ANSI code page does not), shown with the system's
// separators, as the rest of the window shows them.
QString quoted(const std::string& path) {
  return QLatin1Char('"') + QDir::toNativeSeparators(QString::fromStdString(path)) +
         QLatin1Char('"');
}

// With kCreate, the path /tmp/a.HUF and ENOSPC, on a system whose separator is "/", the result is:
// Не могу создать файл "/tmp/a.HUF": на диске нет места. Without a path the colon follows the
// operation directly.
QString ioText(const CodecError& error) {
  QString text = operationText(error.operation());
  if (!error.path().empty()) text += QLatin1Char(' ') + quoted(error.path());
  return text + QStringLiteral(": ") + reasonText(error) + QLatin1Char('.');
}

// "Файл "x" <what>", or "Файл <what>" for an error without a file name.
QString aboutFile(const std::string& path, const QString& what) {
  QString text = QStringLiteral("Файл ");
  if (!path.empty()) text += quoted(path) + QLatin1Char(' ');
  return text + what;
}

}  // namespace

// The reason texts carry no final full stop, so each frame adds its own punctuation after them. A
// cancel ignores both path and reason.
QString errorText(const CodecError& error) {
  switch (error.kind()) {
    case ErrorKind::kIo:
      return ioText(error);
    case ErrorKind::kBadArchive:
      return aboutFile(error.path(), QStringLiteral("повреждён или не является архивом: ") +
                                         reasonText(error) + QLatin1Char('.'));
    case ErrorKind::kCancelled:
      return QStringLiteral("Операция отменена.");
    case ErrorKind::kSourceChanged:
      return aboutFile(error.path(), QStringLiteral("изменился во время работы (") +
                                         reasonText(error) + QStringLiteral("); файл не записан."));
    case ErrorKind::kTooLarge:
      return aboutFile(error.path(), QStringLiteral("слишком велик: ") + reasonText(error) +
                                         QStringLiteral("; файл не записан."));
  }
  return QString::fromStdString(error.what());
}

// Needs a non-null `failure`, since rethrowing a null exception_ptr is undefined. `path` serves
// only errors that carry no file name of their own; a CodecError is described from its own path
// instead.
QString failureText(const std::exception_ptr& failure, const QString& path) {
  // Starts with a space and is empty without a path, so the messages below can join it to their
  // opening words unconditionally.
  const QString about = path.isEmpty() ? QString()
                                       : QStringLiteral(" при работе с файлом \"") +
                                             QDir::toNativeSeparators(path) + QLatin1Char('"');
  try {
    // Rethrowing is the way to get at the type inside an exception_ptr. The handlers are tried in
    // order, so bad_alloc and system_error must stay ahead of their base std::exception, or their
    // own texts would never be used.
    std::rethrow_exception(failure);
  } catch (const CodecError& error) {
    return errorText(error);
  } catch (const std::bad_alloc&) {
    return QStringLiteral("Недостаточно памяти") + about + QLatin1Char('.');
  } catch (const std::system_error& error) {
    // A thread or a lock the system refused: its errno has Russian words.
    const bool is_errno = error.code().category() == std::generic_category() ||
                          error.code().category() == std::system_category();
    // Codes of other categories have their own numbering, so their value must not be looked up
    // among the errno texts; what() is shown for them.
    return QStringLiteral("Системная ошибка") + about + QStringLiteral(": ") +
           (is_errno ? systemReason(error.code().value()) : QString::fromLocal8Bit(error.what())) +
           QLatin1Char('.');
  } catch (const std::exception& error) {
    return QStringLiteral("Непредвиденная ошибка") + about + QStringLiteral(": ") +
           QString::fromLocal8Bit(error.what()) + QLatin1Char('.');
  } catch (...) {
    // Reached by a thrown object not derived from std::exception, which offers no text to show.
    return QStringLiteral("Непредвиденная ошибка") + about + QLatin1Char('.');
  }
}

}  // namespace vorsel::commands
