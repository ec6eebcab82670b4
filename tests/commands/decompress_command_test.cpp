/*
 * Runs the decompress command on real files in temporary folders and checks the restored bytes,
 * the scripted window's log and what the folders hold afterwards. Good archives come from the
 * compress command through OpenArchiveOf, which clears the log, so that the entries checked belong
 * to decompression alone. The output goes to feedback.current_directory; tests that read the
 * restored file first point it at a second folder, where the source does not already lie under the
 * same name. Refused and damaged inputs are written byte by byte instead.
 */
#include <string>

#include "commands/number_format.h"
#include "commands_fixture.h"

namespace vorsel::commands {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The name becomes the end of the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
struct RestoreCase {
  const char* name;
  QByteArray source;
};

// CommandsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DecompressRoadTest : public CommandsTest, public testing::WithParamInterface<RestoreCase> {};
using DecompressCommandTest = CommandsTest;

TEST_P(DecompressRoadTest, RestoresTheSourceIntoTheCurrentFolder) {
  const QByteArray& source = GetParam().source;
  CurrentFile& archive = OpenArchiveOf("data.bin", source);
  test_support::TestFolder restored;
  feedback.current_directory = restored.path();

  commands.decompress(archive);

  EXPECT_THAT(feedback.Entries("report: "), IsEmpty());
  EXPECT_EQ(restored.Read("data.bin"), source);
  // The panel gives the size of the restored data, not of the archive.
  EXPECT_EQ(feedback.PanelText(Panel::kResultSize),
            QStringLiteral("Исходник: ") + kbText(source.size(), QLocale(QLocale::Russian)) +
                QStringLiteral(" kB"));
}

// The sources include the extremes of the code tree: no value at all, a single value, two equally
// frequent ones and all 256 once each. Scrambled adds 3 << 20 = 3145728 bytes, for a long run.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, DecompressRoadTest,
                         testing::Values(RestoreCase{"abracadabra", "abracadabra"},
                                         RestoreCase{"TwoValues",
                                                     Repeated(530, 'a') + Repeated(530, 'b')},
                                         RestoreCase{"OneValue", Repeated(1000, 'x')},
                                         RestoreCase{"EveryByteOnce", EveryByteOnce()},
                                         RestoreCase{"Scrambled", Scrambled(3 << 20)},
                                         RestoreCase{"Empty", QByteArray()}),
                         [](const auto& info) { return std::string(info.param.name); });

// ElementsAre compares the whole log, so an added, missing or moved step fails here. The size
// panel cuts rather than rounds: 11 bytes / 1024 = 0.0107, shown as 0,010.
TEST_F(DecompressCommandTest, TakesItsStepsInOrder) {
  CurrentFile& archive = OpenArchiveOf("abracadabra.txt", "abracadabra");
  test_support::TestFolder restored;
  feedback.current_directory = restored.path();

  commands.decompress(archive);

  EXPECT_THAT(
      feedback.log,
      ElementsAre("run started", "gauge shown", "label: Запись восстановленных данных в файл.",
                  "gauge max 81", "work", "work", "panel 2: Исходник: 0,010 kB",
                  "label: ", "panel 3: Время декомпрессии: 0 сек.", "gauge hidden", "run ended"));
}

TEST_F(DecompressCommandTest, FlashesWhenInactiveAndLeavesTheStatusBarAlone) {
  CurrentFile& archive = OpenArchiveOf("abracadabra.txt", "abracadabra");
  // Set only after the archive is made, so the compress run before it goes through an active,
  // ordinary window.
  feedback.application_active = false;
  feedback.full_screen = true;

  commands.decompress(archive);

  EXPECT_THAT(feedback.Entries("status bar"), IsEmpty());
  EXPECT_EQ(feedback.Entries("flash").size(), 1u);
}

// The first three bytes are judged by their sum, not their order: "HUF" is 72 + 85 + 70 = 227, and
// "FUH" adds up to the same.
TEST_F(DecompressCommandTest, TestsOnlyTheSumOfTheSignature) {
  OpenArchiveOf("abracadabra.txt", "abracadabra");
  QByteArray reversed = folder.Read("abracadabra.txt.HUF");
  // Three bytes replace three, so the rest of the archive keeps its place.
  reversed.replace(0, 3, "FUH");
  folder.Write("reversed.HUF", reversed);
  test_support::TestFolder restored;
  feedback.current_directory = restored.path();

  commands.decompress(Open("reversed.HUF"));

  EXPECT_EQ(restored.Read("reversed"), "abracadabra");
}

TEST_F(DecompressCommandTest, WithoutAFileOnlySaysSo) {
  CurrentFile none;
  commands.decompress(none);

  EXPECT_THAT(feedback.log, ElementsAre("error: Откройте файл для декодирования."));
}

TEST_F(DecompressCommandTest, ReportsADamagedArchiveAndWritesNothing) {
  // The signature passes, but the one node record announced is missing.
  folder.Write("cut.bin.HUF", QByteArray("HUF\0\0\1", 6));
  // No second folder is set here, so the output would land in this one; the list is taken after
  // the input is written and must not change.
  const QStringList before = folder.Entries();

  commands.decompress(Open("cut.bin.HUF"));

  const std::vector<std::string> reports = feedback.Entries("report: ");
  ASSERT_EQ(reports.size(), 1u);
  // Only the start is compared; the reason that follows the colon is left open.
  EXPECT_THAT(reports[0], testing::StartsWith("report: Файл \"" +
                                              folder.ShownPath("cut.bin.HUF").toStdString() +
                                              "\" повреждён или не является архивом: "));
  EXPECT_EQ(folder.Entries(), before);
  // A run that fails has to end like one that succeeds.
  EXPECT_FALSE(commands.running());
}

// The two names are separate because a file name's dot is not allowed in a test name.
struct NotAnArchiveCase {
  const char* test_name;
  const char* file_name;
  QByteArray bytes;
};

class NotAnArchiveTest : public CommandsTest,
                         public testing::WithParamInterface<NotAnArchiveCase> {};

TEST_P(NotAnArchiveTest, IsRefusedBeforeAnythingIsWritten) {
  folder.Write(GetParam().file_name, GetParam().bytes);
  const QStringList before = folder.Entries();

  commands.decompress(Open(GetParam().file_name));

  // The whole log is this one error: the refusal comes before "run started", unlike the damaged
  // archive above, which is reported from within a run.
  EXPECT_THAT(feedback.log, ElementsAre("error: Откройте файл - архив.(*.HUF)"));
  EXPECT_EQ(folder.Entries(), before);
}

// The lengths are given because a literal with zero bytes would otherwise end at the first one.
// The picture's first three bytes add up to 66 + 77 + 54 = 197, not 227; "HUF\0\0" is one byte
// short of the six-byte header; "a.HU" has a full header and fails by its name alone.
INSTANTIATE_TEST_SUITE_P(
    Files, NotAnArchiveTest,
    testing::Values(NotAnArchiveCase{"Picture", "photo.bmp", QByteArray("BM\x36\0\0\0", 6)},
                    NotAnArchiveCase{"Empty", "empty.HUF", QByteArray()},
                    NotAnArchiveCase{"ShorterThanTheHeader", "short.HUF", QByteArray("HUF\0\0", 5)},
                    // The restored name would cut into the folder's path.
                    NotAnArchiveCase{"FourCharacterName", "a.HU", QByteArray("HUF\0\0\0", 6)}),
    [](const auto& info) { return std::string(info.param.test_name); });

}  // namespace
}  // namespace vorsel::commands
