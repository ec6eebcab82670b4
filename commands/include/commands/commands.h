// The two user commands of the main window: "Кодировать" turns the current
// file into a ".HUF" archive, "Декодировать" restores the current archive.
//
// A run is a chain of steps. Its questions, panels and files' names are
// handled on the window's thread; its long passes (counting, writing, the
// commit with its flush) run through CommandFeedback::startWork away from
// it, and the next step follows when a pass is over. So the window repaints
// and answers during a run without pumping its events from inside the run.
// While one runs, a second command is refused. Every way a run ends (done,
// refused by the user, cancelled, failed) goes through the same closing
// steps: the gauge hidden, the status line cleared or telling the outcome,
// nothing of an unfinished output left on disk.
#pragma once

#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "codec/archive_reader.h"
#include "codec/coder_tables.h"
#include "codec/target_file.h"
#include "commands/command_feedback.h"
#include "commands/comparing_sink.h"
#include "commands/current_file.h"
#include "commands/output_names.h"
#include "commands/run_progress.h"

namespace vorsel::commands {

class Commands {
 public:
  explicit Commands(CommandFeedback& feedback) : feedback_(feedback), progress_(feedback) {}
  // Ends a run still in progress as cancelAndWait() does.
  ~Commands();
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;

  // "Кодировать": compresses the current file into its name + ".HUF" in the
  // current folder, asking first when the archive would outgrow the source.
  // Returns once the run has started; `file` must stay current until it
  // has ended.
  void compress(CurrentFile& file);
  // "Декодировать": restores the current archive into its name less the last
  // four characters, in the current folder. Returns like compress().
  void decompress(CurrentFile& file);

  // True from the start of a run to its end, also while it asks the user.
  bool running() const { return run_.has_value(); }
  // Stops the run in progress at its pass's next progress report: no output
  // is left behind and an existing file of the output's name stays as it
  // was. The window calls it from its cancel button.
  void cancel();
  // Cancels the run in progress and waits for its pass to stop; when this
  // returns, the run has ended as a cancelled one. For a window that closes.
  void cancelAndWait();

 private:
  using Encode =
      std::function<void(vorsel::codec::ByteSink& sink, const vorsel::codec::Progress& progress)>;

  // What one run's steps hand on to the next.
  struct Run {
    Run(Output run_output, CurrentFile& run_file) : output(run_output), file(&run_file) {}

    Output output;
    CurrentFile* file;
    quint32 start_ticks = 0;
    vorsel::codec::DecoderTree tree;  // of the archive being restored
    QString target_path;
    std::unique_ptr<vorsel::codec::TargetFile> target;
    // Set when the target replaces an existing file.
    std::unique_ptr<ComparingSink> comparing;
  };

  // The first step of every run: marks it as running.
  void beginRun(Output output, CurrentFile& file);
  // Runs `work` as the run's next long pass; then `next` follows on the
  // window's thread, or, when the pass failed or was cancelled, the end.
  void startPass(CommandFeedback::Work work, bool moves_gauge, std::function<void()> next);
  // True when the user cancelled after the pass's last report: the run has
  // then ended.
  bool endedByCancel();

  // The steps of "Кодировать" after its counting pass.
  void afterCounting();
  // Asks before an archive larger than the bytes counted.
  bool checkArchiveGain();
  bool isRestorableArchive(CurrentFile& file);

  // Shared by both commands: create the output `path` (or its fallback),
  // write it with `encode`, ask before it replaces a file that differs,
  // commit it, show its size.
  void writeOutput(const QString& path, Encode encode);
  void afterWriting();
  void showStatistics();
  // Creates the output `path` into run_; when it cannot be created, offers
  // the "HUF_" name in the same folder. False when the user declines;
  // throws when the fallback cannot be created either.
  bool createTarget(const QString& path);

  // The closing steps of a run that was not ended by an error: the status
  // line shows `label`, the time panel the time taken.
  void endRun(const QString& label);
  // Ends the run after `failure`: a cancel as above, an error with the
  // gauge and the status line cleared, then the error box.
  void endAfterFailure(const std::exception_ptr& failure);
  // Forgets the run, removing an output that was not committed.
  void forgetRun();
  // The run's questions, asked with the run's clock stopped: the time panel
  // shows the run's own time, not the user's wait.
  bool askOkCancel(const QString& text);
  bool askYesNo(const QString& text);
  bool askWithClockStopped(bool (CommandFeedback::*ask)(const QString&), const QString& text);
  // The seconds since the run's start, less the questions' waits, for the
  // time panel.
  double elapsedSeconds() const;
  void flashWhenInactive();

  CommandFeedback& feedback_;
  RunProgress progress_;
  vorsel::codec::CoderTables tables_;
  std::optional<Run> run_;
  // Set on the window's thread, read by the pass on its own.
  std::atomic<bool> cancelled_ = false;
};

}  // namespace vorsel::commands
