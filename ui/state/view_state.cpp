#include "ui/state/view_state.h"

namespace vorsel::ui {

void ViewState::EnterFullScreen(const QRect& normal_bounds) {
  saved_bounds_ = normal_bounds;
  is_full_screen_ = true;
}

void ViewState::LeaveFullScreen() { is_full_screen_ = false; }

bool ViewState::ToggleFitToWindow() {
  is_fit_to_window_ = !is_fit_to_window_;
  return is_fit_to_window_;
}

}  // namespace vorsel::ui
