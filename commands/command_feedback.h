// What the compress and decompress commands need of the main window: its
// status bar, status label, gauge, message boxes, event pumping, clock and
// taskbar entry. The window implements it; tests script it.
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

#include "commands/status_panel.h"

namespace vorsel::commands {

class CommandFeedback {
 public:
  virtual ~CommandFeedback() = default;

  // The commands write the size, time and ratio panels; the file-name
  // panel shows the current file's name, which the window keeps.
  virtual void SetPanelText(Panel panel, const QString& text) = 0;
  virtual void SetStatusLabel(const QString& text) = 0;

  virtual void SetGaugeMaximum(int maximum) = 0;
  virtual void SetGaugePosition(int position) = 0;
  virtual void SetGaugeVisible(bool visible) = 0;

  virtual void SetStatusBarVisible(bool visible) = 0;
  virtual bool IsFullScreen() const = 0;

  // An error message box with the button OK.
  virtual void ShowError(const QString& text) = 0;
  // The application's default error box (application title as caption, stop
  // icon, OK) for an error that ended a command.
  virtual void ReportError(const QString& text) = 0;
  // An information box with OK and Cancel; true when the user chose OK.
  virtual bool AskOkCancel(const QString& text) = 0;
  // A confirmation box with Yes and No; true when the user chose Yes.
  virtual bool AskYesNo(const QString& text) = 0;

  // Handles every waiting window event and returns.
  virtual void PumpEvents() = 0;
  // The system's millisecond tick count; it wraps past 2^32.
  virtual quint32 TickCount() const = 0;
  virtual bool ApplicationIsActive() const = 0;
  // Flashes the taskbar entry and the main window once.
  virtual void FlashWindow() = 0;

  // Called with true when a run starts and with false when it has ended, so
  // that the window can disable the commands that would disturb it.
  virtual void SetRunInProgress(bool running) = 0;

  // The user's locale, for the decimal separator of numbers.
  virtual QLocale Locale() const = 0;
  // The folder that outputs go to, against which the current file's bare
  // name is resolved.
  virtual QString CurrentDirectory() const = 0;
};

}  // namespace vorsel::commands
