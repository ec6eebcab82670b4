// Thread starters that behave as a system out of threads, or as a busy one
// that runs a started thread late, does.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>

#include "thread_start.h"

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

// Holds the threads of StarterHeldBy until Open().
class Gate {
 public:
  void Open() {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      open_ = true;
    }
    opened_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> hold(lock_);
    opened_.wait(hold, [this] { return open_; });
  }

 private:
  std::mutex lock_;
  std::condition_variable opened_;
  bool open_ = false;
};

// Starts every thread, but runs its body only once `gate` opens.
inline ThreadStarter StarterHeldBy(std::shared_ptr<Gate> gate) {
  return [gate](std::function<void()> body) {
    return StartWorkerThread([gate, body = std::move(body)] {
      gate->Wait();
      body();
    });
  };
}

}  // namespace vorsel::codec::fixtures
