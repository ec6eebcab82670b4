#include "commands/run_progress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "codec/codec_error.h"
#include "scripted_feedback.h"

namespace vorsel::commands {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

struct GaugeCase {
  qint64 bytes;
  int maximum;
  quint64 done;
  int position;
};

class GaugeScaleTest : public testing::TestWithParam<GaugeCase> {};

TEST_P(GaugeScaleTest, CountsInBytesWhileTheyFitAnInt) {
  ScriptedFeedback feedback;
  const bool cancelled = false;
  RunProgress progress(feedback, cancelled);

  progress.setGaugeMaximum(GetParam().bytes);
  EXPECT_TRUE(progress.advancing()(GetParam().done, 0));

  EXPECT_EQ(feedback.gauge_maximum, GetParam().maximum);
  EXPECT_EQ(feedback.gauge_position, GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, GaugeScaleTest,
    testing::Values(GaugeCase{11, 11, 5, 5}, GaugeCase{kIntMax, kIntMax, kIntMax, kIntMax},
                    GaugeCase{qint64{1} << 31, 1 << 30, quint64{1} << 30, 1 << 29},
                    GaugeCase{qint64{5} << 32, 5 << 28, quint64{5} << 32, 5 << 28},
                    // More done than the gauge holds stops at its end.
                    GaugeCase{100, 100, 180, 100}));

TEST(RunProgressTest, PumpsOnlyWhenTheLastPumpIsTwentyMillisecondsOld) {
  ScriptedFeedback feedback;
  feedback.ticks = 0xFFFFFFFFu - 9;  // the counter wraps between the reports
  const bool cancelled = false;
  RunProgress progress(feedback, cancelled);
  const vorsel::codec::Progress report = progress.pumping();

  report(1, 0);
  feedback.ticks += 19;
  report(2, 0);
  EXPECT_THAT(feedback.Entries("pump"), testing::IsEmpty());

  feedback.ticks += 1;
  report(3, 0);
  report(4, 0);
  EXPECT_EQ(feedback.Entries("pump").size(), 1u);
  EXPECT_EQ(feedback.gauge_position, 0);  // the counting pass leaves the gauge alone
}

TEST(RunProgressTest, ACancelStopsAtTheNextReportOrPump) {
  ScriptedFeedback feedback;
  bool cancelled = false;
  RunProgress progress(feedback, cancelled);
  feedback.on_pump = [&] { cancelled = true; };

  EXPECT_TRUE(progress.advancing()(1, 0));
  EXPECT_THROW(progress.pumpOnce(), vorsel::codec::CodecError);
  EXPECT_FALSE(progress.advancing()(2, 0));
}

}  // namespace
}  // namespace vorsel::commands
