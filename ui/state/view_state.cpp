/*
 * Records mode switches without touching a window; leaving full screen clears only the flag, so
 * savedBounds() keeps its value.
 */
#include "ui/state/view_state.h"

namespace vorsel::ui {

void ViewState::enterFullScreen(const QRect& normal_bounds) {
  saved_bounds_ = normal_bounds;
  is_full_screen_ = true;
}

void ViewState::leaveFullScreen() { is_full_screen_ = false; }

bool ViewState::toggleFitToWindow() {
  is_fit_to_window_ = !is_fit_to_window_;
  return is_fit_to_window_;
}

}  // namespace vorsel::ui
