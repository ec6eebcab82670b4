/*
 * Scales byte counts by a shared shift, so setGaugeMaximum() must run before showDone().
 */
#include "commands/run_progress.h"

#include <algorithm>
#include <limits>

namespace vorsel::commands {

// For 5000000000 bytes the shift stops at 2, giving a maximum of 1250000000.
void RunProgress::setGaugeMaximum(qint64 bytes) {
  gauge_shift_ = 0;
  while ((bytes >> gauge_shift_) > std::numeric_limits<int>::max()) ++gauge_shift_;
  gauge_maximum_ = static_cast<int>(bytes >> gauge_shift_);
  feedback_.setGaugePosition(0);
  feedback_.setGaugeMaximum(gauge_maximum_);
}

void RunProgress::showDone(std::uint64_t done) {
  feedback_.setGaugePosition(
      static_cast<int>(std::min<std::uint64_t>(done >> gauge_shift_, gauge_maximum_)));
}

}  // namespace vorsel::commands
