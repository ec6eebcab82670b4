/*
 * Turns a kEveryCore request into the usable core count, or 1 when that is 0.
 */
#include "codec/thread_count.h"

#include "platform/usable_cores.h"

namespace vorsel::codec {

unsigned ResolveThreadCount(unsigned requested) {
  if (requested != kEveryCore) return requested;
  const unsigned usable = platform::UsableCores();
  return usable > 0 ? usable : 1;
}

}  // namespace vorsel::codec
