// The main window's side of the compress and decompress commands: their
// panels, status line, gauge and message boxes are the window's, their long
// passes run as jobs on worker threads, and their clock runs from the
// window's start.
#pragma once

#include <QElapsedTimer>
#include <functional>

#include "commands/command_feedback.h"
#include "ui/jobs/job_runner.h"

class QLabel;
class QWidget;

namespace vorsel::ui {

class Gauge;
class StatusPanels;
class UserDialogs;
class ViewState;

class WindowFeedback final : public commands::CommandFeedback {
 public:
  // The window's parts that a run shows in; all must outlive this object.
  struct Parts {
    QWidget& window;
    StatusPanels& status_panels;
    QLabel& status_line;
    Gauge& gauge;
    const ViewState& view;
    UserDialogs& dialogs;  // shows the message boxes
    // Follows a run's start or end in the window's commands.
    std::function<void()> run_state_changed;
  };
  explicit WindowFeedback(Parts parts);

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
  Parts parts_;
  QElapsedTimer clock_;
  JobRunner jobs_;
};

}  // namespace vorsel::ui
