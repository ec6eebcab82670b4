#include <pthread.h>
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <exception>
#include <string_view>

#include "cli/interrupt.h"
#include "codec/platform/partial_names.h"

namespace vorsel::cli {
namespace {

// The signals whose default action ends the process, and that can be
// caught. SIGXFSZ is not among them: it is ignored, so that a write past
// the file size limit fails with EFBIG and is reported as an error.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGTERM,   SIGPIPE, SIGALRM,
                                  SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF};

// Says which unfinished file the output's folder kept (it lost its write
// permission during the run), with writev() alone, as a handler may.
void SayNameLeft(std::string_view name) noexcept {
  constexpr std::string_view kBefore =
      "huf: the output's folder no longer lets huf remove its unfinished file ";
  constexpr std::string_view kAfter = "; remove it once the folder may be written\n";
  iovec parts[] = {{const_cast<char*>(kBefore.data()), kBefore.size()},
                   {const_cast<char*>(name.data()), name.size()},
                   {const_cast<char*>(kAfter.data()), kAfter.size()}};
  [[maybe_unused]] const ssize_t written = ::writev(STDERR_FILENO, parts, 3);
}

// Removes the run's named partial files and ends the process by the same
// signal with its default action, so that the parent sees the usual
// status. Ending here, not at the next check of a flag, is what ends a run
// blocked for good (a write to a pipe whose reader has stopped) whatever
// it was doing when the signal came.
void EndBySignal(int signal_number) {
  codec::platform::RemovePartialNames(SayNameLeft);
  ::signal(signal_number, SIG_DFL);
  // Blocked while this handler runs, it takes effect on the return.
  ::raise(signal_number);
}

[[noreturn]] void EndTerminatedRun() {
  codec::platform::RemovePartialNames(SayNameLeft);
  // Without an exception in hand, the runtime could not allocate one.
  const std::string_view message =
      std::current_exception() ? "huf: unexpected error\n" : "huf: out of memory\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message.data(), message.size());
  ::_exit(1);
}

}  // namespace

void EndTerminatedRunsQuietly() { std::set_terminate(EndTerminatedRun); }

void InterruptHold::Hold() {
  if (held_) return;
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal_number : kEndingSignals) sigaddset(&ending, signal_number);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &ending, &previous);
  newly_blocked_ = 0;
  for (const int signal_number : kEndingSignals) {
    if (sigismember(&previous, signal_number) == 0)
      newly_blocked_ |= std::uint64_t{1} << signal_number;
  }
  held_ = true;
}

void InterruptHold::Release() {
  if (!held_) return;
  sigset_t newly;
  sigemptyset(&newly);
  for (const int signal_number : kEndingSignals) {
    if ((newly_blocked_ >> signal_number & 1) != 0) sigaddset(&newly, signal_number);
  }
  held_ = false;
  // One that came meanwhile ends the process here, by its handler.
  pthread_sigmask(SIG_UNBLOCK, &newly, nullptr);
}

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = EndBySignal;
  // One handler at a time: a second signal waits until the first is done.
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kEndingSignals) sigaddset(&action.sa_mask, signal_number);
  for (const int signal_number : kEndingSignals) {
    struct sigaction inherited {};
    // A signal ignored at the start (nohup, a background job) stays ignored.
    if (sigaction(signal_number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
      continue;
    sigaction(signal_number, &action, nullptr);
  }
  ::signal(SIGXFSZ, SIG_IGN);
}

// The handler ends the process itself: no run ever sees a caught signal.
int InterruptSignal() { return 0; }

void ReraiseInterrupt() {}

}  // namespace vorsel::cli
