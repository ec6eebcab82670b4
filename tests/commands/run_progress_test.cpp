/*
 * Checks how a byte count of 64 bits is shown on a gauge that takes an int. Each case sets the
 * maximum first and then the bytes done, and reads both back from the scripted window.
 */
#include "commands/run_progress.h"

#include <gtest/gtest.h>

#include <limits>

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
  RunProgress progress(feedback);

  progress.setGaugeMaximum(GetParam().bytes);
  progress.showDone(GetParam().done);

  EXPECT_EQ(feedback.gauge_maximum, GetParam().maximum);
  EXPECT_EQ(feedback.gauge_position, GetParam().position);
}

// Sizes above the int range are divided by a power of two, the same for maximum and position. 5 *
// 2^32 is divided by 16, since an eighth would still exceed the largest int.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GaugeScaleTest,
    testing::Values(GaugeCase{11, 11, 5, 5}, GaugeCase{kIntMax, kIntMax, kIntMax, kIntMax},
                    GaugeCase{qint64{1} << 31, 1 << 30, quint64{1} << 30, 1 << 29},
                    GaugeCase{qint64{5} << 32, 5 << 28, quint64{5} << 32, 5 << 28},
                    // More done than the gauge holds stops at its end.
                    GaugeCase{100, 100, 180, 100}));

}  // namespace
}  // namespace vorsel::commands
