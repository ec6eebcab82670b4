// The one-line progress display of a long run on a terminal: "FILE: 42 %",
// redrawn in place at most every 100 ms and erased when the file is done.
// On a pipe or a file it draws nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vorsel::cli {

class ProgressLine {
 public:
  // Draws on `stream` only when `enabled` (the stream is a terminal and the
  // user did not ask for quiet).
  ProgressLine(std::FILE* stream, bool enabled) : stream_(stream), enabled_(enabled) {}

  // Starts the clock of a new file; the first line appears 100 ms later, so
  // short runs show nothing.
  void Start(const std::string& name);
  void Update(std::uint64_t done, std::uint64_t total);
  // Removes the line, if one is shown.
  void Erase();

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr auto kRefreshInterval = std::chrono::milliseconds(100);

  std::FILE* stream_;
  bool enabled_;
  std::string name_;
  Clock::time_point last_draw_;
  std::size_t shown_width_ = 0;
};

}  // namespace vorsel::cli
