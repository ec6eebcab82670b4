#include <sched.h>

#include <thread>

#include "platform/usable_cores.h"

namespace vorsel::codec::platform {

unsigned UsableCores() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // A machine of more than 1024 processors needs a larger mask than
  // cpu_set_t and fails here: it gets the online count.
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::thread::hardware_concurrency();
}

}  // namespace vorsel::codec::platform
