// Signals that end the process, and the consoles' Ctrl+C, met so that a
// run's temporary output never outlives it.
#pragma once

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

}  // namespace vorsel::cli
