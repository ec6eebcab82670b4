// How the status bar shares its width among the panels: whole texts while
// there is room, then the room beyond the texts, then the texts alike.
#include <gtest/gtest.h>

#include "ui/status_panels.h"

namespace vorsel::ui {
namespace {

// Texts of 80, 60, 70, 150 and 120 pixels in panels of the least widths
// 200, 100, 110, 170 and the rest; each can shrink to 20.
constexpr std::array<PanelNeed, commands::kPanelCount> kNeeds = {{
    {80, 200, 20},
    {60, 100, 20},
    {70, 110, 20},
    {150, 170, 20},
    {120, 0, 20},
}};

TEST(StatusPanelWidthsTest, ShareTheRoomTextsFirst) {
  const struct {
    int room;
    PanelWidths widths;
  } cases[] = {
      {1000, {200, 100, 110, 170, 420}},  // the last panel takes the rest
      {700, {200, 100, 110, 170, 120}},   // just room for all
      {590, {140, 80, 90, 160, 120}},     // half the room beyond the texts
      {480, {80, 60, 70, 150, 120}},      // just the texts
      {290, {50, 40, 45, 85, 70}},        // every text cut by half its spare
      {50, {20, 20, 20, 20, 20}},         // a letter and "…" each, beyond the bar
  };
  for (const auto& c : cases) {
    EXPECT_EQ(widthsOfPanels(c.room, kNeeds), c.widths) << c.room;
  }
}

// A long name (a 221-byte Cyrillic one takes about 700 pixels) is cut to its
// panel's least width before the other panels give up anything.
TEST(StatusPanelWidthsTest, ALongFileNameGivesWayFirst) {
  std::array<PanelNeed, commands::kPanelCount> needs = kNeeds;
  needs[0] = {700, 200, 20};
  const struct {
    int room;
    PanelWidths widths;
  } cases[] = {
      {1300, {700, 100, 110, 170, 220}},  // room for the whole name
      {1000, {500, 100, 110, 170, 120}},  // the name alone is cut
      {700, {200, 100, 110, 170, 120}},   // down to its least width
      {480, {157, 51, 58, 119, 95}},      // then every text gives up a share of its spare
  };
  for (const auto& c : cases) {
    EXPECT_EQ(widthsOfPanels(c.room, needs), c.widths) << c.room;
  }
}

TEST(StatusPanelWidthsTest, AShortTextIsNeverWidenedToItsShortestForm) {
  std::array<PanelNeed, commands::kPanelCount> needs = kNeeds;
  needs[1] = {12, 100, 20};  // a single letter
  EXPECT_EQ(widthsOfPanels(50, needs)[1], 12);
}

}  // namespace
}  // namespace vorsel::ui
