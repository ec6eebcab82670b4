#include "commands/error_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace vorsel::commands {
namespace {

using vorsel::codec::CodecError;
using vorsel::codec::ErrorKind;

struct ErrorCase {
  const char* name;
  CodecError error;
  const char* text;
};

class ErrorTextTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTextTest, NamesTheFileAndTheReasonInRussian) {
  EXPECT_EQ(ErrorText(GetParam().error).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ErrorTextTest,
    testing::Values(
        ErrorCase{"DiskFull", CodecError(ErrorKind::kIo, "/d/a.HUF", "write error", ENOSPC),
                  "Ошибка записи в файл \"/d/a.HUF\": на диске нет места."},
        ErrorCase{"Missing", CodecError(ErrorKind::kIo, "/d/a", "cannot open", ENOENT),
                  "Не могу открыть файл \"/d/a\": файл или папка не найдены."},
        ErrorCase{"ReadOnlyDisk", CodecError(ErrorKind::kIo, "/d/a", "cannot create", EROFS),
                  "Не могу создать файл \"/d/a\": диск доступен только для чтения."},
        ErrorCase{"UnknownOperation", CodecError(ErrorKind::kIo, "/d/a", "sync", EIO),
                  "Ошибка ввода-вывода с файлом \"/d/a\": ошибка ввода-вывода устройства."},
        ErrorCase{"Damaged",
                  CodecError(ErrorKind::kBadArchive, "/d/a.HUF", "record 3 names position 600"),
                  "Файл \"/d/a.HUF\" повреждён или не является архивом: record 3 names "
                  "position 600."},
        ErrorCase{"DamagedWithoutName", CodecError(ErrorKind::kBadArchive, "", "cut short"),
                  "Файл повреждён или не является архивом: cut short."},
        ErrorCase{"Cancelled", CodecError(ErrorKind::kCancelled, "", "cancelled"),
                  "Операция отменена."},
        ErrorCase{"SourceChanged", CodecError(ErrorKind::kSourceChanged, "/d/a", "changed"),
                  "Файл \"/d/a\" изменился во время работы; файл не записан."},
        ErrorCase{"TooLarge", CodecError(ErrorKind::kTooLarge, "/d/a", "code too long"),
                  "Файл \"/d/a\" слишком велик: его коды длиннее 64 бит; файл не записан."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorTextReasonTest, FallsBackToTheSystemTextForRareReasons) {
  const CodecError error(ErrorKind::kIo, "/d/a", "read error", ELOOP);
  EXPECT_EQ(ErrorText(error), QStringLiteral("Ошибка чтения файла \"/d/a\": ") +
                                  QString::fromLocal8Bit(std::strerror(ELOOP)) + QLatin1Char('.'));
}

}  // namespace
}  // namespace vorsel::commands
