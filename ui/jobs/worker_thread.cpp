/*
 * Runs work on its own thread and reports to the receiver's thread by queued calls. The work's
 * progress callback stores the byte counts, posts a notice and returns false once cancelled, which
 * asks the work to stop. The end call is posted after success and failure alike.
 */
#include "ui/jobs/worker_thread.h"

#include <QMetaObject>

namespace vorsel::ui {

WorkerThread::WorkerThread(QObject* receiver, Work work, std::function<void()> done,
                           std::function<void()> progressed) {
  thread_ = std::thread([this, receiver, work = std::move(work), done = std::move(done),
                         progressed = std::move(progressed)] {
    try {
      work([&](std::uint64_t done_bytes, std::uint64_t total) {
        done_bytes_ = done_bytes;
        total_bytes_ = total;
        // At most one notice is queued at a time: 500 steps before the receiver's event loop runs
        // give one call. The flag is cleared before progressed() so that a step during it can
        // queue another.
        if (progressed && !notice_waiting_->exchange(true)) {
          QMetaObject::invokeMethod(
              receiver,
              [progressed, waiting = notice_waiting_] {
                *waiting = false;
                progressed();
              },
              Qt::QueuedConnection);
        }
        return !cancelled_;
      });
    } catch (...) {
      // An exception left on a thread would end the program.
      failure_ = std::current_exception();
    }
    // With `receiver` as the context, the call is dropped with the object.
    QMetaObject::invokeMethod(receiver, done, Qt::QueuedConnection);
  });
}

WorkerThread::~WorkerThread() {
  cancelled_ = true;
  wait();
}

void WorkerThread::wait() {
  // Once joined, the thread is no longer joinable, so repeated calls return at once.
  if (thread_.joinable()) thread_.join();
}

int WorkerThread::permille() const {
  const std::uint64_t total = total_bytes_;
  if (total == 0) return 0;
  return static_cast<int>(1000 * static_cast<double>(done_bytes_) / static_cast<double>(total));
}

}  // namespace vorsel::ui
