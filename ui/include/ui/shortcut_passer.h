// An editable text control claims Space, Enter, the arrows and Ctrl+C for
// itself before the window's shortcuts see them. This filter refuses that
// claim for the keys that the window's commands own, so the commands run
// and the keys never reach the control.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

namespace vorsel::ui {

class ShortcutPasser : public QObject {
  Q_OBJECT

 public:
  // `keys` are the keys that must reach the window's commands.
  ShortcutPasser(QList<QKeySequence> keys, QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<QKeySequence> keys_;
};

}  // namespace vorsel::ui
