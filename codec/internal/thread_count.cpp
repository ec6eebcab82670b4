#include "codec/thread_count.h"

#include <thread>

namespace vorsel::codec {

unsigned ResolveThreadCount(unsigned requested) {
  if (requested != kEveryCore) return requested;
  // The online cores, on every system; 0 when it cannot tell.
  const unsigned online = std::thread::hardware_concurrency();
  return online > 0 ? online : 1;
}

}  // namespace vorsel::codec
