/*
 * Checks the Russian sentence that errorText makes of a CodecError. The errors are built by hand,
 * so no file named here has to exist. They come in two forms: a failed operation with its errno
 * value, and a Reason with an optional path and up to two numbers. A table compares whole
 * sentences for both forms, and single tests cover a Cyrillic path, an errno value without a
 * Russian wording, and the full range of reasons.
 */
#include "commands/error_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

namespace vorsel::commands {
namespace {

using vorsel::codec::CodecError;
using vorsel::codec::Operation;
using vorsel::codec::Reason;

// The text is UTF-8 and written with '/' in its paths; the test converts the separators before
// comparing.
struct ErrorCase {
  const char* name;
  CodecError error;
  const char* text;
};

class ErrorTextTest : public testing::TestWithParam<ErrorCase> {};

// The names with the system's separators: '\\' on Windows.
TEST_P(ErrorTextTest, NamesTheFileAndTheReasonInRussian) {
  // The conversion runs over the whole sentence, not just the path, so a '/' in the wording itself
  // would be changed on Windows too. Both sides are compared as std::string, which GoogleTest
  // prints as readable text.
  EXPECT_EQ(errorText(GetParam().error).toStdString(),
            QDir::toNativeSeparators(QString::fromUtf8(GetParam().text)).toStdString());
}

// A name with Cyrillic letters and spaces reads whole on every system,
// whatever its code page.
TEST(ErrorTextNameTest, ShowsACyrillicNameWhole) {
  const QString path = QStringLiteral("/папка/Отчёт за май.txt");
  // toStdString encodes the path as UTF-8, so errorText has to decode it as UTF-8 too; going
  // through the local code page would garble the letters wherever that page is a different one.
  EXPECT_EQ(errorText(CodecError(Operation::kOpen, path.toStdString(), ENOENT)),
            QStringLiteral("Не могу открыть файл \"") + QDir::toNativeSeparators(path) +
                QStringLiteral("\": файл или папка не найдены."));
}

// With an operation, the sentence opens with what failed and ends with the cause taken from errno.
// With a reason, the numbers go into the sentence in the order given: 906 and 1000 become byte 906
// of 1000. Byte counts are grouped from four digits on, but the record position 43756 is not.
// Without a path the quoted name drops out, and a cancelled run names no file at all.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorTextTest,
    testing::Values(
        ErrorCase{"DiskFull", CodecError(Operation::kWrite, "/d/a.HUF", ENOSPC),
                  "Ошибка записи в файл \"/d/a.HUF\": на диске нет места."},
        ErrorCase{"Missing", CodecError(Operation::kOpen, "/d/a", ENOENT),
                  "Не могу открыть файл \"/d/a\": файл или папка не найдены."},
        ErrorCase{"ReadOnlyDisk", CodecError(Operation::kCreate, "/d/a", EROFS),
                  "Не могу создать файл \"/d/a\": диск доступен только для чтения."},
        ErrorCase{"RenameRefused", CodecError(Operation::kRename, "/d/a", EPERM),
                  "Не могу переименовать готовый файл в \"/d/a\": операция не разрешена."},
        ErrorCase{"NotRegular", CodecError(Reason::kNotRegularFile, "/dev/zero"),
                  "Не могу открыть файл \"/dev/zero\": это не обычный файл, а устройство, канал "
                  "или сокет."},
        ErrorCase{"Device", CodecError(Reason::kNotReplaceable, "/d/fifo"),
                  "Не могу создать файл \"/d/fifo\": это устройство, канал или сокет; заменяются "
                  "только обычные файлы и символические ссылки."},
        ErrorCase{"TakenDuringTheRun", CodecError(Reason::kAlreadyExists, "/d/a"),
                  "Не могу создать файл \"/d/a\": файл уже существует."},
        ErrorCase{"StickyFolder", CodecError(Reason::kStickyFolder, "/tmp/a"),
                  "Не могу создать файл \"/tmp/a\": в этой папке файл может заменить только его "
                  "владелец."},
        ErrorCase{"AppendOnlyFolder", CodecError(Reason::kAppendOnlyFolder, "/d/a.HUF"),
                  "Не могу создать файл \"/d/a.HUF\": в эту папку можно только добавлять: имя в "
                  "ней нельзя ни заменить, ни удалить."},
        ErrorCase{"FolderNotFlushed", CodecError(Reason::kFolderNotFlushed, "/d/a.HUF"),
                  "Ошибка записи в файл \"/d/a.HUF\": файл записан, но папку не удалось сбросить "
                  "на диск."},
        ErrorCase{"Damaged", CodecError(Reason::kRecordPosition, "/d/a.HUF", 0, 43756),
                  "Файл \"/d/a.HUF\" повреждён или не является архивом: запись 0 указывает "
                  "позицию 43756 вне таблицы."},
        ErrorCase{"DamagedWithoutName", CodecError(Reason::kEndsInHeader),
                  "Файл повреждён или не является архивом: архив обрывается в заголовке."},
        ErrorCase{"Cancelled", CodecError(Reason::kCancelled), "Операция отменена."},
        ErrorCase{"EndedEarly", CodecError(Reason::kEndedEarly, "/d/a.HUF", 906, 1000),
                  "Файл \"/d/a.HUF\" изменился во время работы (он закончился на байте 906 из "
                  "1\u00A0000); файл не записан."},
        ErrorCase{"Grew", CodecError(Reason::kGrewWhileRead, "/d/a", 81),
                  "Файл \"/d/a\" изменился во время работы (он стал длиннее 81 байт, которые в "
                  "нём были в начале); файл не записан."},
        // Large counts in groups of three digits, a no-break space between.
        ErrorCase{
            "GrewLarge", CodecError(Reason::kGrewWhileRead, "/d/a", 1677721600),
            "Файл \"/d/a\" изменился во время работы (он стал длиннее 1\u00A0677\u00A0721\u00A0600 "
            "байт, которые в нём были в начале); файл не записан."},
        ErrorCase{"EndedEarlyLarge", CodecError(Reason::kEndedEarly, "/d/a.HUF", 906, 2147483647),
                  "Файл \"/d/a.HUF\" изменился во время работы (он закончился на байте 906 из "
                  "2\u00A0147\u00A0483\u00A0647); файл не записан."},
        ErrorCase{"TooLarge", CodecError(Reason::kCodesTooLong, "/d/a", 64),
                  "Файл \"/d/a\" слишком велик: его коды длиннее 64 бит; файл не записан."}),
    [](const auto& info) { return std::string(info.param.name); });

// ELOOP stands for the errno values that have no Russian wording. Its text differs between
// systems, so the expected sentence is built from strerror at run time, decoded from the local
// encoding in which strerror returns it. It is added after the separators are converted and so
// stays as the system gives it, followed by the closing full stop.
TEST(ErrorTextReasonTest, FallsBackToTheSystemTextForRareReasons) {
  const CodecError error(Operation::kRead, "/d/a", ELOOP);
  EXPECT_EQ(errorText(error),
            QDir::toNativeSeparators(QStringLiteral("Ошибка чтения файла \"/d/a\": ")) +
                QString::fromLocal8Bit(std::strerror(ELOOP)) + QLatin1Char('.'));
}

// Walks the enum by number, so kNotRegularFile and kCodesTooLong must stay its first and last
// values, with no gaps between them; a reason added after the last is covered only once the bound
// is moved.
TEST(ErrorTextReasonTest, EveryReasonIsSaidInRussian) {
  // A Latin letter gives away a reason that has no Russian wording and shows some other text
  // instead.
  const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
  for (int r = static_cast<int>(Reason::kNotRegularFile);
       r <= static_cast<int>(Reason::kCodesTooLong); ++r) {
    // The path is Cyrillic because a Latin one would itself match the pattern. The numbers 1 and 2
    // are passed for every reason, including those whose sentence uses none.
    const QString text = errorText(CodecError(static_cast<Reason>(r), "/ш/файл", 1, 2));
    EXPECT_FALSE(text.contains(latin)) << r << ": " << text.toStdString();
    // Needed besides the check above, which an empty text would pass.
    EXPECT_FALSE(text.isEmpty()) << r;
  }
}

}  // namespace
}  // namespace vorsel::commands
