// The two user commands of the main window: "Кодировать" turns the current
// file into a ".HUF" archive, "Декодировать" restores the current archive.
// Both run on the GUI thread and keep the window alive by pumping its events
// through the feedback; while one runs, a second command is refused.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "codec/archive_reader.h"
#include "codec/coder_tables.h"
#include "codec/target_file.h"
#include "commands/command_feedback.h"
#include "commands/current_file.h"
#include "commands/run_progress.h"

namespace vorsel::commands {

class Commands {
 public:
  explicit Commands(CommandFeedback& feedback) : feedback_(feedback) {}

  // "Кодировать": compresses the current file into its name + ".HUF" in the
  // current folder, asking first when the archive would outgrow the source.
  void compress(CurrentFile& file);
  // "Декодировать": restores the current archive into its name less the last
  // four characters, in the current folder.
  void decompress(CurrentFile& file);

  // True from the start of a run to its end, also while it asks the user.
  bool running() const { return running_; }
  // Stops the run in progress at its next pump: no output is left behind and
  // an existing file of the output's name stays as it was. The window calls
  // it from its cancel button and when it closes during a run.
  void cancel();

 private:
  // Marks a run from its first step to its end, however it ends.
  class RunGuard {
   public:
    explicit RunGuard(Commands& commands);
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

   private:
    Commands& commands_;
  };

  // Runs the steps of a command up to its closing steps. Returns the status
  // label text for the closing steps: empty, or the cancel notice when the
  // user cancelled. Returns nothing when an error ended the command; it has
  // then been reported and the closing steps are skipped.
  std::optional<QString> runSteps(const std::function<void()>& steps);

  // Asks before an archive larger than the bytes counted.
  bool checkArchiveGain();
  void writeArchive(CurrentFile& file, RunProgress& progress);
  bool isRestorableArchive(CurrentFile& file);
  void writeRestored(const vorsel::codec::DecoderTree& tree, CurrentFile& file,
                     RunProgress& progress);

  // Creates the output `path`; when it cannot be created, offers the "HUF_"
  // name in the same folder. Null when the user declines; throws when the
  // fallback cannot be created either.
  std::unique_ptr<vorsel::codec::TargetFile> createTarget(const QString& path);
  // The time panel: `prefix` + the seconds since `start_ticks` + " сек.".
  void showElapsedTime(const QString& prefix, quint32 start_ticks);
  void flashWhenInactive();

  CommandFeedback& feedback_;
  vorsel::codec::CoderTables tables_;
  bool running_ = false;
  bool cancelled_ = false;
};

}  // namespace vorsel::commands
