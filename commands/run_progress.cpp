#include "commands/run_progress.h"

#include <algorithm>
#include <limits>

#include "codec/codec_error.h"

namespace vorsel::commands {
namespace {

constexpr quint32 kPumpIntervalMs = 20;

}  // namespace

RunProgress::RunProgress(CommandFeedback& feedback, const bool& cancelled)
    : feedback_(feedback), cancelled_(cancelled), last_pump_ticks_(feedback.tickCount()) {}

void RunProgress::setGaugeMaximum(qint64 bytes) {
  gauge_shift_ = 0;
  while ((bytes >> gauge_shift_) > std::numeric_limits<int>::max()) ++gauge_shift_;
  gauge_maximum_ = static_cast<int>(bytes >> gauge_shift_);
  feedback_.setGaugePosition(0);
  feedback_.setGaugeMaximum(gauge_maximum_);
}

void RunProgress::pumpOnce() {
  feedback_.pumpEvents();
  last_pump_ticks_ = feedback_.tickCount();
  if (cancelled_) {
    throw vorsel::codec::CodecError(vorsel::codec::Reason::kCancelled);
  }
}

vorsel::codec::Progress RunProgress::pumping() {
  return [this](std::uint64_t done, std::uint64_t) { return report(done, false); };
}

vorsel::codec::Progress RunProgress::advancing() {
  return [this](std::uint64_t done, std::uint64_t) { return report(done, true); };
}

bool RunProgress::report(quint64 done, bool moves_gauge) {
  if (moves_gauge) {
    feedback_.setGaugePosition(
        static_cast<int>(std::min<quint64>(done >> gauge_shift_, gauge_maximum_)));
  }
  const quint32 now = feedback_.tickCount();
  // Unsigned subtraction stays right across a wrap of the tick counter.
  if (static_cast<quint32>(now - last_pump_ticks_) >= kPumpIntervalMs) {
    feedback_.pumpEvents();
    last_pump_ticks_ = feedback_.tickCount();
  }
  return !cancelled_;
}

}  // namespace vorsel::commands
