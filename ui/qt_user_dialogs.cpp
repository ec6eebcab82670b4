#include "ui/qt_user_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QSpacerItem>

#include "ui/russian_file_columns.h"

namespace vorsel::ui {
namespace {

// Messages join their lines with a carriage return; a label breaks lines at
// line feeds.
QString displayText(QString text) { return text.replace(QChar(13), QChar(10)); }

QString captionOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::kInformation:
      return QStringLiteral("Информация");
    case MessageKind::kConfirmation:
      return QStringLiteral("Подтверждение");
    case MessageKind::kError:
      return QStringLiteral("Ошибка");
  }
  return {};
}

QMessageBox::Icon iconOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::kInformation:
      return QMessageBox::Information;
    case MessageKind::kConfirmation:
      return QMessageBox::Question;
    case MessageKind::kError:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// The window manager's title bar holds the caption beside its buttons, in a
// bold font on most desktops; this much room is left for the buttons.
constexpr int kTitleBarButtonsWidth = 120;

// A dialog's title bar with a close button only: none of them is of any use
// maximized.
void withoutMaximizeButton(QWidget* dialog) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

QMessageBox::StandardButton runBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                   const QString& text, QMessageBox::StandardButtons buttons) {
  QMessageBox box(icon, caption, displayText(text), buttons, parent);
  withoutMaximizeButton(&box);
  // A box sizes itself to its text and buttons; a short question would cut
  // its caption in the title bar.
  QFont title_font = box.font();
  title_font.setBold(true);
  const int caption_width =
      QFontMetrics(title_font).horizontalAdvance(caption) + kTitleBarButtonsWidth;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(caption_width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

// While a name is typed, Qt 6.4's file dialog selects every entry that the
// text names so far, the folders along a full path too, and deselects the
// one named before. That deselection is skipped while the name completer's
// popup has the keyboard, and is lost when one key both selects a folder and
// deselects its parent, as the one letter of a folder's name does. The
// folders then stay selected, unseen, beside the file typed after them: the
// dialog's chosen files begin with a folder, it disables «Открыть» for its
// own folder, and Enter goes into the first folder instead of opening the
// file. Nothing outside the folder shown can be selected on purpose, so such
// a selection is undone as soon as it is made.
void keepSelectionInShownFolder(QFileDialog& dialog) {
  auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
  if (view == nullptr) return;
  QItemSelectionModel* selection = view->selectionModel();
  QObject::connect(selection, &QItemSelectionModel::selectionChanged, &dialog, [view, selection] {
    QItemSelection outside;
    for (const QItemSelectionRange& range : selection->selection()) {
      if (range.parent() != view->rootIndex()) outside.append(range);
    }
    if (!outside.isEmpty()) selection->select(outside, QItemSelectionModel::Deselect);
  });
}

}  // namespace

QStringList openDialogFilters() {
  // The dialog hides the last parenthesised part, the patterns it matches
  // with, and shows the rest: the entry's description as the user knows it.
  return {QStringLiteral("Images (*.bmp;*.jpg) (*.bmp *.jpg *.jpeg *.jpe *.jfif)"),
          QStringLiteral("Arhivs (*.huf) (*.huf)"), QStringLiteral("All (*.*) (*)")};
}

QMessageBox::StandardButton QtUserDialogs::showMessage(QWidget* parent, MessageKind kind,
                                                       const QString& text,
                                                       QMessageBox::StandardButtons buttons) {
  return runBox(parent, iconOf(kind), captionOf(kind), text, buttons);
}

bool QtUserDialogs::askOkCancel(QWidget* parent, const QString& caption, const QString& text) {
  return runBox(parent, QMessageBox::NoIcon, caption, text,
                QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void QtUserDialogs::showError(QWidget* parent, const QString& text) {
  runBox(parent, QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
         QMessageBox::Ok);
}

std::optional<QColor> QtUserDialogs::chooseColor(QWidget* parent, const QColor& initial) {
  // The system's own dialog where there is one, as for the open dialog.
  QColorDialog dialog(initial, parent);
  withoutMaximizeButton(&dialog);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedColor();
}

std::optional<OpenChoice> QtUserDialogs::chooseFileToOpen(QWidget* parent, int filter_index) {
  QFileDialog dialog(parent);
  withoutMaximizeButton(&dialog);
  // Qt's own dialog, as the save dialogs: its texts are Russian from Qt's
  // translation and its columns Russian, where Windows' own dialog would
  // speak the system's language and show the columns in its own way.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setFileMode(QFileDialog::AnyFile);  // a typed name need not exist
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  showRussianColumns(dialog);
  keepSelectionInShownFolder(dialog);
  dialog.setDirectory(QDir::current());
  const QStringList filters = openDialogFilters();
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.value(filter_index - 1, filters.first()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // With the patterns hidden, the dialog names the chosen entry by its
  // description alone.
  const QString selected = dialog.selectedNameFilter();
  int filter = 0;
  while (filter < filters.size() && filters[filter] != selected &&
         !filters[filter].startsWith(selected + QStringLiteral(" ("))) {
    ++filter;
  }
  return OpenChoice{QFileInfo(dialog.selectedFiles().first()).absoluteFilePath(),
                    filter < filters.size() ? filter + 1 : filter_index};
}

}  // namespace vorsel::ui
