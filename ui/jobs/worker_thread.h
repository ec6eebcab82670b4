// One piece of long work on a thread of its own, so that the window stays
// alive without pumping its events from inside the work: the work reports
// its progress through a codec::Progress, the window polls it, may cancel,
// and hears once, on its own thread, that the work is over.
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "codec/progress.h"

namespace vorsel::ui {

class WorkerThread {
 public:
  // Starts `work` at once. When it has returned, `done` runs on the thread
  // of `receiver` (queued), unless `receiver` is gone by then. Declare the
  // WorkerThread after everything `work` touches, so that it is destroyed,
  // and the thread joined, first.
  WorkerThread(QObject* receiver, std::function<void(const codec::Progress&)> work,
               std::function<void()> done);
  // Cancels the work and waits for the thread; the codec's passes stop
  // within one block.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // The work's next progress report throws CodecError{kCancelled}.
  void cancel() { cancelled_ = true; }
  // The progress so far in 0..1000.
  int permille() const;

 private:
  std::atomic<bool> cancelled_ = false;
  std::atomic<std::uint64_t> done_bytes_ = 0;
  std::atomic<std::uint64_t> total_bytes_ = 0;
  std::thread thread_;
};

}  // namespace vorsel::ui
