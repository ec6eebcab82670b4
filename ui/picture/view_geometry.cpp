#include "ui/picture/view_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vorsel::ui {
namespace {

// A zoom factor as a fraction: ÷ 0.8 is 5/4, × 0.9 is 9/10.
struct Ratio {
  int numerator;
  int denominator;
};

constexpr Ratio kMenuZoomIn{5, 4};
constexpr Ratio kMenuZoomOut{4, 5};
constexpr Ratio kKeypadZoomIn{10, 9};
constexpr Ratio kKeypadZoomOut{9, 10};

// A picture lower than the client area sits this far below its middle.
constexpr int kCentreOffset = 23;

constexpr int kKeypadMaxWidth = 10000;
constexpr int kKeypadMinWidth = 10;

// The toolbar and status bar take 47 pixels in normal mode; the fits keep a
// margin below them.
constexpr int kTopBarsHeight = 47;
constexpr int kToggleMargin = 55;
constexpr int kOpenMargin = 20;

// Rounds value × numerator / denominator to the nearest whole number, halves
// to even. The product is exact in a double and the one division is correctly
// rounded, so a true half (such as 127.5 from 102 ÷ 0.8) arrives exactly and
// goes to the even side, and a result that is not a half lies at least
// 1/denominator away from one, too far for the division's error to cross.
// Whole-number fractions make this hold by construction; the decimals 0.8 and
// 0.9 have no exact binary form.
int scaleAndRound(int value, std::int64_t numerator, std::int64_t denominator) {
  const double exact = static_cast<double>(value * numerator) / static_cast<double>(denominator);
  return static_cast<int>(std::nearbyint(exact));
}

QSize zoomed(QSize size, Ratio ratio) {
  return {scaleAndRound(size.width(), ratio.numerator, ratio.denominator),
          scaleAndRound(size.height(), ratio.numerator, ratio.denominator)};
}

// The limits that apply to one fit; a side without a limit keeps its length
// unless the other side's limit shrinks the picture.
struct FitLimits {
  std::optional<int> width;
  std::optional<int> height;
};

// The largest size of the picture's proportions within `limits`. The side
// that limits most gets its limit exactly; the other side is scaled by the
// same factor, and cannot round past its own limit since that is whole. A
// limit below one pixel (a window shrunk under its margin) counts as one, and
// no side drops below one pixel, so the picture never disappears.
QSize keepingProportions(QSize picture, FitLimits limits) {
  if (limits.width) limits.width = std::max(1, *limits.width);
  if (limits.height) limits.height = std::max(1, *limits.height);
  const int width = picture.width();
  const int height = picture.height();
  if (width <= 0 || height <= 0) return picture;

  // Compare limit_w / width with limit_h / height without division.
  const bool width_limits_most =
      limits.width && (!limits.height || std::int64_t{*limits.width} * height <=
                                             std::int64_t{*limits.height} * width);
  if (width_limits_most) {
    return {*limits.width, std::max(1, scaleAndRound(height, *limits.width, width))};
  }
  if (limits.height) {
    return {std::max(1, scaleAndRound(width, *limits.height, height)), *limits.height};
  }
  return picture;
}

int heightLimit(QSize client, bool full_screen, int margin) {
  return full_screen ? client.height() : client.height() - margin;
}

}  // namespace

QSize zoomedIn(QSize size) { return zoomed(size, kMenuZoomIn); }

QSize zoomedOut(QSize size) { return zoomed(size, kMenuZoomOut); }

std::optional<QSize> keypadZoomedIn(QSize size) {
  if (size.width() >= kKeypadMaxWidth) return std::nullopt;
  return zoomed(size, kKeypadZoomIn);
}

std::optional<QSize> keypadZoomedOut(QSize size) {
  if (size.width() <= kKeypadMinWidth) return std::nullopt;
  return zoomed(size, kKeypadZoomOut);
}

QSize fitOnToggle(QSize picture, QSize client, bool full_screen) {
  FitLimits limits;
  if (picture.height() >= client.height()) {
    limits.height = heightLimit(client, full_screen, kToggleMargin);
  }
  if (picture.width() > client.width()) limits.width = client.width();
  return keepingProportions(picture, limits);
}

QSize fitOnOpen(QSize picture, QSize client, bool full_screen) {
  FitLimits limits;
  if (picture.height() > client.height()) {
    limits.height = heightLimit(client, full_screen, kOpenMargin);
  }
  if (picture.width() > client.width()) limits.width = client.width();
  return keepingProportions(picture, limits);
}

std::optional<int> centredLeft(int client_width, int picture_width) {
  if (client_width <= picture_width) return std::nullopt;
  return (client_width - picture_width) / 2;
}

std::optional<int> centredTop(int client_height, int picture_height) {
  if (client_height <= picture_height) return std::nullopt;
  return (client_height - picture_height) / 2 + kCentreOffset;
}

QPoint fittedPlace(QSize picture, QSize client, bool full_screen) {
  const int top = full_screen ? 0 : kTopBarsHeight;
  const auto middle = [](int start, int space, int length) {
    return length < space ? start + (space - length) / 2 : 0;
  };
  return {middle(0, client.width(), picture.width()),
          middle(top, client.height() - top, picture.height())};
}

}  // namespace vorsel::ui
