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

  // Handles every waiting window event and returns.
  virtual void pumpEvents() = 0;
  // The system's millisecond tick count; it wraps past 2^32.
  virtual quint32 tickCount() const = 0;
  virtual bool applicationIsActive() const = 0;
  // Flashes the taskbar entry and the main window once.
  virtual void flashWindow() = 0;

  // Called with true when a run starts and with false when it has ended, so
  // that the window can disable the commands that would disturb it.
  virtual void setRunInProgress(bool running) = 0;

  // The user's locale, for the decimal separator of numbers.
  virtual QLocale locale() const = 0;
  // The folder that outputs go to, against which the current file's bare
  // name is resolved.
  virtual QString currentDirectory() const = 0;
};

}  // namespace vorsel::commands
