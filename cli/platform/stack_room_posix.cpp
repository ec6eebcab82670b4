#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <system_error>
#include <thread>

#include "cli/platform/stack_room.h"

namespace vorsel::cli {
namespace {

// Ten times what the deepest run (--codes on an archive with a tree deeper
// than 64 levels) has been seen to use.
constexpr rlim_t kStackRoom = rlim_t{1} << 20;

bool StackLimitIsSmall() {
  rlimit limit{};
  return ::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
         limit.rlim_cur < kStackRoom;
}

// Every thread started from now on gets the room, the workers among them.
bool GiveNewThreadsRoom() {
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  const bool given = ::pthread_attr_setstacksize(&attributes, kStackRoom) == 0 &&
                     ::pthread_setattr_default_np(&attributes) == 0;
  ::pthread_attr_destroy(&attributes);
  return given;
}

}  // namespace

int RunWithStackRoom(const std::function<int()>& work) {
  if (!StackLimitIsSmall()) return work();
  sigset_t every_signal;
  sigset_t previous;
  sigfillset(&every_signal);
  if (GiveNewThreadsRoom() && ::pthread_sigmask(SIG_BLOCK, &every_signal, &previous) == 0) {
    try {
      int status = 1;
      // Started with every signal blocked, it takes back this thread's mask.
      std::thread runner([&] {
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        status = work();
      });
      runner.join();
      return status;
    } catch (const std::system_error&) {
      ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
  }
  std::fprintf(stderr, "huf: the stack limit (ulimit -s) is too small: huf needs %llu KiB\n",
               static_cast<unsigned long long>(kStackRoom >> 10));
  return 1;
}

}  // namespace vorsel::cli
