#include <io.h>
#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "cli/interrupt.h"

namespace vorsel::cli {
namespace {

// The console calls the handler on a thread of its own.
std::atomic<int> caught_signal = 0;

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      caught_signal = SIGINT;
      return TRUE;
    case CTRL_BREAK_EVENT:
      caught_signal = SIGBREAK;
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      caught_signal = SIGTERM;
      // The system ends the process as soon as this returns. Waiting gives
      // the run time to notice, remove its temporary file and end the
      // process itself; the system allows a closing console 5 s.
      ::Sleep(4000);
      return TRUE;
    default:
      return FALSE;
  }
}

// No list of partial names here: an output's temporary file stays under
// its recognisable name, as after any run that the system ends.
[[noreturn]] void EndTerminatedRun() {
  // Without an exception in hand, the runtime could not allocate one.
  const std::string_view message =
      std::current_exception() ? "huf: unexpected error\n" : "huf: out of memory\n";
  ::_write(2, message.data(), static_cast<unsigned>(message.size()));
  std::_Exit(1);
}

}  // namespace

void EndTerminatedRunsQuietly() { std::set_terminate(EndTerminatedRun); }

// The console's handler only sets caught_signal; main() leaves it alone
// while held.
void InterruptHold::Hold() { held_ = true; }
void InterruptHold::Release() { held_ = false; }

void CatchInterrupts() { ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

int InterruptSignal() { return caught_signal; }

void ReraiseInterrupt() {
  if (caught_signal == 0) return;
  // The status that the console's own Ctrl+C handling would have left.
  ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace vorsel::cli
