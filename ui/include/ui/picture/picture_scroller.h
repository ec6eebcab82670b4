// The window's automatic scrolling: two scroll bars that reach a picture
// lying partly or wholly beyond the client area.
//
// The bars lie over the right and bottom edges of the client area instead of
// beside it: a bar that took room would resize the client area, and every
// resize re-centres the picture, so a picture moved or dragged towards an
// edge would jump back to the middle.
//
// Where both bars show, the square between their ends is the window's own
// background, as the bars' frame is, not the picture beneath nor the client
// area's colour.
#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>

class QScrollBar;
class QWheelEvent;
class QWidget;

namespace vorsel::ui {

// One direction of the scrolled client area, in client coordinates. The view
// spans [0, view); the scroll range covers the view where it stood when the
// picture was last placed (its "home") and the picture together. Scrolling
// moves both by the same amount, so the range holds while the thumb is
// dragged.
struct ScrollAxis {
  int start;
  int end;
  int view;

  // How far the view can travel; a bar is needed while this is positive.
  int range() const { return end - start - view; }
  // Where the view stands within the range.
  int position() const { return -start; }
};

// The axis for a view of length `view` whose home starts at `home`, over a
// picture at [picture_start, picture_start + picture_length), or over no
// picture at all.
ScrollAxis axisFor(int home, int view, int picture_start, int picture_length, bool has_picture);

class PictureScroller final : public QObject {
 public:
  // Scrolls `picture` within `client_area`; the vertical bar starts under
  // `top_bars_end`, the lowest of the bars at the top of the client area.
  // Owned by the client area.
  PictureScroller(QWidget* client_area, QWidget* picture, QWidget* top_bars_end);

  // Off in full-screen mode: the borderless window does not scroll.
  void setEnabled(bool on);

  QScrollBar* horizontalBar() const { return horizontal_; }
  QScrollBar* verticalBar() const { return vertical_; }
  // The square between the two bars' ends.
  QWidget* corner() const { return corner_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Extent {
    ScrollAxis across;
    ScrollAxis down;
  };
  Extent extentFor(QSize view) const;
  // The wheel over the picture or the client area scrolls down and up, with
  // Shift across, as far as a bar reaches. With Ctrl it is the window's zoom
  // and passes on; otherwise it stops here.
  bool wheel(const QWheelEvent& wheel);
  void update();
  // The thumb moved by `delta`: the picture and the home view move the
  // other way, keeping the range.
  void scrollBy(QPoint delta);

  QWidget* client_;
  QWidget* picture_;
  QWidget* top_bars_end_;
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  QWidget* corner_;
  QPoint home_;  // in client coordinates
  int horizontal_position_ = 0;
  int vertical_position_ = 0;
  bool enabled_ = true;
  bool scrolling_ = false;
};

}  // namespace vorsel::ui
