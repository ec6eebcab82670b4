// The long passes of the compress and decompress commands as jobs: each
// pass on a WorkerThread of its own, one at a time, its progress and its end
// brought back to the window's thread by queued calls. The window's
// CommandFeedback hands its startWork() and finishWorkNow() to it.
#pragma once

#include <QObject>
#include <memory>

#include "commands/command_feedback.h"
#include "ui/jobs/worker_thread.h"

namespace vorsel::ui {

class JobRunner {
 public:
  JobRunner() = default;
  // Waits for a pass still running; its `finished` does not run.
  ~JobRunner() = default;
  JobRunner(const JobRunner&) = delete;
  JobRunner& operator=(const JobRunner&) = delete;

  // Starts `work` on a thread of its own; see CommandFeedback::startWork.
  void start(commands::CommandFeedback::Work work, commands::CommandFeedback::Progressed progressed,
             commands::CommandFeedback::Finished finished);
  // Waits for the pass in progress and runs its `finished` now; the queued
  // calls of the pass are dropped.
  void finishNow();
  bool busy() const { return worker_ != nullptr; }

 private:
  // Ends the pass: its thread has returned, the queued calls are dropped.
  void finish();

  commands::CommandFeedback::Finished finished_;
  // The context of the pass's queued calls: deleting it drops them.
  // Declared before the worker, so that the thread is joined first.
  std::unique_ptr<QObject> calls_;
  std::unique_ptr<WorkerThread> worker_;
};

}  // namespace vorsel::ui
