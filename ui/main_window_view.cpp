// The picture view of TForm1: full-screen mode, zoom by menu and keypad, the
// fit to the window, the picture moves, and the scroll bars that reach a
// picture lying beyond the client area.

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>

#include "ui/main_window.h"
#include "ui/picture/image_view.h"
#include "ui/picture/view_geometry.h"
#include "ui/status_panels.h"

namespace vorsel::ui {
namespace {

constexpr int kMoveStep = 15;
constexpr int kScrollStep = 20;

QRect PrimaryScreen() { return QGuiApplication::primaryScreen()->geometry(); }

// One direction of the scrolled client area, in client coordinates. The view
// spans [0, view); `home` is where the view stood when the picture was last
// placed, and the scroll range covers the home view and the picture together.
// Scrolling moves both by the same amount, so the range holds while the thumb
// is dragged.
struct ScrollAxis {
  int start;
  int end;
  int view;

  // How far the view can travel; a bar is needed while this is positive.
  int Range() const { return end - start - view; }
  // Where the view stands within the range.
  int Position() const { return -start; }
};

ScrollAxis AxisFor(int home, int view, int picture_start, int picture_length, bool has_picture) {
  if (!has_picture) return {home, home + view, view};
  return {std::min(home, picture_start), std::max(home + view, picture_start + picture_length),
          view};
}

}  // namespace

// The window's automatic scrolling. The two bars lie over the right and
// bottom edges of the client area instead of beside it: a bar that took room
// would resize the client area, and every resize re-centres the picture, so
// a picture moved or dragged towards an edge would jump back to the middle.
class PictureScroller final : public QObject {
 public:
  PictureScroller(QWidget* client_area, QWidget* picture, QWidget* top_bars_end)
      : QObject(client_area),
        client_(client_area),
        picture_(picture),
        top_bars_end_(top_bars_end),
        horizontal_(new QScrollBar(Qt::Horizontal, client_area)),
        vertical_(new QScrollBar(Qt::Vertical, client_area)) {
    horizontal_->setObjectName(QStringLiteral("HorzScrollBar"));
    vertical_->setObjectName(QStringLiteral("VertScrollBar"));
    for (QScrollBar* bar : {horizontal_, vertical_}) {
      // The arrow keys belong to the picture moves, never to a bar.
      bar->setFocusPolicy(Qt::NoFocus);
      bar->setSingleStep(kScrollStep);
      bar->hide();
    }
    connect(horizontal_, &QScrollBar::valueChanged, this, [this](int value) {
      ScrollBy({value - horizontal_position_, 0});
    });
    connect(vertical_, &QScrollBar::valueChanged, this, [this](int value) {
      ScrollBy({0, value - vertical_position_});
    });
    client_->installEventFilter(this);
    picture_->installEventFilter(this);
  }

  // Off in full-screen mode: the borderless window does not scroll.
  void SetEnabled(bool on) {
    enabled_ = on;
    home_ = {};
    Update();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Wheel:
        return Wheel(*static_cast<QWheelEvent*>(event));
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::ShowToParent:
      case QEvent::HideToParent:
        // A placement by anything but the bars starts a new range around
        // the view as it stands.
        if (!scrolling_) home_ = {};
        Update();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  struct Extent {
    ScrollAxis across;
    ScrollAxis down;
  };
  Extent ExtentFor(QSize view) const {
    const bool has_picture = !picture_->isHidden();
    const QRect picture = picture_->geometry();
    return {AxisFor(home_.x(), view.width(), picture.x(), picture.width(), has_picture),
            AxisFor(home_.y(), view.height(), picture.y(), picture.height(), has_picture)};
  }

  void Update() {
    const QSize client = client_->size();
    const int bar_height = horizontal_->sizeHint().height();
    const int bar_width = vertical_->sizeHint().width();
    bool across = false;
    bool down = false;
    const auto view = [&] {
      return QSize(client.width() - (down ? bar_width : 0),
                   client.height() - (across ? bar_height : 0));
    };
    // A bar shortens the view across it and may so call for the other one;
    // a bar once needed stays needed, so two passes settle both.
    for (int pass = 0; pass < 2 && enabled_; ++pass) {
      across = ExtentFor(view()).across.Range() > 0;
      down = ExtentFor(view()).down.Range() > 0;
    }
    const QSize shown = view();
    const Extent extent = ExtentFor(shown);
    horizontal_position_ = extent.across.Position();
    vertical_position_ = extent.down.Position();
    SetBar(horizontal_, across, extent.across, QRect(0, shown.height(), shown.width(), bar_height));
    const int top = top_bars_end_->y() + top_bars_end_->height();
    SetBar(vertical_, down, extent.down,
           QRect(shown.width(), top, bar_width, shown.height() - top));
  }

  // The wheel over the picture or the client area scrolls down and up, with
  // Shift across, as far as a bar reaches; with Ctrl it belongs to the zoom.
  bool Wheel(const QWheelEvent& wheel) {
    if (wheel.modifiers().testFlag(Qt::ControlModifier)) return false;
    const QPoint turned = wheel.angleDelta();
    const bool across = wheel.modifiers().testFlag(Qt::ShiftModifier) || turned.y() == 0;
    QScrollBar* bar = across ? horizontal_ : vertical_;
    if (bar->isHidden()) return true;
    const int notches = across && turned.x() != 0 ? turned.x() : turned.y();
    const int step = bar->singleStep() * QApplication::wheelScrollLines();
    bar->setValue(bar->value() - notches * step / QWheelEvent::DefaultDeltasPerStep);
    return true;
  }

  static void SetBar(QScrollBar* bar, bool needed, const ScrollAxis& axis, const QRect& place) {
    bar->setVisible(needed);
    if (!needed) return;
    // Setting the range and the value is no scroll by the user.
    const QSignalBlocker quiet(bar);
    bar->setGeometry(place);
    bar->setRange(0, axis.Range());
    bar->setPageStep(axis.view);
    bar->setValue(axis.Position());
    bar->raise();
  }

  // The thumb moved by `delta`: the picture and the home view move the
  // other way, keeping the range.
  void ScrollBy(QPoint delta) {
    scrolling_ = true;
    home_ -= delta;
    picture_->move(picture_->pos() - delta);
    scrolling_ = false;
    Update();
  }

  QWidget* client_;
  QWidget* picture_;
  QWidget* top_bars_end_;  // the bars start under it
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  QPoint home_;  // in client coordinates
  int horizontal_position_ = 0;
  int vertical_position_ = 0;
  bool enabled_ = true;
  bool scrolling_ = false;
};

void TForm1::BuildScrollBars() {
  scroller_ = new PictureScroller(client_area_, image_, status_bar_);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // Only the keypad's + and − zoom, whatever other modifiers are held.
  if (!modifiers.testFlag(Qt::KeypadModifier)) return;
  std::optional<QSize> zoomed;
  if (key == Qt::Key_Plus) zoomed = KeypadZoomIn(image_->size());
  if (key == Qt::Key_Minus) zoomed = KeypadZoomOut(image_->size());
  if (zoomed) ZoomTo(*zoomed);
}

void TForm1::ZoomTo(QSize size) {
  image_->SetAutoSize(false);
  image_->SetStretch(true);
  image_->resize(size);
  FormResize();
}

void TForm1::ZoomAround(QPoint point, bool in) {
  if (image_->isHidden()) return;
  const QSize old_size = image_->size();
  const std::optional<QSize> zoomed = in ? KeypadZoomIn(old_size) : KeypadZoomOut(old_size);
  if (!zoomed || old_size.isEmpty()) return;
  // The point of the picture under `point` stays there.
  const QPoint from_point = image_->pos() - point;
  const QPoint place(point.x() + from_point.x() * zoomed->width() / old_size.width(),
                     point.y() + from_point.y() * zoomed->height() / old_size.height());
  image_->SetAutoSize(false);
  image_->SetStretch(true);
  image_->setGeometry(QRect(place, *zoomed));
}

void TForm1::Zoomin1Click() { ZoomTo(ZoomIn(image_->size())); }

void TForm1::Zoomout1Click() { ZoomTo(ZoomOut(image_->size())); }

void TForm1::MoveImageBy(int dx, int dy) { image_->move(image_->pos() + QPoint(dx, dy)); }

void TForm1::d1Click() { MoveImageBy(0, kMoveStep); }

void TForm1::Down1Click() { MoveImageBy(0, -kMoveStep); }

void TForm1::Left1Click() { MoveImageBy(kMoveStep, 0); }

void TForm1::Right1Click() { MoveImageBy(-kMoveStep, 0); }

void TForm1::Autosizetoform1Click() {
  if (is_fit_to_window_) {
    is_fit_to_window_ = false;
    image_->SetStretch(false);
    image_->SetAutoSize(true);
  } else {
    is_fit_to_window_ = true;
    image_->SetStretch(true);
    image_->SetAutoSize(false);
    image_->resize(FitOnToggle(image_->size(), client_area_->size(), is_full_screen_));
    // Centred on every fit: the picture kept its place, which a change of
    // mode moves off the middle.
    image_->move(FittedPlace(image_->size(), client_area_->size(), tool_bar_->isHidden()));
  }
  // The context menu's entry follows this mark.
  Action(CommandId::kFitToWindow)->setChecked(is_fit_to_window_);
}

void TForm1::Fullscreen1Click() { ToggleFullScreen(); }

void TForm1::SetTopMenusVisible(bool visible) {
  // The entries go, their actions stay: the window holds them as well, so
  // their keys keep working.
  for (QMenu* menu : top_menus_) menu->menuAction()->setVisible(visible);
  menuBar()->setVisible(visible);
  // The client area takes or gives back the bar's room now, not on the
  // next pass of the event loop.
  layout()->activate();
}

void TForm1::ToggleFullScreen() {
  // Off and on again fits the picture to the client area of the new mode.
  const auto refresh_fit = [this] {
    if (!is_fit_to_window_) return;
    Autosizetoform1Click();
    Autosizetoform1Click();
  };
  if (!is_full_screen_) {
    saved_bounds_ = geometry();
    scroller_->SetEnabled(false);
    // Covering the screen first makes the resize events run now: a window
    // manager may apply the full-screen state later, or not at all.
    setGeometry(PrimaryScreen());
    showFullScreen();
    SetTopMenusVisible(false);
    is_full_screen_ = true;
    status_bar_->hide();
    tool_bar_->hide();
    refresh_fit();
    if (image_->height() >= PrimaryScreen().height()) image_->move(image_->x(), 0);
  } else {
    scroller_->SetEnabled(true);
    SetTopMenusVisible(true);
    tool_bar_->show();
    status_bar_->show();
    showNormal();
    setGeometry(saved_bounds_);
    refresh_fit();
    is_full_screen_ = false;
  }
}

}  // namespace vorsel::ui
