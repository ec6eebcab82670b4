// The window's commands answer their keys application-wide, so that the menu
// keys also work while the about box is the active window. Every other window
// keeps those keys for itself: while a dialog, a message box, the colour
// dialog, the help window or a popup of theirs (a name completer) has the
// keyboard, the gate claims the command keys for the control with the focus,
// so Enter confirms the dialog and Esc closes it, and no command runs behind.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

class QWidget;

namespace vorsel::ui {

class CommandKeyGate : public QObject {
  Q_OBJECT

 public:
  // Watches the whole application; `main_window` and `about_box` let the
  // `command_keys` through.
  CommandKeyGate(QWidget* main_window, QWidget* about_box, QList<QKeySequence> command_keys);
  ~CommandKeyGate() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The main window or the about box, or a menu that one of them opened.
  bool isCommandWindow(const QObject* receiver) const;

  QWidget* main_window_;
  QWidget* about_box_;
  QList<QKeySequence> command_keys_;
};

}  // namespace vorsel::ui
