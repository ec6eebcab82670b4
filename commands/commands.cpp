#include "commands/commands.h"

#include <QDir>
#include <QFileInfo>

#include "codec/codec_error.h"
#include "commands/error_text.h"
#include "commands/ratio_text.h"
#include "commands/status_panel_texts.h"

namespace vorsel::commands {

using vorsel::codec::CodecError;
using vorsel::codec::ErrorKind;
using vorsel::codec::TargetFile;

namespace {

const QString kCancelledNotice = QStringLiteral("Операция отменена.");

bool isCancel(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const CodecError& error) {
    return error.kind() == ErrorKind::kCancelled;
  } catch (...) {
    return false;
  }
}

}  // namespace

Commands::~Commands() {
  // The pass may still be writing into the run's output, which goes with
  // the run.
  cancelAndWait();
}

void Commands::cancel() {
  if (running()) cancelled_ = true;
}

void Commands::cancelAndWait() {
  if (!running()) return;
  cancelled_ = true;
  // A run is always in a pass here: its questions are modal, so nothing
  // that cancels can come between a question and its answer.
  feedback_.finishWorkNow();
}

void Commands::beginRun(Output output, CurrentFile& file) {
  run_.emplace(output, file);
  cancelled_ = false;
  feedback_.runStateChanged();
}

void Commands::startPass(CommandFeedback::Work work, bool moves_gauge, std::function<void()> next) {
  feedback_.startWork(
      [this, work = std::move(work)](const vorsel::codec::Progress& report) {
        work([this, &report](std::uint64_t done, std::uint64_t total) {
          return report(done, total) && !cancelled_;
        });
      },
      [this, moves_gauge](std::uint64_t done) {
        if (moves_gauge) progress_.showDone(done);
      },
      [this, next = std::move(next)](const std::exception_ptr& failure) {
        if (failure) {
          endAfterFailure(failure);
        } else {
          next();
        }
      });
}

bool Commands::endedByCancel() {
  if (!cancelled_) return false;
  endRun(kCancelledNotice);
  return true;
}

void Commands::writeOutput(const QString& path, Encode encode) {
  try {
    if (!createTarget(path)) {
      endRun(QString());
      return;
    }
  } catch (...) {
    endAfterFailure(std::current_exception());
    return;
  }
  if (run_->output == Output::kRestored) progress_.setGaugeMaximum(run_->file->sourceSize());
  const QFileInfo existing(run_->target_path);
  if (existing.exists() && existing.isFile()) {
    run_->comparing = std::make_unique<ComparingSink>(*run_->target, run_->target_path);
  }
  vorsel::codec::ByteSink& sink =
      run_->comparing ? static_cast<vorsel::codec::ByteSink&>(*run_->comparing) : *run_->target;
  startPass([encode = std::move(encode),
             &sink](const vorsel::codec::Progress& progress) { encode(sink, progress); },
            true, [this] { afterWriting(); });
}

bool Commands::createTarget(const QString& path) {
  try {
    run_->target = std::make_unique<TargetFile>(
        path.toStdString(), vorsel::codec::Replace::kAllowed, run_->file->stamp());
    run_->target_path = path;
    return true;
  } catch (const CodecError& error) {
    if (error.kind() != ErrorKind::kIo) throw;
  }
  const QString fallback = fallbackPath(path);
  if (!askOkCancel(fallbackQuestion(path, fallback))) return false;
  run_->target = std::make_unique<TargetFile>(
      fallback.toStdString(), vorsel::codec::Replace::kAllowed, run_->file->stamp());
  run_->target_path = fallback;
  return true;
}

void Commands::afterWriting() {
  if (endedByCancel()) return;
  if (run_->output == Output::kArchive) feedback_.setGaugeVisible(false);
  if (run_->comparing && !run_->comparing->matchesExisting()) {
    // Asked only now, when the run knows that the bytes differ: replacing a
    // file with its own bytes loses nothing.
    // The question's size is written the Russian way, as its words are; only
    // the panels' sizes keep the user's decimal separator.
    const QFileInfo existing(run_->target_path);
    if (!askOkCancel(replaceQuestion(run_->target_path, existing.size(), existing.lastModified(),
                                     run_->output, run_->file->name(),
                                     QLocale(QLocale::Russian, QLocale::Russia)))) {
      endRun(keptNotice(run_->target_path));
      return;
    }
  }
  // The flush to disk before the rename may take a while for a large file.
  startPass([this](const vorsel::codec::Progress&) { run_->target->Commit(); }, false,
            [this] {
              // The statistics follow the commit, so that they never describe a file
              // that failed to reach its name.
              showStatistics();
              endRun(QString());
            });
}

void Commands::showStatistics() {
  const auto size = static_cast<qint64>(run_->target->Length());
  if (run_->output == Output::kRestored) {
    feedback_.setPanelText(Panel::kResultSize, restoredSizeText(size, feedback_.locale()));
    return;
  }
  feedback_.setPanelText(Panel::kResultSize, archiveSizeText(size, feedback_.locale()));
  const auto counted = static_cast<qint64>(tables_.SourceBytes());
  feedback_.setPanelText(Panel::kRatio, ratioPanelText(ratioText(size, counted)));
}

void Commands::endRun(const QString& label) {
  if (run_->output == Output::kArchive) {
    feedback_.setGaugeVisible(false);
    feedback_.setStatusLabel(label);
    feedback_.setPanelText(Panel::kTime, archivingTimeText(elapsedSeconds(), feedback_.locale()));
    if (feedback_.isFullScreen()) feedback_.setStatusBarVisible(false);
  } else {
    feedback_.setStatusLabel(label);
    feedback_.setPanelText(Panel::kTime, restoringTimeText(elapsedSeconds(), feedback_.locale()));
    feedback_.setGaugeVisible(false);
  }
  flashWhenInactive();
  forgetRun();
}

void Commands::endAfterFailure(const std::exception_ptr& failure) {
  if (isCancel(failure)) {
    endRun(kCancelledNotice);
    return;
  }
  const QString text =
      failureText(failure, QDir(feedback_.currentDirectory()).absoluteFilePath(run_->file->name()));
  // Nothing of the run stays on the screen or on disk under the error box.
  feedback_.setGaugeVisible(false);
  feedback_.setStatusLabel(QString());
  if (run_->output == Output::kArchive && feedback_.isFullScreen()) {
    feedback_.setStatusBarVisible(false);
  }
  forgetRun();
  feedback_.reportError(text);
}

void Commands::forgetRun() {
  run_.reset();
  feedback_.runStateChanged();
}

bool Commands::askOkCancel(const QString& text) {
  return askWithClockStopped(&CommandFeedback::askOkCancel, text);
}

bool Commands::askYesNo(const QString& text) {
  return askWithClockStopped(&CommandFeedback::askYesNo, text);
}

bool Commands::askWithClockStopped(bool (CommandFeedback::*ask)(const QString&),
                                   const QString& text) {
  const quint32 asked_at = feedback_.tickCount();
  const bool answer = (feedback_.*ask)(text);
  run_->start_ticks += feedback_.tickCount() - asked_at;
  return answer;
}

double Commands::elapsedSeconds() const {
  // Unsigned subtraction stays right across a wrap of the tick counter.
  const quint32 elapsed_ms = feedback_.tickCount() - run_->start_ticks;
  return elapsed_ms / 1000.0;
}

void Commands::flashWhenInactive() {
  if (!feedback_.applicationIsActive()) feedback_.flashWindow();
}

}  // namespace vorsel::commands
