#include "worker_team.h"

namespace vorsel::codec {

WorkerTeam::WorkerTeam(unsigned count, std::function<void(unsigned)> work)
    : work_(std::move(work)) {
  threads_.reserve(count);
  try {
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this, i] { Run(i); });
  } catch (...) {
    Stop();
    for (std::thread& thread : threads_) thread.join();
    throw;
  }
}

WorkerTeam::~WorkerTeam() {
  Stop();
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
}

void WorkerTeam::Stop() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
}

void WorkerTeam::Run(unsigned index) {
  try {
    work_(index);
  } catch (...) {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      if (!failure_) failure_ = std::current_exception();
      failed_ = true;
      stopping_ = true;
    }
    changed_.notify_all();
  }
}

void WorkerTeam::Finish() {
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace vorsel::codec
