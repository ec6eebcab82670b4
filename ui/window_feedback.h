// The main window's side of the compress and decompress commands: their
// panels, status line, gauge and message boxes are the window's, their long
// passes run as jobs on worker threads, and their clock runs from the
// window's start.
#pragma once

#include <QElapsedTimer>

#include "commands/command_feedback.h"
#include "ui/jobs/job_runner.h"

namespace vorsel::ui {

class MainWindow;
class UserDialogs;

class WindowFeedback final : public commands::CommandFeedback {
 public:
  // `dialogs` shows the message boxes; both must outlive this object.
  WindowFeedback(MainWindow& window, UserDialogs& dialogs);

  void setPanelText(commands::Panel panel, const QString& text) override;
  void setStatusLabel(const QString& text) override;

  void setGaugeMaximum(int maximum) override;
  void setGaugePosition(int position) override;
  void setGaugeVisible(bool visible) override;

  void setStatusBarVisible(bool visible) override;
  bool isFullScreen() const override;

  void showError(const QString& text) override;
  void reportError(const QString& text) override;
  bool askOkCancel(const QString& text) override;
  bool askYesNo(const QString& text) override;

  void startWork(Work work, Progressed progressed, Finished finished) override;
  void finishWorkNow() override;

  quint32 tickCount() const override;
  bool applicationIsActive() const override;
  void flashWindow() override;

  void runStateChanged() override;

  QLocale locale() const override;
  QString currentDirectory() const override;

 private:
  MainWindow& window_;
  UserDialogs& dialogs_;
  QElapsedTimer clock_;
  JobRunner jobs_;
};

}  // namespace vorsel::ui
