// The names of the outputs and the ratio of panel 4.
#include <gtest/gtest.h>

#include "commands/output_names.h"
#include "commands/ratio_text.h"

namespace vorsel::commands {
namespace {

// The slash between folder and name is added once: the root folder "/" gives "/photo.bmp.HUF",
// with no doubled slash.
TEST(OutputNamesTest, ResolvesThePanelNameAgainstTheCurrentFolder) {
  EXPECT_EQ(archivePath("photo.bmp", "/data"), "/data/photo.bmp.HUF");
  EXPECT_EQ(archivePath("photo.bmp", "/"), "/photo.bmp.HUF");
  EXPECT_EQ(restoredPath("report.doc.HUF", "/data"), "/data/report.doc");
  // Whatever the extension: the last four characters go.
  EXPECT_EQ(restoredPath("data.bin", "/data"), "/data/data");
}

// The prefix goes in after the last slash, whatever the extension, so "/x" in the root folder
// becomes "/HUF_x".
TEST(OutputNamesTest, FallbackPutsHufBeforeTheFileNameInTheSameFolder) {
  EXPECT_EQ(fallbackPath("/data/photo.bmp.HUF"), "/data/HUF_photo.bmp.HUF");
  EXPECT_EQ(fallbackPath("/data/report.doc"), "/data/HUF_report.doc");
  EXPECT_EQ(fallbackPath("/x"), "/HUF_x");
}

// Dropping four characters from ".HUF" would leave an empty name, so five characters, as in
// "a.HUF", is the shortest that passes.
TEST(OutputNamesTest, NamesOfFourCharactersOrFewerHaveNoRestoredName) {
  EXPECT_FALSE(hasRestoredName("a.HU"));
  EXPECT_FALSE(hasRestoredName(".HUF"));
  EXPECT_TRUE(hasRestoredName("a.HUF"));
}

struct BytesWordCase {
  qint64 size;
  const char* text;
};

class ReplaceQuestionTextTest : public testing::TestWithParam<BytesWordCase> {};

TEST_P(ReplaceQuestionTextTest, GivesTheSizeWithItsRussianWord) {
  // The check ends at ", изменён ", so the null date has no effect on it. The C locale groups no
  // digits, which keeps 1004 in one piece.
  const QString question =
      replaceQuestion("/d/a", GetParam().size, QDateTime(), Output::kArchive, "a", QLocale::c());
  EXPECT_TRUE(question.contains(QStringLiteral("\" уже есть: ") + GetParam().text + ", изменён "))
      << question.toStdString();
}

// The last digit picks the word, 2 to 4 taking "байта", but endings 11 to 14 take "байт": hence 22
// against 12 and 112.
INSTANTIATE_TEST_SUITE_P(Sizes, ReplaceQuestionTextTest,
                         testing::Values(BytesWordCase{0, "0 байт"}, BytesWordCase{1, "1 байт"},
                                         BytesWordCase{2, "2 байта"}, BytesWordCase{4, "4 байта"},
                                         BytesWordCase{5, "5 байт"}, BytesWordCase{12, "12 байт"},
                                         BytesWordCase{14, "14 байт"}, BytesWordCase{21, "21 байт"},
                                         BytesWordCase{22, "22 байта"},
                                         BytesWordCase{112, "112 байт"},
                                         BytesWordCase{1004, "1004 байта"}));

struct RatioCase {
  qint64 archive_size;
  qint64 source_size;
  const char* text;
};

class RatioTextTest : public testing::TestWithParam<RatioCase> {};

TEST_P(RatioTextTest, RoundsHalvesToEven) {
  EXPECT_EQ(ratioText(GetParam().archive_size, GetParam().source_size).toStdString(),
            GetParam().text);
}

// 1 of 8 is 12.5 and goes down to 12, while 27 of 200 is 13.5 and goes up to 14, both to the even
// neighbour. 180 of 1069 is 16.8 and rounds plainly to 17. An empty source has no ratio and gives
// a dash.
INSTANTIATE_TEST_SUITE_P(Sizes, RatioTextTest,
                         testing::Values(RatioCase{81, 11, "736"}, RatioCase{163, 1060, "15"},
                                         RatioCase{180, 1069, "17"}, RatioCase{1, 8, "12"},
                                         RatioCase{27, 200, "14"}, RatioCase{3, 3, "100"},
                                         RatioCase{6, 0, "-"}));

}  // namespace
}  // namespace vorsel::commands
