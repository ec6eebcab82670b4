// Message boxes and dialogs answered by the test: every box shown is recorded,
// and the answers come from the fields set beforehand. By default every box
// gets its accepting button (Yes for Yes and No, OK otherwise).
#pragma once

#include <QList>
#include <functional>
#include <optional>

#include "ui/user_dialogs.h"

namespace vorsel::test_support {

struct ShownBox {
  QString kind;  // "information", "confirmation", "error", "question", "error box"
  QString caption;
  QString text;
};

class ScriptedDialogs final : public ui::UserDialogs {
 public:
  QList<ShownBox> shown;
  bool answer_ok = true;
  std::optional<ui::OpenChoice> open_choice;  // nothing: the dialog is cancelled
  int asked_filter_index = 0;
  std::optional<QColor> colour_choice;
  int colour_dialogs = 0;
  // Runs as each message box shows, before it is answered: a test looks at
  // the window behind a question.
  std::function<void()> on_message;

  QMessageBox::StandardButton showMessage(QWidget*, ui::MessageKind kind, const QString& text,
                                          QMessageBox::StandardButtons buttons) override {
    static const char* const kKinds[] = {"information", "confirmation", "error"};
    shown.append({kKinds[static_cast<int>(kind)], {}, text});
    if (on_message) on_message();
    if (buttons.testFlag(QMessageBox::Yes)) return answer_ok ? QMessageBox::Yes : QMessageBox::No;
    return answer_ok ? QMessageBox::Ok : QMessageBox::Cancel;
  }
  bool askOkCancel(QWidget*, const QString& caption, const QString& text) override {
    shown.append({"question", caption, text});
    return answer_ok;
  }
  void showError(QWidget*, const QString& text) override { shown.append({"error box", {}, text}); }
  std::optional<QColor> chooseColor(QWidget*, const QColor&) override {
    ++colour_dialogs;
    return colour_choice;
  }
  std::optional<ui::OpenChoice> chooseFileToOpen(QWidget*, int filter_index) override {
    asked_filter_index = filter_index;
    return open_choice;
  }
};

}  // namespace vorsel::test_support
