// How the window shows its picture: full-screen mode with the bounds to go
// back to, fit-to-window mode, and the background colour. The window's view
// commands switch it; the openers and the compress command read it.
#pragma once

#include <QRect>
#include <QtGlobal>

namespace vorsel::ui {

class ViewState {
 public:
  bool isFullScreen() const { return is_full_screen_; }
  bool isFitToWindow() const { return is_fit_to_window_; }

  // Keeps `normal_bounds`, the window's geometry in normal mode, for the way
  // back; only entering writes them.
  void enterFullScreen(const QRect& normal_bounds);
  void leaveFullScreen();
  // The bounds kept on entering full-screen mode.
  const QRect& savedBounds() const { return saved_bounds_; }

  // Switches fit-to-window mode and returns whether it is now on. The mode
  // survives opening other files and full-screen switches.
  bool toggleFitToWindow();

  // The colour wherever neither the picture nor the text preview covers the
  // client area, as 0xAARRGGBB; black at start. The colour dialog opens
  // with it.
  quint32 backgroundArgb() const { return background_argb_; }
  void setBackgroundArgb(quint32 argb) { background_argb_ = argb; }

 private:
  bool is_full_screen_ = false;
  bool is_fit_to_window_ = false;
  QRect saved_bounds_;
  quint32 background_argb_ = 0xff000000;
};

}  // namespace vorsel::ui
