// MainWindow's looks inside a file: the code-table window on the current
// file, and what an opened archive holds, restored in memory on a worker
// thread while the gauge shows how far it is, and never written to disk.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTextEdit>
#include <QTimer>

#include "ui/code_table/code_table_window.h"
#include "ui/gauge.h"
#include "ui/jobs/archive_contents_job.h"
#include "ui/main_window.h"
#include "ui/picture/image_view.h"
#include "ui/state/archive_contents_kind.h"
#include "ui/text/preview_bounds.h"

namespace vorsel::ui {
namespace {

// A restore that is over before this shows no gauge.
constexpr int kGaugeDelayMilliseconds = 100;
constexpr int kGaugeSteps = 1000;

}  // namespace

void MainWindow::showCodeTable() {
  if (runInProgress() || !current_file_.fileIsOpen()) return;
  const QString path = QDir::current().absoluteFilePath(current_file_.name());
  auto* window = new CodeTableWindow(path, isArchiveName(path), this);
  window->show();
  window->raise();
  window->activateWindow();
}

void MainWindow::startArchiveContents(const QString& name) {
  stopArchiveContents();
  contents_kind_ = archiveContentsKind(name);
  if (contents_kind_ == FileKind::kOther) return;
  contents_name_ = name;
  const auto kind = contents_kind_ == FileKind::kPicture ? ArchiveContentsJob::Kind::kPicture
                                                         : ArchiveContentsJob::Kind::kText;
  contents_job_ = new ArchiveContentsJob(name, kind, text::kPreviewByteLimit, this);
  connect(contents_job_, &ArchiveContentsJob::finished, this, &MainWindow::showArchiveContents);
  if (contents_poll_ == nullptr) {
    contents_poll_ = new QTimer(this);
    connect(contents_poll_, &QTimer::timeout, this, &MainWindow::showArchiveProgress);
  }
  contents_poll_->start(kGaugeDelayMilliseconds);
}

void MainWindow::stopArchiveContents() {
  if (contents_error_shown_) {
    status_line_->clear();
    contents_error_shown_ = false;
  }
  if (contents_job_ == nullptr) return;
  contents_poll_->stop();
  // The job's end cancels the restore and waits for its thread.
  delete contents_job_;
  contents_job_ = nullptr;
  if (!runInProgress()) gauge_->hide();
}

void MainWindow::showArchiveProgress() {
  // During a compress or decompress run the gauge is the run's.
  if (runInProgress() || contents_job_ == nullptr) return;
  gauge_->setMaxValue(kGaugeSteps);
  gauge_->setProgress(contents_job_->permille());
  gauge_->show();
}

void MainWindow::showArchiveContents() {
  ArchiveContentsJob* job = contents_job_;
  contents_job_ = nullptr;
  contents_poll_->stop();
  if (!runInProgress()) gauge_->hide();
  // A damaged archive shows nothing; the status line says why, and the
  // decompress command will say it again in its box.
  QString error = job->errorText();
  if (job->succeeded() && contents_kind_ == FileKind::kPicture) {
    image_view_->setStretch(false);
    image_view_->setAutoSize(true);
    if (image_view_->loadBytes(job->bytes(), QDir::toNativeSeparators(contents_name_), &error)) {
      image_view_->show();
      fitOpenedPicture();
      centerImage();
    }
  } else if (job->succeeded()) {
    text_preview_->show();
    showTextStart(job->bytes(), job->restoredSize());
  }
  if (!error.isEmpty() && !runInProgress()) {
    status_line_->setText(error);
    contents_error_shown_ = true;
  }
  delete job;
}

}  // namespace vorsel::ui
