#include "ui/archive_preview.h"

#include <QDir>
#include <QLabel>
#include <QTimer>

#include "ui/gauge.h"
#include "ui/jobs/archive_contents_job.h"
#include "ui/picture/picture_area.h"
#include "ui/state/archive_contents_kind.h"
#include "ui/state/file_messages.h"
#include "ui/text/preview_bounds.h"
#include "ui/text/text_preview.h"

namespace vorsel::ui {
namespace {

// A restore that is over before this shows no gauge.
constexpr int kGaugeDelayMilliseconds = 100;
constexpr int kGaugeSteps = 1000;

}  // namespace

ArchivePreview::ArchivePreview(PictureArea& picture, text::TextPreview& text, Gauge& gauge,
                               QLabel& status_line, std::function<bool()> run_in_progress,
                               QObject* parent)
    : QObject(parent),
      picture_(picture),
      text_(text),
      gauge_(gauge),
      status_line_(status_line),
      run_in_progress_(std::move(run_in_progress)),
      poll_(new QTimer(this)) {
  connect(poll_, &QTimer::timeout, this, &ArchivePreview::showProgress);
}

void ArchivePreview::start(const QString& name) {
  stop();
  kind_ = archiveContentsKind(name);
  if (kind_ == FileKind::kOther) return;
  name_ = name;
  const auto kind = kind_ == FileKind::kPicture ? ArchiveContentsJob::Kind::kPicture
                                                : ArchiveContentsJob::Kind::kText;
  job_ = new ArchiveContentsJob(name, kind, text::kPreviewByteLimit, this);
  connect(job_, &ArchiveContentsJob::finished, this, &ArchivePreview::showContents);
  poll_->start(kGaugeDelayMilliseconds);
}

void ArchivePreview::stop() {
  if (error_shown_) {
    status_line_.clear();
    error_shown_ = false;
  }
  if (job_ == nullptr) return;
  poll_->stop();
  delete job_;
  job_ = nullptr;
  if (!run_in_progress_()) gauge_.hide();
}

void ArchivePreview::showProgress() {
  if (run_in_progress_() || job_ == nullptr) return;
  gauge_.setMaxValue(kGaugeSteps);
  gauge_.setProgress(job_->permille());
  gauge_.show();
}

void ArchivePreview::showContents() {
  ArchiveContentsJob* job = job_;
  job_ = nullptr;
  poll_->stop();
  if (!run_in_progress_()) gauge_.hide();
  // A damaged archive shows nothing; the status line says why, and the
  // decompress command will say it again in its box.
  QString error = job->errorText();
  if (job->succeeded() && kind_ == FileKind::kPicture) {
    // An archive cut short restores to a picture cut short (the format has no
    // length): the note is the one a picture file cut short gets, as are
    // those of a damaged picture.
    if (picture_.showRestored(job->bytes(), QDir::toNativeSeparators(name_), &error)) {
      error = picture_.pictureNote();
    }
  } else if (job->succeeded()) {
    text_.show();
    text_.showStart(job->bytes(), job->restoredSize());
  }
  if (!error.isEmpty() && !run_in_progress_()) {
    status_line_.setText(error);
    error_shown_ = true;
  }
  delete job;
}

}  // namespace vorsel::ui
