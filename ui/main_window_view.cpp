// Full-screen mode of MainWindow: the window covers the screen without its
// menu, toolbar and status bar, and goes back to the bounds it had.

#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

#include "main_window_private.h"
#include "ui/picture/picture_area.h"
#include "ui/status_panels.h"

namespace vorsel::ui {

void MainWindow::Private::setTopMenusVisible(bool visible) {
  // The entries go, their actions stay: the window holds them as well, so
  // their keys keep working.
  for (QMenu* menu : top_menus_) menu->menuAction()->setVisible(visible);
  q->menuBar()->setVisible(visible);
  // The client area takes or gives back the bar's room now, not on the
  // next pass of the event loop.
  q->layout()->activate();
}

void MainWindow::toggleFullScreen() {
  if (!d->view_.isFullScreen()) {
    const QRect normal_bounds = geometry();
    d->picture_->setScrolling(false);
    // Covering the screen first makes the resize events run now: a window
    // manager may apply the full-screen state later, or not at all. They
    // centre the picture for normal mode still.
    setGeometry(QGuiApplication::primaryScreen()->geometry());
    showFullScreen();
    d->setTopMenusVisible(false);
    d->view_.enterFullScreen(normal_bounds);
    d->status_panels_->hide();
    d->tool_bar_->hide();
    d->picture_->refitToMode();
    d->picture_->placeForFullScreen();
  } else {
    d->picture_->setScrolling(true);
    d->setTopMenusVisible(true);
    d->tool_bar_->show();
    d->status_panels_->show();
    showNormal();
    setGeometry(d->view_.savedBounds());
    // The resize events above still centre for full-screen mode, and the
    // refit uses the whole client height.
    d->picture_->refitToMode();
    d->view_.leaveFullScreen();
  }
}

}  // namespace vorsel::ui
