/*
 * Runs the compress command against a scripted window and checks the archive on disk, the panels
 * and the log of window calls. A test writes a source, queues the answer to the growth question if
 * one is expected, opens the file and compresses it. The fixture's folder serves as both source
 * and output folder unless a test redirects the output. The log records calls in order, which lets
 * tests check the sequence of steps as well as their results.
 */
#include <string>
#include <vector>

#include "commands_fixture.h"

namespace vorsel::commands {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The whole log entry as the scripted window records it, prefix included, so it can be compared
// with a log line directly.
const std::string kGrowthQuestion = "yes/no: Архив превысит размер исходного файла.\rПродолжать?";

// One source with the expected question, archive size and panel texts. The panels differ in
// rounding: the size is cut (180 / 1024 = 0.1757... shows as 0,175), while the ratio of archive to
// source is rounded (180 / 1069 = 16.8 % shows as 17 %).
struct CompressCase {
  const char* name;
  QByteArray source;
  bool asks;  // the estimate exceeds the source
  qint64 archive_size;
  const char* size_panel;
  const char* ratio_panel;
};

// Takes the parameter through WithParamInterface because CommandsTest already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class CompressRoadTest : public CommandsTest, public testing::WithParamInterface<CompressCase> {};
using CompressCommandTest = CommandsTest;

TEST_P(CompressRoadTest, AsksOnlyWhenTheEstimateExceedsTheSourceAndShowsTheArchive) {
  const CompressCase& example = GetParam();
  folder.Write("source.bin", example.source);
  if (example.asks) feedback.answers = {true};

  commands.compress(Open("source.bin"));

  // Counts the questions in both directions: a missing one fails the growing cases, a needless one
  // the others.
  EXPECT_EQ(feedback.Entries("yes/no: ").size(), example.asks ? 1u : 0u);
  EXPECT_EQ(folder.Read("source.bin.HUF").size(), example.archive_size);
  EXPECT_EQ(feedback.PanelText(Panel::kResultSize).toStdString(), example.size_panel);
  EXPECT_EQ(feedback.PanelText(Panel::kRatio).toStdString(), example.ratio_panel);
  EXPECT_THAT(feedback.Entries("report: "), IsEmpty());
}

// The estimate is the code bits / 8, plus 8 for each different byte value, plus 911. It decides
// the question but is not the archive size: TwoValues gives 132.5 + 16 + 911 = 1059.5, yet its
// archive takes 163 bytes.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, CompressRoadTest,
                         testing::Values(
                             // Estimate 23 / 8 + 40 + 911 = 953.875.
                             CompressCase{"abracadabra", "abracadabra", true, 81, "Архив: 0,079 kB",
                                          "Степень сжатия: 736 %"},
                             // Estimate 1059.5 for 1060 bytes.
                             CompressCase{"TwoValues", Repeated(530, 'a') + Repeated(530, 'b'),
                                          false, 163, "Архив: 0,159 kB", "Степень сжатия: 15 %"},
                             // Estimate 1069 for 1069 bytes: equal is no growth.
                             CompressCase{"EstimateEqualsSize", Repeated(1066, 'a') + "bbc", false,
                                          180, "Архив: 0,175 kB", "Степень сжатия: 17 %"},
                             // Estimate 3215 for 256 bytes.
                             CompressCase{"EveryByteOnce", EveryByteOnce(), true, 6 + 511 * 8 + 256,
                                          "Архив: 4,248 kB", "Степень сжатия: 1699 %"},
                             // Estimate 911; the ratio has no divisor.
                             CompressCase{"Empty", QByteArray(), true, 6, "Архив: 0,005 kB",
                                          "Степень сжатия: - %"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompressCommandTest, TakesItsStepsInOrder) {
  folder.Write("abracadabra.txt", "abracadabra");
  feedback.answers = {true};

  commands.compress(Open("abracadabra.txt"));

  // The gauge runs to 11, the source length in bytes. The question comes after the tree step and
  // before the writing label, so a refusal can still prevent the output.
  EXPECT_THAT(
      feedback.log,
      ElementsAre("run started", "status bar shown", "label: Построение двоичного дерева Хаффмана.",
                  "gauge max 11", "gauge shown", "work", kGrowthQuestion,
                  "label: Запись сжатых данных в файл.", "work", "gauge hidden", "work",
                  "panel 2: Архив: 0,079 kB", "panel 4: Степень сжатия: 736 %", "gauge hidden",
                  "label: ", "panel 3: Время архивации: 0 сек.", "run ended"));
  EXPECT_EQ(folder.Read("abracadabra.txt"), "abracadabra");
}

// The run stops at the question: the writing label never appears and the size and ratio panels
// stay empty, yet the time is shown and the gauge is put away.
TEST_F(CompressCommandTest, RefusedGrowthWritesNothingButShowsTheTime) {
  folder.Write("abracadabra.txt", "abracadabra");
  feedback.answers = {false};

  commands.compress(Open("abracadabra.txt"));

  EXPECT_FALSE(folder.Exists("abracadabra.txt.HUF"));
  EXPECT_EQ(feedback.Entries("label: Запись").size(), 0u);
  EXPECT_EQ(feedback.PanelText(Panel::kResultSize), QString());
  EXPECT_EQ(feedback.PanelText(Panel::kRatio), QString());
  EXPECT_EQ(feedback.PanelText(Panel::kTime), "Время архивации: 0 сек.");
  EXPECT_FALSE(feedback.gauge_visible);
}

// The size taken at the open is stale once the file has changed: the
// question and the ratio follow the bytes the run counted.
TEST_F(CompressCommandTest, QuestionAndRatioFollowTheBytesCounted) {
  // Opened at 100000 bytes, then cut to 11. Against the old length the estimate of 953.875 would
  // raise no question and the ratio would round to 0 %; both expectations hold only with the
  // counted 11 bytes.
  folder.Write("shrinks.bin", Repeated(100000, 'a'));
  CurrentFile& file = Open("shrinks.bin");
  folder.Write("shrinks.bin", "abracadabra");
  feedback.answers = {true};

  commands.compress(file);

  EXPECT_THAT(feedback.Entries("yes/no: "), ElementsAre(kGrowthQuestion));
  EXPECT_EQ(folder.Read("shrinks.bin.HUF").size(), 81);
  EXPECT_EQ(feedback.PanelText(Panel::kRatio).toStdString(), "Степень сжатия: 736 %");
}

// Separates the two folders the fixture makes equal: the archive belongs in the window's current
// folder, not beside its source.
TEST_F(CompressCommandTest, WritesIntoTheCurrentFolder) {
  folder.Write("photo.bmp", "abracadabra");
  test_support::TestFolder elsewhere;
  feedback.current_directory = elsewhere.path();
  feedback.answers = {true};

  commands.compress(Open("photo.bmp"));

  EXPECT_EQ(elsewhere.Read("photo.bmp.HUF").size(), 81);
  EXPECT_FALSE(folder.Exists("photo.bmp.HUF"));
}

// The error is the only log entry, so the check for an open file comes before "run started".
TEST_F(CompressCommandTest, WithoutAFileOnlySaysSo) {
  CurrentFile none;
  commands.compress(none);

  EXPECT_THAT(feedback.log, ElementsAre("error: Откройте файл для кодирования."));
}

TEST_F(CompressCommandTest, ShowsTheStatusBarForTheRunInFullScreenAndFlashesWhenInactive) {
  folder.Write("abracadabra.txt", "abracadabra");
  feedback.full_screen = true;
  feedback.status_bar_visible = false;
  feedback.application_active = false;
  feedback.answers = {true};

  commands.compress(Open("abracadabra.txt"));

  // Entry 0 is "run started", so the bar appears before any other step of the run.
  EXPECT_EQ(feedback.log[1], "status bar shown");
  const std::vector<std::string> tail(feedback.log.end() - 3, feedback.log.end());
  EXPECT_THAT(tail, ElementsAre("status bar hidden", "flash", "run ended"));
}

}  // namespace
}  // namespace vorsel::commands
