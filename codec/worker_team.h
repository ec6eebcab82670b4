// Threads that share one pass, and the lock and the two signals through
// which they and the thread that started them meet.
//
// The starting thread (the writer) keeps the pass's bookkeeping (progress,
// the sink, the order of the output) and only waits on the others; workers
// do the reading and the coding. Each side has a signal of its own: a
// worker that finishes a piece wakes the writer alone, and the writer that
// frees a slot wakes one worker, never the whole team.
//
// A thread that the system refuses to start is no error: the team goes on
// with those that started, and a pass whose team has none runs on the
// writer alone. The first exception a worker throws, of any type, stops the
// team and is thrown again by Finish() on the starting thread, so a read
// error, a changed source or a failed allocation surfaces where it would
// have on one thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "thread_start.h"

namespace vorsel::codec {

class WorkerTeam {
 public:
  // Starts up to `count` threads, each running `work(index)` once, with
  // the indices 0 .. size() − 1.
  WorkerTeam(unsigned count, std::function<void(unsigned)> work,
             const ThreadStarter& start = StartWorkerThread);
  // Stops and joins the threads; an exception of theirs is dropped here.
  ~WorkerTeam();
  WorkerTeam(const WorkerTeam&) = delete;
  WorkerTeam& operator=(const WorkerTeam&) = delete;

  // The threads that started.
  unsigned size() const { return static_cast<unsigned>(threads_.size()); }

  // Guards the pass's shared state; both signals are given under it or
  // after a change made under it.
  std::mutex& lock() { return lock_; }
  // Workers wait here for something to take; WakeOneWorker() when one slot
  // frees.
  std::condition_variable& workers() { return workers_; }
  void WakeOneWorker() { workers_.notify_one(); }
  // The writer waits here for the piece it writes next.
  std::condition_variable& writer() { return writer_; }
  void WakeWriter() { writer_.notify_one(); }

  // Asks every worker to stop at its next look at stopping(); wakes all.
  void Stop();
  bool stopping() const { return stopping_.load(std::memory_order_relaxed); }
  // True once a worker has failed; Finish() then throws its exception.
  bool failed() const { return failed_.load(std::memory_order_relaxed); }

  // Stops and joins the threads, then throws the first worker exception,
  // if any. Called once the writer has taken all it needs.
  void Finish();

 private:
  void Run(unsigned index);
  void Join();

  std::function<void(unsigned)> work_;
  std::mutex lock_;
  std::condition_variable workers_;
  std::condition_variable writer_;
  std::atomic<bool> stopping_ = false;
  std::atomic<bool> failed_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

// How long the starting thread waits between two progress reports when no
// worker has signalled: the window keeps answering during a long piece.
inline constexpr std::chrono::milliseconds kProgressInterval{20};

}  // namespace vorsel::codec
