// Full-screen mode of MainWindow: the window covers the screen without its
// menu, toolbar and status bar, and goes back to the bounds it had.

#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

#include "ui/main_window.h"
#include "ui/picture/picture_area.h"
#include "ui/status_panels.h"

namespace vorsel::ui {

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
  if (!view_.isFullScreen()) {
    const QRect normal_bounds = geometry();
    picture_->setScrolling(false);
    // Covering the screen first makes the resize events run now: a window
    // manager may apply the full-screen state later, or not at all. They
    // centre the picture for normal mode still.
    setGeometry(QGuiApplication::primaryScreen()->geometry());
    showFullScreen();
    setTopMenusVisible(false);
    view_.enterFullScreen(normal_bounds);
    status_panels_->hide();
    tool_bar_->hide();
    picture_->refitToMode();
    picture_->placeForFullScreen();
  } else {
    picture_->setScrolling(true);
    setTopMenusVisible(true);
    tool_bar_->show();
    status_panels_->show();
    showNormal();
    setGeometry(view_.savedBounds());
    // The resize events above still centre for full-screen mode, and the
    // refit uses the whole client height.
    picture_->refitToMode();
    view_.leaveFullScreen();
  }
}

}  // namespace vorsel::ui
