#include "ui/jobs/worker_thread.h"

#include <QMetaObject>

namespace vorsel::ui {

WorkerThread::WorkerThread(QObject* receiver, std::function<void(const codec::Progress&)> work,
                           std::function<void()> done) {
  thread_ = std::thread([this, receiver, work = std::move(work), done = std::move(done)] {
    work([this](std::uint64_t done_bytes, std::uint64_t total) {
      done_bytes_ = done_bytes;
      total_bytes_ = total;
      return !cancelled_;
    });
    // With `receiver` as the context, the call is dropped with the object.
    QMetaObject::invokeMethod(receiver, done, Qt::QueuedConnection);
  });
}

WorkerThread::~WorkerThread() {
  cancelled_ = true;
  thread_.join();
}

int WorkerThread::permille() const {
  const std::uint64_t total = total_bytes_;
  if (total == 0) return 0;
  return static_cast<int>(1000 * static_cast<double>(done_bytes_) / static_cast<double>(total));
}

}  // namespace vorsel::ui
