// The real message boxes and dialogs.
#pragma once

#include "ui/user_dialogs.h"

namespace vorsel::ui {

class QtUserDialogs final : public UserDialogs {
 public:
  QMessageBox::StandardButton showMessage(QWidget* parent, MessageKind kind, const QString& text,
                                          QMessageBox::StandardButtons buttons) override;
  bool askOkCancel(QWidget* parent, const QString& caption, const QString& text) override;
  void showError(QWidget* parent, const QString& text) override;
  std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
  std::optional<OpenChoice> chooseFileToOpen(QWidget* parent, int filter_index) override;
};

// The open dialog's filter entries, in order.
QStringList openDialogFilters();

}  // namespace vorsel::ui
