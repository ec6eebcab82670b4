// The view state without a window: the modes and the bounds kept for the way
// back from full-screen mode.
#include <gtest/gtest.h>

#include "ui/state/view_state.h"

namespace vorsel::ui {
namespace {

TEST(ViewStateTest, StartsInNormalModeWithoutFitOnBlack) {
  const ViewState view;
  EXPECT_FALSE(view.IsFullScreen());
  EXPECT_FALSE(view.IsFitToWindow());
  EXPECT_EQ(view.BackgroundArgb(), 0xff000000u);
}

TEST(ViewStateTest, FullScreenKeepsTheBoundsOfNormalModeForTheWayBack) {
  ViewState view;
  view.EnterFullScreen(QRect(45, 50, 1190, 700));
  EXPECT_TRUE(view.IsFullScreen());
  view.LeaveFullScreen();
  EXPECT_FALSE(view.IsFullScreen());
  EXPECT_EQ(view.SavedBounds(), QRect(45, 50, 1190, 700));
  // Only entering writes them.
  view.EnterFullScreen(QRect(0, 0, 800, 600));
  view.LeaveFullScreen();
  EXPECT_EQ(view.SavedBounds(), QRect(0, 0, 800, 600));
}

TEST(ViewStateTest, FitToWindowTogglesAndSurvivesFullScreenSwitches) {
  ViewState view;
  EXPECT_TRUE(view.ToggleFitToWindow());
  view.EnterFullScreen(QRect(1, 2, 3, 4));
  view.LeaveFullScreen();
  EXPECT_TRUE(view.IsFitToWindow());
  EXPECT_FALSE(view.ToggleFitToWindow());
  EXPECT_FALSE(view.IsFitToWindow());
}

}  // namespace
}  // namespace vorsel::ui
