// The main window's side of the compress and decompress commands: their
// panels, status line, gauge and message boxes are the window's, their event
// pumping is the application's, and their clock runs from the window's start.
#pragma once

#include <QElapsedTimer>

#include "commands/command_feedback.h"

namespace vorsel::ui {

class MainWindow;
class UserDialogs;

class WindowFeedback final : public commands::CommandFeedback {
 public:
  // `dialogs` shows the message boxes; both must outlive this object.
  WindowFeedback(MainWindow& window, UserDialogs& dialogs);

  void SetPanelText(commands::Panel panel, const QString& text) override;
  void SetStatusLabel(const QString& text) override;

  void SetGaugeMaximum(int maximum) override;
  void SetGaugePosition(int position) override;
  void SetGaugeVisible(bool visible) override;

  void SetStatusBarVisible(bool visible) override;
  bool IsFullScreen() const override;

  void ShowError(const QString& text) override;
  void ReportError(const QString& text) override;
  bool AskOkCancel(const QString& text) override;
  bool AskYesNo(const QString& text) override;

  void PumpEvents() override;
  quint32 TickCount() const override;
  bool ApplicationIsActive() const override;
  void FlashWindow() override;

  void SetRunInProgress(bool running) override;

  QLocale Locale() const override;
  QString CurrentDirectory() const override;

 private:
  MainWindow& window_;
  UserDialogs& dialogs_;
  QElapsedTimer clock_;
};

}  // namespace vorsel::ui
