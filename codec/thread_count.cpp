/*
 * An explicit count passes unchanged; a failed sysconf query (-1) gives one thread.
 */
#include "thread_count.h"

#include <unistd.h>

namespace vorsel::codec {

unsigned ResolveThreadCount(unsigned requested) {
  if (requested != kEveryCore) return requested;
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1;
}

}  // namespace vorsel::codec
