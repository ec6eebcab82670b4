#include "commands/run_progress.h"

#include <algorithm>
#include <limits>

#include "codec/codec_error.h"

namespace vorsel::commands {
namespace {

constexpr quint32 kPumpIntervalMs = 20;

}  // namespace

RunProgress::RunProgress(CommandFeedback& feedback, const bool& cancelled)
    : feedback_(feedback), cancelled_(cancelled), last_pump_ticks_(feedback.TickCount()) {}

void RunProgress::SetGaugeMaximum(qint64 bytes) {
  gauge_shift_ = 0;
  while ((bytes >> gauge_shift_) > std::numeric_limits<int>::max()) ++gauge_shift_;
  gauge_maximum_ = static_cast<int>(bytes >> gauge_shift_);
  feedback_.SetGaugePosition(0);
  feedback_.SetGaugeMaximum(gauge_maximum_);
}

void RunProgress::PumpOnce() {
  feedback_.PumpEvents();
  last_pump_ticks_ = feedback_.TickCount();
  if (cancelled_) {
    throw vorsel::codec::CodecError(vorsel::codec::Reason::kCancelled);
  }
}

vorsel::codec::Progress RunProgress::Pumping() {
  return [this](std::uint64_t done, std::uint64_t) { return Report(done, false); };
}

vorsel::codec::Progress RunProgress::Advancing() {
  return [this](std::uint64_t done, std::uint64_t) { return Report(done, true); };
}

bool RunProgress::Report(quint64 done, bool moves_gauge) {
  if (moves_gauge) {
    feedback_.SetGaugePosition(
        static_cast<int>(std::min<quint64>(done >> gauge_shift_, gauge_maximum_)));
  }
  const quint32 now = feedback_.TickCount();
  // Unsigned subtraction stays right across a wrap of the tick counter.
  if (static_cast<quint32>(now - last_pump_ticks_) >= kPumpIntervalMs) {
    feedback_.PumpEvents();
    last_pump_ticks_ = feedback_.TickCount();
  }
  return !cancelled_;
}

}  // namespace vorsel::commands
