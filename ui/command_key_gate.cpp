#include "ui/command_key_gate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace vorsel::ui {

CommandKeyGate::CommandKeyGate(QWidget* main_window, QWidget* about_box,
                               QList<QKeySequence> command_keys)
    : QObject(main_window),
      main_window_(main_window),
      about_box_(about_box),
      command_keys_(std::move(command_keys)) {
  QApplication::instance()->installEventFilter(this);
}

CommandKeyGate::~CommandKeyGate() { QApplication::instance()->removeEventFilter(this); }

bool CommandKeyGate::isCommandWindow(const QObject* receiver) const {
  const QWidget* window = nullptr;
  if (const auto* widget = qobject_cast<const QWidget*>(receiver)) {
    window = widget->window();
  } else if (qobject_cast<const QWindow*>(receiver) != nullptr) {
    window = QApplication::activePopupWidget() != nullptr ? QApplication::activePopupWidget()
                                                          : QApplication::activeWindow();
  }
  // A popup counts as the window that opened it: a menu of the main window
  // is the main window's, a name completer is its dialog's.
  while (window != nullptr && window->windowType() == Qt::Popup &&
         window->parentWidget() != nullptr) {
    window = window->parentWidget()->window();
  }
  return window != nullptr && (window == main_window_ || window == about_box_);
}

bool CommandKeyGate::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride) return false;
  const auto* key_event = static_cast<QKeyEvent*>(event);
  // The shortcut map matches keypad keys without their keypad flag too.
  const QKeySequence pressed(
      QKeyCombination(key_event->modifiers() & ~Qt::KeypadModifier, Qt::Key(key_event->key())));
  if (!command_keys_.contains(pressed) || isCommandWindow(watched)) return false;
  // Accepted, the override keeps the key from the shortcuts: it goes to the
  // control with the focus as a plain key press.
  event->accept();
  return true;
}

}  // namespace vorsel::ui
