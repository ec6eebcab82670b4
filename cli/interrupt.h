// Ctrl-C and termination requests, turned into a cancel of the run in
// progress so that its temporary output file is removed before the process
// ends.
#pragma once

namespace vorsel::cli {

// Catches SIGINT, SIGTERM and SIGHUP from now on; on Windows, Ctrl+C,
// Ctrl+Break and the closing of the console (as SIGINT, SIGBREAK, SIGTERM).
void CatchInterrupts();
// The signal that asked the process to stop, or 0.
int InterruptSignal();
// Ends the process by the caught signal with its default action, so that
// the parent sees the usual status; returns only when no signal was caught.
void ReraiseInterrupt();

}  // namespace vorsel::cli
