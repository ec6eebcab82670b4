/*
 * Runs one function on several threads and carries the first exception to the starter: Run()
 * stores it under the lock, and Finish() reads it after Join(), when no worker can still write it.
 */
#include "worker_team.h"

namespace vorsel::codec {

WorkerTeam::WorkerTeam(unsigned count, std::function<void(unsigned)> work,
                       const ThreadStarter& start)
    : work_(std::move(work)) {
  // Reserved first, so push_back cannot fail while holding a running thread, whose destruction
  // would end the process.
  threads_.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    try {
      threads_.push_back(start([this, i] { Run(i); }));
    } catch (...) {
      // Out of threads (or of memory for one): the team is those it has.
      break;
    }
  }
}

WorkerTeam::~WorkerTeam() {
  Stop();
  Join();
}

void WorkerTeam::Stop() {
  {
    // Without the lock, a waiter could miss the wake between its check and its sleep.
    const std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  workers_.notify_all();
  writer_.notify_all();
}

void WorkerTeam::Run(unsigned index) {
  try {
    work_(index);
  } catch (...) {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      if (!failure_) failure_ = std::current_exception();
      failed_ = true;
    }
    // Outside the block above, since Stop() takes the same non-recursive mutex.
    Stop();
  }
}

void WorkerTeam::Join() {
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
}

void WorkerTeam::Finish() {
  Stop();
  Join();
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace vorsel::codec
