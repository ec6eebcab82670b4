#include "cli/interrupt.h"

#include <signal.h>

#include <csignal>

namespace vorsel::cli {
namespace {

// A signal handler can reach nothing but a flag of this type.
volatile std::sig_atomic_t caught_signal = 0;

void RememberSignal(int signal_number) { caught_signal = signal_number; }

constexpr int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = RememberSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kCaughtSignals) sigaction(signal_number, &action, nullptr);
}

int InterruptSignal() { return caught_signal; }

void ReraiseInterrupt() {
  const int signal_number = caught_signal;
  if (signal_number == 0) return;
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace vorsel::cli
