// Carries the codec's progress reports of one run to the gauge, keeps the
// window alive by pumping its events, and brings the user's cancel back to
// the codec.
#pragma once

#include <QtGlobal>

#include "codec/progress.h"
#include "commands/command_feedback.h"

namespace vorsel::commands {

class RunProgress {
 public:
  // `cancelled` is read after every pump: a cancel arrives through a pumped
  // event of the window.
  RunProgress(CommandFeedback& feedback, const bool& cancelled);

  // Sets the gauge's maximum to `bytes` and its position to 0. A gauge
  // counts in int, so larger files are counted in units of 2^k bytes.
  void setGaugeMaximum(qint64 bytes);

  // Pumps the window's events once, as after a new status label text, and
  // throws CodecError{kCancelled} when the user has cancelled meanwhile.
  void pumpOnce();

  // A callback for a pass that leaves the gauge alone (the counting pass).
  vorsel::codec::Progress pumping();
  // A callback for a pass whose bytes done move the gauge.
  vorsel::codec::Progress advancing();

 private:
  // Pumps when the last pump is ~20 ms old, so that a long pass costs no
  // more than its reports; returns false when the run is to stop.
  bool report(quint64 done, bool moves_gauge);

  CommandFeedback& feedback_;
  const bool& cancelled_;
  int gauge_shift_ = 0;
  int gauge_maximum_ = 0;
  quint32 last_pump_ticks_;
};

}  // namespace vorsel::commands
