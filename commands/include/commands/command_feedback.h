// What the compress and decompress commands need of the main window: its
// status bar, status label, gauge, message boxes, a worker for the long
// passes, clock and taskbar entry. The window implements it; tests script it.
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <exception>
#include <functional>

#include "codec/progress.h"
#include "commands/status_panel.h"

namespace vorsel::commands {

class CommandFeedback {
 public:
  // A long pass of a run; it reports its bytes done through the Progress.
  using Work = std::function<void(const vorsel::codec::Progress&)>;
  // Runs on the window's thread with the bytes of the latest report.
  using Progressed = std::function<void(std::uint64_t done)>;
  // Runs on the window's thread once the work is over, with what it threw
  // (null when it returned).
  using Finished = std::function<void(std::exception_ptr failure)>;

  virtual ~CommandFeedback() = default;

  // The commands write the size, time and ratio panels; the file-name
  // panel shows the current file's name, which the window keeps.
  virtual void setPanelText(Panel panel, const QString& text) = 0;
  virtual void setStatusLabel(const QString& text) = 0;

  virtual void setGaugeMaximum(int maximum) = 0;
  virtual void setGaugePosition(int position) = 0;
  virtual void setGaugeVisible(bool visible) = 0;

  virtual void setStatusBarVisible(bool visible) = 0;
  virtual bool isFullScreen() const = 0;

  // An error message box with the button OK.
  virtual void showError(const QString& text) = 0;
  // The application's default error box (application title as caption, stop
  // icon, OK) for an error that ended a command.
  virtual void reportError(const QString& text) = 0;
  // An information box with OK and Cancel; true when the user chose OK.
  virtual bool askOkCancel(const QString& text) = 0;
  // A confirmation box with Yes and No; true when the user chose Yes.
  virtual bool askYesNo(const QString& text) = 0;

  // Starts `work` away from the window's thread and returns at once, so the
  // window goes on repainting and answering while it runs; one work at a
  // time. Its progress reaches `progressed`, and its end `finished`, on the
  // window's thread; reports may be merged, the latest one counts.
  virtual void startWork(Work work, Progressed progressed, Finished finished) = 0;
  // Waits until the work in progress is over and runs its `finished` now,
  // instead of later. Nothing happens when no work runs.
  virtual void finishWorkNow() = 0;

  // The system's millisecond tick count; it wraps past 2^32.
  virtual quint32 tickCount() const = 0;
  virtual bool applicationIsActive() const = 0;
  // Flashes the taskbar entry and the main window once.
  virtual void flashWindow() = 0;

  // Called when a run starts and when it has ended (Commands::running()
  // tells which), so that the window can disable the commands that would
  // disturb it.
  virtual void runStateChanged() = 0;

  // The user's locale, for the decimal separator of numbers.
  virtual QLocale locale() const = 0;
  // The folder that outputs go to, against which the current file's bare
  // name is resolved.
  virtual QString currentDirectory() const = 0;
};

}  // namespace vorsel::commands
