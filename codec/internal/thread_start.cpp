#include "thread_start.h"

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#endif

namespace vorsel::codec {

#ifndef _WIN32
namespace {

// Blocks the signals that end a run on the calling thread for as long as it
// lives, and restores the mask it had.
class BlockedRunSignals {
 public:
  BlockedRunSignals() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal :
         {SIGHUP, SIGINT, SIGTERM, SIGPIPE, SIGXFSZ, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF})
      sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous_);
  }
  ~BlockedRunSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  BlockedRunSignals(const BlockedRunSignals&) = delete;
  BlockedRunSignals& operator=(const BlockedRunSignals&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

std::thread StartWorkerThread(std::function<void()> body) {
  const BlockedRunSignals blocked;
  return std::thread(std::move(body));
}
#else
std::thread StartWorkerThread(std::function<void()> body) { return std::thread(std::move(body)); }
#endif

}  // namespace vorsel::codec
