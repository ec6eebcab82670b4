// Threads that share the passes of one run, and the lock and the two
// signals through which they and the thread that started them meet.
//
// The team's threads wait for a job; Run() gives them one, which each runs
// once, and its Finish() waits until every one has left it, so that the two
// passes of a compression share one team and start its threads once. The
// starting thread (the writer) keeps a pass's bookkeeping (progress, the
// sink, the order of the output) and does the work no worker has taken;
// workers do the reading and the coding. Each side has a signal of its own:
// a worker that finishes a piece wakes the writer alone, and the writer that
// frees a slot wakes one worker, never the whole team.
//
// A thread that the system refuses to start is no error: the team goes on
// with those that started, and a pass whose team has none runs on the
// writer alone. The first exception a worker throws, of any type, stops the
// job and is thrown again by Job::Finish() on the starting thread, so a read
// error, a changed source or a failed allocation surfaces where it would
// have on one thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "thread_start.h"

namespace vorsel::codec {

class WorkerTeam {
 public:
  // Starts up to `count` threads, which wait for a job.
  explicit WorkerTeam(unsigned count, const ThreadStarter& start = StartWorkerThread);
  // Joins the threads.
  ~WorkerTeam();
  WorkerTeam(const WorkerTeam&) = delete;
  WorkerTeam& operator=(const WorkerTeam&) = delete;

  // The threads that started.
  unsigned size() const { return static_cast<unsigned>(threads_.size()); }

  // One pass's work on the team. Leaving its scope, by an exception too,
  // stops it and waits until every thread has left it: the work reads the
  // pass's own variables, which are declared before it.
  class Job {
   public:
    explicit Job(WorkerTeam& team) : team_(&team) {}
    ~Job() {
      if (team_) team_->End();
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    // Stops the job, waits for its threads, then throws the first worker
    // exception, if any. Called once the writer has taken all it needs;
    // again, it does nothing.
    void Finish();

   private:
    WorkerTeam* team_;
  };

  // Every thread runs `work(index)` once, with the indices 0 .. size() − 1.
  // One job at a time.
  [[nodiscard]] Job Run(std::function<void(unsigned)> work);

  // Guards a job's shared state; both signals are given under it or after
  // a change made under it.
  std::mutex& lock() { return lock_; }
  // Workers wait here for something to take; WakeOneWorker() when one slot
  // frees.
  std::condition_variable& workers() { return workers_; }
  void WakeOneWorker() { workers_.notify_one(); }
  // The writer waits here for the piece it writes next.
  std::condition_variable& writer() { return writer_; }
  void WakeWriter() { writer_.notify_one(); }

  // Asks every worker to leave the job at its next look at stopping();
  // wakes all.
  void Stop();
  bool stopping() const { return stopping_.load(std::memory_order_relaxed); }
  // True once a worker has failed; Job::Finish() then throws its exception.
  bool failed() const { return failed_.load(std::memory_order_relaxed); }

 private:
  void Serve(unsigned index);
  // Stops the job and waits until every thread has left it.
  void End();

  std::function<void(unsigned)> work_;
  std::mutex lock_;
  std::condition_variable workers_;
  std::condition_variable writer_;
  // Under the lock: the jobs given so far, the threads still in the
  // current one, and whether the team is closing.
  std::condition_variable jobs_;
  std::condition_variable idle_;
  std::uint64_t job_ = 0;
  unsigned busy_ = 0;
  bool closing_ = false;
  std::atomic<bool> stopping_ = false;
  std::atomic<bool> failed_ = false;
  std::exception_ptr failure_;
  std::vector<std::thread> threads_;
};

// How long the starting thread waits between two progress reports when no
// worker has signalled: the window keeps answering during a long piece.
inline constexpr std::chrono::milliseconds kProgressInterval{20};

}  // namespace vorsel::codec
