// Threads that share one pass, and the one lock and signal through which
// they and the thread that started them meet.
//
// The starting thread keeps the pass's bookkeeping (progress, the sink, the
// order of the output) and only waits on the others; workers do the reading
// and the coding. The first exception a worker throws stops the team and is
// thrown again by Finish() on the starting thread, so a read error or a
// changed source surfaces where it would have on one thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vorsel::codec {

class WorkerTeam {
 public:
  // Starts `count` threads, each running `work(index)` once.
  WorkerTeam(unsigned count, std::function<void(unsigned)> work);
  // Stops and joins the threads; an exception of theirs is dropped here.
  ~WorkerTeam();
  WorkerTeam(const WorkerTeam&) = delete;
  WorkerTeam& operator=(const WorkerTeam&) = delete;

  // Guards the pass's shared state; `changed` is signalled under it.
  std::mutex& lock() { return lock_; }
  std::condition_variable& changed() { return changed_; }

  // Asks every worker to stop at its next look at stopping(); wakes waiters.
  void Stop();
  bool stopping() const { return stopping_.load(std::memory_order_relaxed); }
  // True once a worker has failed; Finish() then throws its exception.
  bool failed() const { return failed_.load(std::memory_order_relaxed); }

  // Joins the threads, then throws the first worker exception, if any.
  void Finish();

 private:
  void Run(unsigned index);

  std::function<void(unsigned)> work_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::atomic<bool> stopping_ = false;
  std::atomic<bool> failed_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

// How long the starting thread waits between two progress reports when no
// worker has signalled: the window keeps answering during a long piece.
inline constexpr std::chrono::milliseconds kProgressInterval{20};

}  // namespace vorsel::codec
