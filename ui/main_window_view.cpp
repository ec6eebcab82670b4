// The picture commands of MainWindow: zoom by menu and keypad, the fit to the
// window, the picture moves and full-screen mode.

#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

#include "ui/main_window.h"
#include "ui/picture/image_view.h"
#include "ui/picture/picture_scroller.h"
#include "ui/picture/view_geometry.h"
#include "ui/status_panels.h"

namespace vorsel::ui {
namespace {

constexpr int kMoveStep = 15;

QRect primaryScreen() { return QGuiApplication::primaryScreen()->geometry(); }

}  // namespace

void MainWindow::zoomByKeypad(int key, Qt::KeyboardModifiers modifiers) {
  // Only the keypad's + and − zoom, whatever other modifiers are held.
  if (!modifiers.testFlag(Qt::KeypadModifier)) return;
  std::optional<QSize> zoomed;
  if (key == Qt::Key_Plus) zoomed = keypadZoomedIn(image_view_->size());
  if (key == Qt::Key_Minus) zoomed = keypadZoomedOut(image_view_->size());
  if (zoomed) zoomTo(*zoomed);
}

void MainWindow::zoomTo(QSize size) {
  image_view_->setAutoSize(false);
  image_view_->setStretch(true);
  image_view_->resize(size);
  onClientResized();
}

void MainWindow::zoomAround(QPoint point, bool in) {
  if (image_view_->isHidden()) return;
  const QSize old_size = image_view_->size();
  const std::optional<QSize> zoomed = in ? keypadZoomedIn(old_size) : keypadZoomedOut(old_size);
  if (!zoomed || old_size.isEmpty()) return;
  // The point of the picture under `point` stays there.
  const QPoint from_point = image_view_->pos() - point;
  const QPoint place(point.x() + from_point.x() * zoomed->width() / old_size.width(),
                     point.y() + from_point.y() * zoomed->height() / old_size.height());
  image_view_->setAutoSize(false);
  image_view_->setStretch(true);
  image_view_->setGeometry(QRect(place, *zoomed));
}

void MainWindow::zoomIn() { zoomTo(zoomedIn(image_view_->size())); }

void MainWindow::zoomOut() { zoomTo(zoomedOut(image_view_->size())); }

void MainWindow::moveImageBy(int dx, int dy) {
  image_view_->move(image_view_->pos() + QPoint(dx, dy));
}

void MainWindow::moveImageDown() { moveImageBy(0, kMoveStep); }

void MainWindow::moveImageUp() { moveImageBy(0, -kMoveStep); }

void MainWindow::moveImageRight() { moveImageBy(kMoveStep, 0); }

void MainWindow::moveImageLeft() { moveImageBy(-kMoveStep, 0); }

void MainWindow::toggleFitToWindow() {
  if (view_.toggleFitToWindow()) {
    image_view_->setStretch(true);
    image_view_->setAutoSize(false);
    image_view_->resize(
        fitOnToggle(image_view_->size(), client_area_->size(), view_.isFullScreen()));
    // Centred on every fit: the picture kept its place, which a change of
    // mode moves off the middle.
    image_view_->move(
        fittedPlace(image_view_->size(), client_area_->size(), tool_bar_->isHidden()));
  } else {
    image_view_->setStretch(false);
    image_view_->setAutoSize(true);
  }
  // The context menu's entry follows this mark.
  action(Command::kFitToWindow)->setChecked(view_.isFitToWindow());
}

void MainWindow::setTopMenusVisible(bool visible) {
  // The entries go, their actions stay: the window holds them as well, so
  // their keys keep working.
  for (QMenu* menu : top_menus_) menu->menuAction()->setVisible(visible);
  menuBar()->setVisible(visible);
  // The client area takes or gives back the bar's room now, not on the
  // next pass of the event loop.
  layout()->activate();
}

void MainWindow::toggleFullScreen() {
  // Off and on again fits the picture to the client area of the new mode.
  const auto refresh_fit = [this] {
    if (!view_.isFitToWindow()) return;
    toggleFitToWindow();
    toggleFitToWindow();
  };
  if (!view_.isFullScreen()) {
    const QRect normal_bounds = geometry();
    scroller_->setEnabled(false);
    // Covering the screen first makes the resize events run now: a window
    // manager may apply the full-screen state later, or not at all. They
    // centre the picture for normal mode still.
    setGeometry(primaryScreen());
    showFullScreen();
    setTopMenusVisible(false);
    view_.enterFullScreen(normal_bounds);
    status_panels_->hide();
    tool_bar_->hide();
    refresh_fit();
    if (image_view_->height() >= primaryScreen().height()) image_view_->move(image_view_->x(), 0);
  } else {
    scroller_->setEnabled(true);
    setTopMenusVisible(true);
    tool_bar_->show();
    status_panels_->show();
    showNormal();
    setGeometry(view_.savedBounds());
    // The resize events above still centre for full-screen mode, and the
    // refit uses the whole client height.
    refresh_fit();
    view_.leaveFullScreen();
  }
}

}  // namespace vorsel::ui
