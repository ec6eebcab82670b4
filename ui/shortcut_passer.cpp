#include "ui/shortcut_passer.h"

#include <QKeyEvent>

namespace vorsel::ui {

ShortcutPasser::ShortcutPasser(QList<QKeySequence> keys, QObject* parent)
    : QObject(parent), keys_(std::move(keys)) {}

bool ShortcutPasser::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key_event = static_cast<QKeyEvent*>(event);
    // The shortcut map matches keypad keys without their keypad flag too.
    const QKeySequence pressed(
        QKeyCombination(key_event->modifiers() & ~Qt::KeypadModifier, Qt::Key(key_event->key())));
    if (keys_.contains(pressed)) {
      // Ignored, the override lets the shortcut map run the command.
      event->ignore();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace vorsel::ui
