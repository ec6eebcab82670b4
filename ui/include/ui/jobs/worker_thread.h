// One piece of long work on a thread of its own, so that the window stays
// alive without pumping its events from inside the work: the work reports
// its progress through a codec::Progress, which reaches the window's thread
// as queued notices; the window may cancel, and hears once, on its own
// thread, that the work is over. Whatever the work throws ends it and is
// kept for the window's thread: nothing escapes the thread.
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "codec/progress.h"

namespace vorsel::ui {

class WorkerThread {
 public:
  using Work = std::function<void(const codec::Progress&)>;

  // Starts `work` at once. When it has returned or thrown, `done` runs on
  // the thread of `receiver` (queued), unless `receiver` is gone by then.
  // `progressed`, when set, runs there too after new progress, at most one
  // notice waiting at a time, so that a fast work cannot flood the window.
  // Declare the WorkerThread after everything `work` touches, so that it is
  // destroyed, and the thread joined, first.
  WorkerThread(QObject* receiver, Work work, std::function<void()> done,
               std::function<void()> progressed = {});
  // Cancels the work and waits for the thread; the codec's passes stop
  // within one block.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // The work's next progress report throws CodecError{kCancelled}.
  void cancel() { cancelled_ = true; }
  // Returns once the work has returned or thrown.
  void wait();
  // The progress so far in 0..1000.
  int permille() const;
  // The bytes done by the last report.
  std::uint64_t doneBytes() const { return done_bytes_; }
  // What the work threw, or null; read it once `done` runs or wait() has
  // returned.
  std::exception_ptr failure() const { return failure_; }

 private:
  std::atomic<bool> cancelled_ = false;
  std::atomic<std::uint64_t> done_bytes_ = 0;
  std::atomic<std::uint64_t> total_bytes_ = 0;
  // Shared with the queued notices, which may outlive this object.
  std::shared_ptr<std::atomic<bool>> notice_waiting_ = std::make_shared<std::atomic<bool>>(false);
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace vorsel::ui
