/*
 * Runs one pass at a time: start() creates the worker, and finish(), reached by the queued call or
 * through finishNow(), tears it down and reports the outcome.
 */
#include "ui/jobs/job_runner.h"

namespace vorsel::ui {

// Call only while busy() is false, since replacing calls_ deletes the receiver that a running
// thread still posts to.
void JobRunner::start(commands::CommandFeedback::Work work,
                      commands::CommandFeedback::Progressed progressed,
                      commands::CommandFeedback::Finished finished) {
  finished_ = std::move(finished);
  calls_ = std::make_unique<QObject>();
  worker_ = std::make_unique<WorkerThread>(
      calls_.get(), std::move(work), [this] { finish(); },
      [this, progressed = std::move(progressed)] { progressed(worker_->doneBytes()); });
}

void JobRunner::finishNow() {
  if (worker_ == nullptr) return;
  worker_->wait();
  finish();
}

void JobRunner::finish() {
  worker_->wait();
  // Copied before the worker that holds it is destroyed; null means success.
  const std::exception_ptr failure = worker_->failure();
  // The callback may start the next pass, which takes these places.
  const commands::CommandFeedback::Finished finished = std::move(finished_);
  worker_.reset();
  calls_.reset();
  finished(failure);
}

}  // namespace vorsel::ui
