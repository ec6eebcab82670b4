// A thread starter that behaves as a system out of threads does.
#pragma once

#include <memory>
#include <system_error>

#include "codec/thread_start.h"

namespace vorsel::codec::fixtures {

// Starts the first `allowed` threads asked for and refuses the rest with
// the error std::thread gives when the system has no thread to spare.
inline ThreadStarter StarterThatRefusesAfter(unsigned allowed) {
  auto left = std::make_shared<unsigned>(allowed);
  return [left](std::function<void()> body) {
    if (*left == 0)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    --*left;
    return StartWorkerThread(std::move(body));
  };
}

}  // namespace vorsel::codec::fixtures
