// The real message boxes and dialogs.
#pragma once

#include "ui/user_dialogs.h"

namespace vorsel::ui {

class QtUserDialogs final : public UserDialogs {
 public:
  QMessageBox::StandardButton ShowMessage(QWidget* parent, MessageKind kind, const QString& text,
                                          QMessageBox::StandardButtons buttons) override;
  bool AskOkCancel(QWidget* parent, const QString& caption, const QString& text) override;
  void ShowError(QWidget* parent, const QString& text) override;
  std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
  std::optional<OpenChoice> ChooseFileToOpen(QWidget* parent, int filter_index) override;
};

// The open dialog's filter entries, in order.
QStringList OpenDialogFilters();

}  // namespace vorsel::ui
