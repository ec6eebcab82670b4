#include <windows.h>

#include <bit>
#include <thread>

#include "platform/usable_cores.h"

namespace vorsel::codec::platform {

unsigned UsableCores() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  // The mask covers the process's processor group, 64 processors at most.
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0)
    return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(process)));
  return std::thread::hardware_concurrency();
}

}  // namespace vorsel::codec::platform
