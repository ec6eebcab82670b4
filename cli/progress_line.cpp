/*
 * Redraws one line in place by starting each draw with a carriage return; Start sets the name and
 * clock that Update relies on, and Erase blanks the widest line drawn.
 */
#include "cli/progress_line.h"

#include <algorithm>

namespace vorsel::cli {

void ProgressLine::Start(const std::string& name) {
  name_ = name;
  last_draw_ = Clock::now();
}

void ProgressLine::Update(std::uint64_t done, std::uint64_t total) {
  if (!enabled_ || total == 0) return;
  const auto now = Clock::now();
  if (now - last_draw_ < kRefreshInterval) return;
  last_draw_ = now;
  // Computed in double, so a huge count times 100 cannot overflow; the cast truncates, so 999 of
  // 1000 shows 99.
  const int percent =
      static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total));
  const std::string line = name_ + ": " + std::to_string(percent) + " %";
  // Padding to the old width wipes the tail of a longer earlier line.
  std::fprintf(stream_, "\r%-*s", static_cast<int>(shown_width_), line.c_str());
  std::fflush(stream_);
  shown_width_ = std::max(shown_width_, line.size());
}

void ProgressLine::Erase() {
  if (shown_width_ == 0) return;
  std::fprintf(stream_, "\r%*s\r", static_cast<int>(shown_width_), "");
  std::fflush(stream_);
  shown_width_ = 0;
}

}  // namespace vorsel::cli
