// Signals that end the process, and the consoles' Ctrl+C, met so that a
// run's temporary output never outlives it.
#pragma once

#include <cstdint>

namespace vorsel::cli {

// From now on: POSIX: HUP, INT, TERM, PIPE, ALRM, USR1, USR2, VTALRM and
// PROF (each unless it was ignored at the start, as under nohup) remove the
// run's named partial files and end the process by the same signal, at
// once, wherever the run is; SIGXFSZ is ignored, so that the write that
// meets the file size limit fails as "File too large". Windows: Ctrl+C,
// Ctrl+Break and the closing of the console (as SIGINT, SIGBREAK, SIGTERM)
// ask the run to stop, which removes its temporary file.
void CatchInterrupts();
// From now on, a run that reaches std::terminate ends with a message and
// status 1, its named partial files removed, never in an abort. Memory so
// short that the C++ runtime cannot allocate even the std::bad_alloc to
// throw is how a sound run gets there: it says "huf: out of memory".
void EndTerminatedRunsQuietly();
// Windows: the signal that asked the process to stop, or 0. Always 0 on
// POSIX, where the handler ends the process itself.
int InterruptSignal();
// Windows: ends the process with the status of an interrupt when one was
// caught; returns otherwise, as it always does on POSIX.
void ReraiseInterrupt();

// The signals that end a run, held back from just before an output's commit
// (its last flush, then the naming) until the run's status is fixed: a run
// whose output has its name ends with that run's status, never with 128+N
// and the output in place, and a run that a signal ends never leaves its
// output named. Release() lets a held signal end the process at once,
// before the next FILE starts; the destructor does not, so that after the
// last FILE they stay held to the exit. POSIX: blocked on the calling
// thread, the one that commits (the workers always block them). Windows: an
// interrupt caught while held no longer decides the exit status.
class InterruptHold {
 public:
  void Hold();
  void Release();
  bool held() const { return held_; }

 private:
  bool held_ = false;
  // POSIX: the signals that Hold() blocked, one bit each, and only those:
  // one that the process was started with blocked stays blocked.
  std::uint64_t newly_blocked_ = 0;
};

}  // namespace vorsel::cli
