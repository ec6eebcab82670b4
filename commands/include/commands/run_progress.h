// The gauge of one run: the bytes done of a pass, scaled to the gauge, which
// counts in int.
#pragma once

#include <QtGlobal>
#include <cstdint>

#include "commands/command_feedback.h"

namespace vorsel::commands {

class RunProgress {
 public:
  explicit RunProgress(CommandFeedback& feedback) : feedback_(feedback) {}

  // Sets the gauge's maximum to `bytes` and its position to 0. Files larger
  // than an int counts are counted in units of 2^k bytes.
  void setGaugeMaximum(qint64 bytes);
  // Moves the gauge to `done` bytes, at most to its end.
  void showDone(std::uint64_t done);

 private:
  CommandFeedback& feedback_;
  int gauge_shift_ = 0;
  int gauge_maximum_ = 0;
};

}  // namespace vorsel::commands
