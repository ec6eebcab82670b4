/*
 * Keeps two scroll bars over a client area in step with a child widget, so that what lies beyond
 * the edges can be brought into view. Event filters on both widgets lead to update(), which
 * measures the span of view and picture together, decides which bars are needed and sets them. A
 * bar's change of value, by mouse or wheel, goes through scrollBy(), which moves the picture and
 * ends in update() again. Scrolling shifts home_ along with the picture, while any other move,
 * resize, show or hide resets it.
 */
#include "ui/picture/picture_scroller.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace vorsel::ui {
namespace {

constexpr int kScrollStep = 20;

void setBar(QScrollBar* bar, bool needed, const ScrollAxis& axis, const QRect& place) {
  bar->setVisible(needed);
  if (!needed) return;
  // Setting the range and the value is no scroll by the user.
  const QSignalBlocker quiet(bar);
  bar->setGeometry(place);
  bar->setRange(0, axis.range());
  bar->setPageStep(axis.view);
  // The range has to be set first, because setValue() clamps to it.
  bar->setValue(axis.position());
  bar->raise();
}

}  // namespace

// The span covers both the home view and the picture. With home 0, a view of 400 and a picture
// from 300 to 600 it runs from 0 to 600. After scrolling by 200, home is -200 and the picture
// starts at 100, so it runs from -200 to 400: still 600 long, and the bar keeps its range.
ScrollAxis axisFor(int home, int view, int picture_start, int picture_length, bool has_picture) {
  if (!has_picture) return {home, home + view, view};
  return {std::min(home, picture_start), std::max(home + view, picture_start + picture_length),
          view};
}

PictureScroller::PictureScroller(QWidget* client_area, QWidget* picture, QWidget* top_bars_end)
    : QObject(client_area),
      client_(client_area),
      picture_(picture),
      top_bars_end_(top_bars_end),
      horizontal_(new QScrollBar(Qt::Horizontal, client_area)),
      vertical_(new QScrollBar(Qt::Vertical, client_area)),
      corner_(new QWidget(client_area)) {
  horizontal_->setObjectName(QStringLiteral("horizontalScrollBar"));
  vertical_->setObjectName(QStringLiteral("verticalScrollBar"));
  for (QScrollBar* bar : {horizontal_, vertical_}) {
    // The arrow keys belong to the picture moves, never to a bar.
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setSingleStep(kScrollStep);
    bar->hide();
  }
  corner_->setObjectName(QStringLiteral("scrollBarCorner"));
  // The client area's own colour is the one the user chose for it; the
  // corner takes the window's.
  QPalette window_colour = corner_->palette();
  window_colour.setColor(QPalette::Window,
                         client_area->window()->palette().color(QPalette::Window));
  corner_->setPalette(window_colour);
  corner_->setAutoFillBackground(true);
  corner_->hide();
  // The bar reports an absolute value; the distance to move is its difference from the position
  // that update() last stored.
  connect(horizontal_, &QScrollBar::valueChanged, this, [this](int value) {
    scrollBy({value - horizontal_position_, 0});
  });
  connect(vertical_, &QScrollBar::valueChanged, this, [this](int value) {
    scrollBy({0, value - vertical_position_});
  });
  client_->installEventFilter(this);
  picture_->installEventFilter(this);
}

void PictureScroller::setEnabled(bool on) {
  enabled_ = on;
  home_ = {};
  update();
}

bool PictureScroller::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Wheel:
      return wheel(*static_cast<QWheelEvent*>(event));
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      // A placement by anything but the bars starts a new range around the
      // view as it stands.
      if (!scrolling_) home_ = {};
      update();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

bool PictureScroller::wheel(const QWheelEvent& wheel) {
  // Returning false leaves the event to the other filters and the widget.
  if (wheel.modifiers().testFlag(Qt::ControlModifier)) return false;
  const QPoint turned = wheel.angleDelta();
  const bool across = wheel.modifiers().testFlag(Qt::ShiftModifier) || turned.y() == 0;
  QScrollBar* bar = across ? horizontal_ : vertical_;
  if (bar->isHidden()) return true;
  const int notches = across && turned.x() != 0 ? turned.x() : turned.y();
  const int step = bar->singleStep() * QApplication::wheelScrollLines();
  // Turning up lowers the value. With 3 wheel lines the step is 60, so one notch of 120 takes 100
  // to 40. Multiplying before dividing keeps the finer deltas of smooth wheels.
  bar->setValue(bar->value() - notches * step / QWheelEvent::DefaultDeltasPerStep);
  return true;
}

PictureScroller::Extent PictureScroller::extentFor(QSize view) const {
  const bool has_picture = !picture_->isHidden();
  const QRect picture = picture_->geometry();
  return {axisFor(home_.x(), view.width(), picture.x(), picture.width(), has_picture),
          axisFor(home_.y(), view.height(), picture.y(), picture.height(), has_picture)};
}

void PictureScroller::update() {
  const QSize client = client_->size();
  const int bar_height = horizontal_->sizeHint().height();
  const int bar_width = vertical_->sizeHint().width();
  bool across = false;
  bool down = false;
  const auto view = [&] {
    return QSize(client.width() - (down ? bar_width : 0),
                 client.height() - (across ? bar_height : 0));
  };
  // A bar shortens the view across it and may so call for the other one; a
  // bar once needed stays needed, so two passes settle both.
  for (int pass = 0; pass < 2 && enabled_; ++pass) {
    // With 15-pixel bars, a 400 by 300 client and a 390 by 350 picture at its origin, the first
    // pass needs only the vertical bar. That leaves a width of 385, so the second pass adds the
    // horizontal one.
    across = extentFor(view()).across.range() > 0;
    down = extentFor(view()).down.range() > 0;
  }
  const QSize shown = view();
  const Extent extent = extentFor(shown);
  horizontal_position_ = extent.across.position();
  vertical_position_ = extent.down.position();
  setBar(horizontal_, across, extent.across, QRect(0, shown.height(), shown.width(), bar_height));
  const int top = top_bars_end_->y() + top_bars_end_->height();
  setBar(vertical_, down, extent.down, QRect(shown.width(), top, bar_width, shown.height() - top));
  corner_->setVisible(across && down);
  if (across && down) {
    corner_->setGeometry(shown.width(), shown.height(), bar_width, bar_height);
    corner_->raise();
  }
}

void PictureScroller::scrollBy(QPoint delta) {
  scrolling_ = true;
  // Shifted before the move, whose event can run update() at once and read it.
  home_ -= delta;
  picture_->move(picture_->pos() - delta);
  scrolling_ = false;
  update();
}

}  // namespace vorsel::ui
