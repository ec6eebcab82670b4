#include "ui/picture/picture_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>

#include "ui/picture/image_view.h"
#include "ui/picture/picture_scroller.h"
#include "ui/picture/view_geometry.h"

namespace vorsel::ui {
namespace {

constexpr int kMoveStep = 15;
// In full-screen mode a picture opened by the next-file command sits this
// much higher than the centring puts it.
constexpr int kNextFileLift = 30;
// The open command's picture size, visible only while auto-size is off.
constexpr int kOpenPictureSide = 10;

QRect primaryScreen() { return QGuiApplication::primaryScreen()->geometry(); }

}  // namespace

PictureArea::PictureArea(QWidget* window, QWidget* client_area, ImageView* view, QWidget* tool_bar,
                         QWidget* status_bar, ViewState& view_state)
    : QObject(client_area),
      window_(window),
      client_(client_area),
      view_(view),
      tool_bar_(tool_bar),
      view_state_(view_state) {
  client_->installEventFilter(this);
  view_->installEventFilter(this);
  // Made after the filters above, so it sees the wheel first and passes
  // Ctrl+wheel on to them.
  scroller_ = new PictureScroller(client_, view_, status_bar);
}

void PictureArea::centerImage() {
  // Each step reads the client size anew: a step that grows the window runs
  // this function again, nested, before it goes on.
  if (const std::optional<int> left = centredLeft(client_->width(), view_->width())) {
    view_->move(*left, view_->y());
  } else {
    view_->move(0, view_->y());
    growWindowToScreen(Qt::Horizontal);
  }

  if (const std::optional<int> top = centredTop(client_->height(), view_->height())) {
    view_->move(view_->x(), *top);
  } else {
    view_->move(view_->x(), kTallPictureTop);
    growWindowToScreen(Qt::Vertical);
    // The lift applies to the top as the nested run left it.
    if (view_state_.isFullScreen()) view_->move(view_->x(), view_->y() - kFullScreenLift);
  }
}

void PictureArea::growWindowToScreen(Qt::Orientation side) {
  // A full-screen window covers the screen already. Moving or resizing it
  // would end the full-screen state under a window manager, and the frame
  // of normal mode, still reported for a moment after the switch, would
  // shrink it.
  if (window_->isFullScreen()) return;
  if (side == Qt::Horizontal) {
    window_->resize(primaryScreen().width() - (window_->frameGeometry().width() - window_->width()),
                    window_->height());
    window_->move(0, window_->y());
  } else {
    window_->move(window_->x(), 0);
    window_->resize(window_->width(), primaryScreen().height() -
                                          (window_->frameGeometry().height() - window_->height()));
  }
}

void PictureArea::showAtOwnSize() {
  view_->setStretch(false);
  view_->show();
  view_->setAutoSize(true);
}

bool PictureArea::showRestored(const QByteArray& bytes, const QString& name, QString* error) {
  view_->setStretch(false);
  view_->setAutoSize(true);
  if (!view_->loadBytes(bytes, name, error)) return false;
  view_->show();
  fitOpenedPicture();
  centerImage();
  return true;
}

QString PictureArea::pictureNote() const { return view_->note(); }

void PictureArea::fitOpenedPicture() {
  if (!view_state_.isFitToWindow()) return;
  view_->setStretch(true);
  view_->setAutoSize(false);
  view_->resize(fitOnOpen(view_->size(), client_->size(), view_state_.isFullScreen()));
}

void PictureArea::setOpenCommandSize() { view_->resize(kOpenPictureSide, kOpenPictureSide); }

void PictureArea::liftNextFilePicture() {
  if (view_state_.isFullScreen()) view_->move(view_->x(), view_->y() - kNextFileLift);
}

void PictureArea::refitToMode() {
  // Off and on again fits the picture to the client area of the new mode.
  if (!view_state_.isFitToWindow()) return;
  toggleFitToWindow();
  toggleFitToWindow();
}

void PictureArea::placeForFullScreen() {
  if (view_->height() >= primaryScreen().height()) view_->move(view_->x(), 0);
}

void PictureArea::setScrolling(bool on) { scroller_->setEnabled(on); }

void PictureArea::zoomByKeypad(int key, Qt::KeyboardModifiers modifiers) {
  if (!modifiers.testFlag(Qt::KeypadModifier)) return;
  std::optional<QSize> zoomed;
  if (key == Qt::Key_Plus) zoomed = keypadZoomedIn(view_->size());
  if (key == Qt::Key_Minus) zoomed = keypadZoomedOut(view_->size());
  if (zoomed) zoomTo(*zoomed);
}

void PictureArea::zoomTo(QSize size) {
  view_->setAutoSize(false);
  view_->setStretch(true);
  view_->resize(size);
  centerImage();
}

void PictureArea::zoomAround(QPoint point, bool in) {
  if (view_->isHidden()) return;
  const QSize old_size = view_->size();
  const std::optional<QSize> zoomed = in ? keypadZoomedIn(old_size) : keypadZoomedOut(old_size);
  if (!zoomed || old_size.isEmpty()) return;
  // The point of the picture under `point` stays there.
  const QPoint from_point = view_->pos() - point;
  const QPoint place(point.x() + from_point.x() * zoomed->width() / old_size.width(),
                     point.y() + from_point.y() * zoomed->height() / old_size.height());
  view_->setAutoSize(false);
  view_->setStretch(true);
  view_->setGeometry(QRect(place, *zoomed));
}

void PictureArea::zoomIn() { zoomTo(zoomedIn(view_->size())); }

void PictureArea::zoomOut() { zoomTo(zoomedOut(view_->size())); }

void PictureArea::moveImageBy(int dx, int dy) { view_->move(view_->pos() + QPoint(dx, dy)); }

void PictureArea::moveImageDown() { moveImageBy(0, kMoveStep); }

void PictureArea::moveImageUp() { moveImageBy(0, -kMoveStep); }

void PictureArea::moveImageRight() { moveImageBy(kMoveStep, 0); }

void PictureArea::moveImageLeft() { moveImageBy(-kMoveStep, 0); }

void PictureArea::toggleFitToWindow() {
  if (view_state_.toggleFitToWindow()) {
    view_->setStretch(true);
    view_->setAutoSize(false);
    view_->resize(fitOnToggle(view_->size(), client_->size(), view_state_.isFullScreen()));
    // Centred on every fit: the picture kept its place, which a change of
    // mode moves off the middle. The place follows the bars as they are
    // now; on the way back from full-screen mode they are shown again
    // before the refit, which still uses the whole client height.
    view_->move(fittedPlace(view_->size(), client_->size(), tool_bar_->isHidden()));
  } else {
    view_->setStretch(false);
    view_->setAutoSize(true);
  }
  emit fitToWindowChanged(view_state_.isFitToWindow());
}

bool PictureArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) centerImage();
  if (event->type() == QEvent::Wheel) {
    // Ctrl+wheel zooms by the keypad's step; the scroller takes the rest.
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers().testFlag(Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
      const QPoint at = wheel->position().toPoint();
      zoomAround(watched == view_ ? view_->mapToParent(at) : at, wheel->angleDelta().y() > 0);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vorsel::ui
