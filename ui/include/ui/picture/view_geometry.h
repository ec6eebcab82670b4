// The arithmetic of the picture view: zoom steps, the fit to the window and
// the centring.
// Pure functions of sizes, so the window's handlers stay one-liners and the
// numbers can be checked without widgets.
//
// Every result side is the whole number nearest to the exact result, an exact
// half going to the even neighbour.
#pragma once

#include <QPoint>
#include <QSize>
#include <optional>

namespace vorsel::ui {

// Menu "Увеличить": both sides ÷ 0.8. 100 × 50 becomes 125 × 62.
QSize zoomedIn(QSize size);
// Menu "Уменьшить": both sides × 0.8.
QSize zoomedOut(QSize size);
// Keypad +: both sides ÷ 0.9, only while the width is below 10000; nothing
// (no step at all) otherwise. 9999 wide becomes 11110.
std::optional<QSize> keypadZoomedIn(QSize size);
// Keypad −: both sides × 0.9, only while the width is above 10; nothing
// otherwise. 15 wide becomes 14, 25 wide becomes 22.
std::optional<QSize> keypadZoomedOut(QSize size);

// The size the picture takes when fit-to-window mode is switched on. `picture`
// is the control's size at that moment, `client` the window's client size.
// The height is limited when it is at least the client height (to the client
// height, less 55 in normal mode for the toolbar and status bar), the width
// when it is greater than the client width (to the client width). Both sides
// shrink by the same factor, so the picture keeps its proportions: it becomes
// the largest size of its own proportions within the limits that apply.
QSize fitOnToggle(QSize picture, QSize client, bool full_screen);
// The same for a picture just opened in fit-to-window mode: the height is
// limited when it is greater than the client height (less 20 in normal mode),
// the width when it is greater than the client width.
QSize fitOnOpen(QSize picture, QSize client, bool full_screen);
// Where a fitted picture stands: in the middle of what the toolbar and the
// status bar (47 pixels in normal mode, none in full screen) leave of the
// client area, at 0 on a side where it is no smaller than that part.
QPoint fittedPlace(QSize picture, QSize client, bool full_screen);

// The centring of the picture in the client area, one side at a time. The
// left of a picture narrower than the client area puts it in the middle;
// nothing when it is at least as wide: it then goes to the left edge and the
// window grows to the screen's width.
std::optional<int> centredLeft(int client_width, int picture_width);
// The top of a picture lower than the client area puts it 23 pixels below
// the middle; nothing when it is at least as tall: it then goes to
// kTallPictureTop, under the toolbar and the status bar with a pixel to
// spare, and the window grows to the screen's height.
std::optional<int> centredTop(int client_height, int picture_height);
inline constexpr int kTallPictureTop = 48;
// In full-screen mode a tall picture sits this much higher.
inline constexpr int kFullScreenLift = 20;

}  // namespace vorsel::ui
