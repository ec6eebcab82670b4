// Every message box and dialog of the window goes through this interface, so
// tests can answer them. QtUserDialogs shows the real ones.
#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <optional>

#include "ui/state/open_request.h"

class QWidget;

namespace vorsel::ui {

// The kinds of the platform's message dialog; caption and icon follow the kind.
enum class MessageKind { kInformation, kConfirmation, kError };

struct OpenChoice {
  QString path;      // absolute name of the chosen (or typed) file
  int filter_index;  // the filter entry selected when the user confirmed
};

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // The message dialog: modal, returns the button pressed.
  virtual QMessageBox::StandardButton showMessage(QWidget* parent, MessageKind kind,
                                                  const QString& text,
                                                  QMessageBox::StandardButtons buttons) = 0;
  // The question box with a caption of its own, OK and Cancel, no icon.
  // True on OK.
  virtual bool askOkCancel(QWidget* parent, const QString& caption, const QString& text) = 0;
  // The default error box: the error's text, the application title as
  // caption, OK, a stop icon.
  virtual void showError(QWidget* parent, const QString& text) = 0;
  // The colour dialog opened at `initial`; nothing when cancelled.
  virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
  // The open dialog with entry `filter_index` selected; nothing when cancelled.
  virtual std::optional<OpenChoice> chooseFileToOpen(QWidget* parent, int filter_index) = 0;
};

}  // namespace vorsel::ui
