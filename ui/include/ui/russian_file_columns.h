// The file dialog's detail columns in Russian whatever the system's locale.
// Qt's file model writes sizes ("25.67 KiB") and dates ("12/24/26 10:04 PM")
// after the system locale and calls every folder "Folder", which its Russian
// translations leave untranslated; this model in front of it writes them as
// file lists in Russian do. The other file types come from the MIME database
// in the default locale's language, Russian once InstallQtTranslations has
// run.
#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

namespace vorsel::ui {

class RussianFileColumns final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  // The columns of Qt's file model.
  enum Column { kName, kSize, kType, kDate };

  QVariant data(const QModelIndex& index, int role) const override;
};

// Puts RussianFileColumns in front of `dialog`'s file model and, each time
// it has read a folder, widens the places on its left to their names, the
// size, type and date columns of its detail view to their texts, and the
// dialog to the columns.
void showRussianColumns(QFileDialog& dialog);

}  // namespace vorsel::ui
