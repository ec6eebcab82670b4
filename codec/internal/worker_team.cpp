/*
 * Hands jobs to waiting threads by raising a job number under the lock; each thread compares it
 * with the last number it served. A count of busy threads falls as they leave, and ending a job
 * waits for zero. A team without threads therefore ends its jobs at once.
 */
#include "worker_team.h"

namespace vorsel::codec {

WorkerTeam::WorkerTeam(unsigned count, const ThreadStarter& start) {
  // Reserved first, so that push_back cannot fail to allocate while holding a running thread,
  // whose destruction would end the program.
  threads_.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    try {
      threads_.push_back(start([this, i] { Serve(i); }));
    } catch (...) {
      // Out of threads (or of memory for one): the team is those it has.
      break;
    }
  }
}

WorkerTeam::~WorkerTeam() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    closing_ = true;
  }
  jobs_.notify_all();
  Stop();
  for (std::thread& thread : threads_) thread.join();
}

WorkerTeam::Job WorkerTeam::Run(std::function<void(unsigned)> work) {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    work_ = std::move(work);
    ++job_;
    busy_ = size();
    stopping_ = false;
  }
  jobs_.notify_all();
  return Job(*this);
}

void WorkerTeam::Stop() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
  }
  workers_.notify_all();
  writer_.notify_all();
}

void WorkerTeam::Serve(unsigned index) {
  std::uint64_t served = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(lock_);
      jobs_.wait(hold, [&] { return closing_ || job_ != served; });
      if (closing_) return;
      served = job_;
    }
    try {
      work_(index);
    } catch (...) {
      {
        const std::lock_guard<std::mutex> hold(lock_);
        if (!failure_) failure_ = std::current_exception();
        failed_ = true;
      }
      // Called after the lock is released, because Stop() takes the same non-recursive mutex.
      Stop();
    }
    bool last;
    {
      const std::lock_guard<std::mutex> hold(lock_);
      last = --busy_ == 0;
    }
    if (last) idle_.notify_all();
  }
}

void WorkerTeam::End() {
  Stop();
  std::unique_lock<std::mutex> hold(lock_);
  idle_.wait(hold, [&] { return busy_ == 0; });
}

void WorkerTeam::Job::Finish() {
  if (!team_) return;
  WorkerTeam& team = *team_;
  // Cleared before the wait and the rethrow, so the destructor does not end the job a second time.
  team_ = nullptr;
  team.End();
  if (team.failure_) std::rethrow_exception(team.failure_);
}

}  // namespace vorsel::codec
