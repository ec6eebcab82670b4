// The view state without a window: the modes and the bounds kept for the way
// back from full-screen mode.
#include <gtest/gtest.h>

#include "ui/state/view_state.h"

namespace vorsel::ui {
namespace {

TEST(ViewStateTest, StartsInNormalModeWithoutFitOnBlack) {
  const ViewState view;
  EXPECT_FALSE(view.isFullScreen());
  EXPECT_FALSE(view.isFitToWindow());
  EXPECT_EQ(view.backgroundArgb(), 0xff000000u);
}

TEST(ViewStateTest, FullScreenKeepsTheBoundsOfNormalModeForTheWayBack) {
  ViewState view;
  view.enterFullScreen(QRect(45, 50, 1190, 700));
  EXPECT_TRUE(view.isFullScreen());
  view.leaveFullScreen();
  EXPECT_FALSE(view.isFullScreen());
  EXPECT_EQ(view.savedBounds(), QRect(45, 50, 1190, 700));
  // Only entering writes them.
  view.enterFullScreen(QRect(0, 0, 800, 600));
  view.leaveFullScreen();
  EXPECT_EQ(view.savedBounds(), QRect(0, 0, 800, 600));
}

TEST(ViewStateTest, FitToWindowTogglesAndSurvivesFullScreenSwitches) {
  ViewState view;
  EXPECT_TRUE(view.toggleFitToWindow());
  view.enterFullScreen(QRect(1, 2, 3, 4));
  view.leaveFullScreen();
  EXPECT_TRUE(view.isFitToWindow());
  EXPECT_FALSE(view.toggleFitToWindow());
  EXPECT_FALSE(view.isFitToWindow());
}

}  // namespace
}  // namespace vorsel::ui
