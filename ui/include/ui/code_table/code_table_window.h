// "Таблица кодов": a window of its own, beside the main window, that shows
// why a file shrinks as it does: the code of every byte value present, the
// totals, two charts and the tree itself. A source is counted at once, as
// compression would count it; an archive shows its tree and codes from its
// records at once and its counts when the user asks ("Подсчитать"). Long
// counts show their progress and can be cancelled; closing the window
// cancels them too.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "codec/code_listing.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTabWidget;
class QTimer;

namespace vorsel::ui {

class CodeCharts;
class CodeTableModel;
class CodeTotalsView;
class CodeTree;
class ListingJob;
class MergeStepsTab;
class PhraseCodeTab;
class TreeDiagramTab;

class CodeTableWindow : public QWidget {
  Q_OBJECT

 public:
  // Starts on `path` at once; `archive` says to read it as a ".HUF" archive.
  CodeTableWindow(const QString& path, bool archive, QWidget* parent = nullptr);
  ~CodeTableWindow() override;

  // The table as the view shows it: sorted, one row per byte value.
  QSortFilterProxyModel* sortedTable() const { return sorted_; }
  QTableView* tableView() const { return table_view_; }
  CodeTree* tree() const { return tree_; }
  CodeCharts* charts() const { return charts_; }
  TreeDiagramTab* diagram() const { return diagram_; }
  MergeStepsTab* steps() const { return steps_; }
  PhraseCodeTab* phrase() const { return phrase_; }
  CodeTotalsView* totals() const { return totals_; }
  QTabWidget* tabs() const { return tabs_; }
  // The one-line state: counting, cancelled, not counted yet, or the error.
  QString stateText() const;
  // The file whose table it is.
  const QString& path() const { return path_; }
  bool busy() const;
  const std::optional<codec::CodeListing>& listing() const { return listing_; }

  // Writes the table as CSV (UTF-8, one header line) to `path`, replacing
  // it only when the whole text is written. Returns the Russian reason on
  // failure, an empty text on success.
  QString saveCsvTo(const QString& path) const;

 public slots:
  // Decodes an archive to count its byte values ("Подсчитать"); counts a
  // source again after a cancel or an error.
  void count();
  void cancelCount();
  // Asks for a file name and saves the CSV there ("Сохранить как CSV").
  void saveCsv();
  // Selects the table's row of byte `value`.
  void selectValue(int value);

 private:
  void start(ListingJob* job, const QString& state);
  void jobFinished();
  void showListing();
  void showProgress();
  void updateControls();

  QString path_;
  bool archive_;
  std::optional<codec::CodeListing> listing_;
  // Set when an archive's tree or data cannot be read: «Подсчитать» could
  // only fail again.
  bool count_refused_ = false;
  ListingJob* job_ = nullptr;

  QLabel* state_;
  QProgressBar* progress_;
  QPushButton* count_button_;
  QPushButton* cancel_button_;
  QPushButton* save_button_;
  QTabWidget* tabs_;
  CodeTableModel* model_;
  QSortFilterProxyModel* sorted_;
  QTableView* table_view_;
  CodeTree* tree_;
  TreeDiagramTab* diagram_;
  MergeStepsTab* steps_;
  PhraseCodeTab* phrase_;
  CodeCharts* charts_;
  CodeTotalsView* totals_;
  QTimer* poll_;
};

}  // namespace vorsel::ui
