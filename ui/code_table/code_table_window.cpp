/*
 * Shows the codes of one source file or archive as a table, drawings, charts and totals, and saves
 * them as CSV. A ListingJob computes the listing in the background: start takes it on, a timer
 * reads its progress, and jobFinished keeps the result in listing_ and hands it to the tabs
 * through showListing. At most one job is held at a time, and a non-null job_ is what makes the
 * window busy. The buttons follow from job_, listing_ and count_refused_, so updateControls has to
 * run after these change.
 */
#include "ui/code_table/code_table_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "codec/code_listing_csv.h"
#include "ui/code_table/code_charts.h"
#include "ui/code_table/code_table_model.h"
#include "ui/code_table/code_totals_view.h"
#include "ui/code_table/code_tree.h"
#include "ui/code_table/merge_steps_tab.h"
#include "ui/code_table/phrase_code_tab.h"
#include "ui/code_table/tree_diagram_tab.h"
#include "ui/jobs/listing_job.h"
#include "ui/save_dialog.h"
#include "ui/text/preview_bounds.h"
#include "ui/text/text_decoding.h"

namespace vorsel::ui {
namespace {

constexpr int kPollMilliseconds = 50;

// The CSV's columns in the window's language; huf keeps the English ones.
const std::string kCsvHeader = "значение,количество,доля,длина,код";

// The charset the text preview reads a source in, from the same first
// megabyte, so that «Код фразы» turns a phrase into the bytes the file itself
// uses. An archive's text is not at hand; UTF-8 is the likelier.
QByteArray previewCharset(const QString& path, bool archive) {
  // A source that can't be opened, perhaps moved since it was counted, also falls back to UTF-8
  // instead of reporting an error.
  QFile file(path);
  if (archive || !file.open(QIODevice::ReadOnly)) return "UTF-8";
  return text::plainTextCharset(file.read(text::kPreviewByteLimit));
}

}  // namespace

CodeTableWindow::CodeTableWindow(const QString& path, bool archive, QWidget* parent)
    : QWidget(parent, Qt::Window),
      path_(path),
      archive_(archive),
      state_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      count_button_(new QPushButton(QStringLiteral("Подсчитать"), this)),
      cancel_button_(new QPushButton(QStringLiteral("Отмена"), this)),
      save_button_(new QPushButton(QStringLiteral("Сохранить как CSV"), this)),
      tabs_(new QTabWidget(this)),
      model_(new CodeTableModel(this)),
      sorted_(new QSortFilterProxyModel(this)),
      table_view_(new QTableView(this)),
      tree_(new CodeTree(this)),
      diagram_(new TreeDiagramTab(this)),
      steps_(new MergeStepsTab(this)),
      phrase_(new PhraseCodeTab(this)),
      charts_(new CodeCharts(this)),
      totals_(new CodeTotalsView(this)),
      poll_(new QTimer(this)) {
  // Closing deletes the window, so it must be created with new, and a pointer kept elsewhere
  // dangles after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Таблица кодов — %1").arg(QFileInfo(path).fileName()));
  resize(860, 720);
  // A long message, such as a damaged archive's with its path, wraps
  // instead of widening the window.
  state_->setWordWrap(true);
  state_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  // The view shows rows of the proxy in their sorted order, not rows of model_. Code that turns a
  // view row into a value, or back, has to go through sorted_.
  sorted_->setSourceModel(model_);
  sorted_->setSortRole(CodeTableModel::kSortRole);
  // setModel gives the view a new selection model, so the connection to selectionModel() below
  // must come after it.
  table_view_->setModel(sorted_);
  table_view_->setSortingEnabled(true);
  table_view_->sortByColumn(CodeTableModel::kValue, Qt::AscendingOrder);
  table_view_->verticalHeader()->hide();
  table_view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  table_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_view_->horizontalHeader()->setStretchLastSection(true);

  tabs_->addTab(table_view_, QStringLiteral("Таблица"));
  tabs_->addTab(tree_, QStringLiteral("Дерево"));
  tabs_->addTab(diagram_, QStringLiteral("Схема дерева"));
  tabs_->addTab(steps_, QStringLiteral("Построение"));
  tabs_->addTab(phrase_, QStringLiteral("Код фразы"));
  tabs_->addTab(charts_, QStringLiteral("Диаграммы"));

  // The range matches the job's permille, which goes straight into setValue.
  progress_->setRange(0, 1000);
  progress_->setTextVisible(false);
  auto* close_button = new QPushButton(QStringLiteral("Закрыть"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(state_, 1);
  buttons->addWidget(progress_);
  buttons->addWidget(count_button_);
  buttons->addWidget(cancel_button_);
  buttons->addWidget(save_button_);
  buttons->addWidget(close_button);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_, 1);
  layout->addWidget(totals_);
  layout->addLayout(buttons);

  connect(count_button_, &QPushButton::clicked, this, &CodeTableWindow::count);
  connect(cancel_button_, &QPushButton::clicked, this, &CodeTableWindow::cancelCount);
  connect(save_button_, &QPushButton::clicked, this, &CodeTableWindow::saveCsv);
  connect(close_button, &QPushButton::clicked, this, &QWidget::close);
  connect(poll_, &QTimer::timeout, this, &CodeTableWindow::showProgress);
  // A row picked in the table and a leaf picked in the drawing follow each other.
  connect(table_view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // The current index becomes invalid when the table loses its current row, for example
            // on a model reset; there is no value to pass on then.
            if (!current.isValid()) return;
            diagram_->pickValue(sorted_->index(current.row(), CodeTableModel::kValue)
                                    .data(CodeTableModel::kSortRole)
                                    .toInt());
          });
  connect(diagram_, &TreeDiagramTab::valuePicked, this, &CodeTableWindow::selectValue);
  // The drawings and the phrase need the height more than the totals do.
  connect(tabs_, &QTabWidget::currentChanged, this, [this] {
    const QWidget* shown = tabs_->currentWidget();
    totals_->setVisible(shown != diagram_ && shown != steps_ && shown != phrase_);
  });
  poll_->setInterval(kPollMilliseconds);

  // This comes last because start uses the label, the bar, the timer and the buttons. For an
  // archive only the stored tree is read at first, which gives the codes without the frequencies;
  // decoding the data to count them waits for the button.
  if (archive_) {
    start(new ListingJob(path_, ListingJob::Kind::kArchiveTree, this),
          QStringLiteral("Чтение дерева…"));
  } else {
    start(new ListingJob(path_, ListingJob::Kind::kSource, this), QStringLiteral("Подсчёт…"));
  }
}

// The job's destructor cancels it and waits for its thread.
CodeTableWindow::~CodeTableWindow() = default;

QString CodeTableWindow::stateText() const { return state_->text(); }

bool CodeTableWindow::busy() const { return job_ != nullptr; }

void CodeTableWindow::count() {
  // The button is disabled or hidden in these cases too, but count checks for itself, since a
  // second start would overwrite the pointer to the running job.
  if (busy() || count_refused_ || (listing_ && listing_->counted)) return;
  const auto kind = archive_ ? ListingJob::Kind::kArchiveCounts : ListingJob::Kind::kSource;
  start(new ListingJob(path_, kind, this), QStringLiteral("Подсчёт…"));
}

void CodeTableWindow::cancelCount() {
  // This only asks the job to stop. job_ stays set and the window stays busy until the job's
  // finished signal reaches jobFinished.
  if (job_ != nullptr) job_->cancel();
}

// Call this only while job_ is null. The job already has the window as its parent, which deletes
// it if the window goes first; otherwise jobFinished does.
void CodeTableWindow::start(ListingJob* job, const QString& state) {
  job_ = job;
  connect(job_, &ListingJob::finished, this, &CodeTableWindow::jobFinished);
  state_->setText(state);
  progress_->setValue(0);
  poll_->start();
  updateControls();
}

void CodeTableWindow::jobFinished() {
  poll_->stop();
  ListingJob* job = job_;
  // Clearing job_ first makes busy() false, so the updateControls call below shows the idle
  // buttons. The local pointer keeps the job reachable for its result and for the delete.
  job_ = nullptr;
  if (job->listing()) {
    listing_ = job->listing();
    showListing();
  } else {
    // listing_ is left as it was, so an archive's tree read earlier stays on display after its
    // count is cancelled or fails.
    state_->setText(job->wasCancelled() ? QStringLiteral("Подсчёт отменён.") : job->errorText());
    // A damaged archive stays damaged; a source may be read again.
    count_refused_ = archive_ && !job->wasCancelled();
  }
  delete job;
  updateControls();
}

// Needs a listing in listing_. An archive can come through here twice, first with the tree alone
// and then with the counts, so each view must accept a new listing in place of the old one.
void CodeTableWindow::showListing() {
  model_->setListing(*listing_);
  tree_->setListing(*listing_);
  diagram_->setListing(*listing_, path_);
  steps_->setListing(*listing_);
  phrase_->setListing(*listing_, previewCharset(path_, archive_));
  charts_->setListing(*listing_);
  totals_->setListing(*listing_);
  // The widths are taken from the cells, so this has to follow the filling of the model.
  table_view_->resizeColumnsToContents();
  state_->setText(listing_->counted
                      ? QString()
                      : QStringLiteral("Частоты не подсчитаны: нажмите «Подсчитать»."));
}

void CodeTableWindow::showProgress() {
  if (job_ != nullptr) progress_->setValue(job_->permille());
}

void CodeTableWindow::updateControls() {
  progress_->setVisible(busy());
  cancel_button_->setVisible(busy());
  // An archive is counted on request; a source again after a cancel or an error.
  const bool counted = listing_ && listing_->counted;
  // For a source the button is hidden during the first count and appears only if that ends without
  // a listing. For an archive it stays visible: enabled once the tree is read, disabled during the
  // count and after a successful one.
  count_button_->setVisible(archive_ || (!listing_ && !busy()));
  count_button_->setEnabled(!busy() && !counted && !count_refused_);
  save_button_->setEnabled(!busy() && counted);
}

// The row of a value depends on the current sorting, so it is searched for each time. A value not
// in the table leaves the selection alone. If the diagram announces the same value again,
// selecting the row that is already current emits no further change, which ends the exchange.
void CodeTableWindow::selectValue(int value) {
  for (int row = 0; row < sorted_->rowCount(); ++row) {
    const QModelIndex index = sorted_->index(row, CodeTableModel::kValue);
    if (index.data(CodeTableModel::kSortRole).toInt() == value) {
      table_view_->selectRow(row);
      return;
    }
  }
}

// Returns an empty string on success and otherwise a message ready to show.
QString CodeTableWindow::saveCsvTo(const QString& path) const {
  const QString shown = QDir::toNativeSeparators(path);
  if (!listing_ || !listing_->counted) return QStringLiteral("Частоты ещё не подсчитаны.");
  QSaveFile file(path);
  const std::string csv = codec::CodeListingCsv(*listing_, kCsvHeader);
  // QSaveFile writes to a temporary file and puts it in place only at commit. If opening, writing
  // or a short write stops the chain before that, an existing file at the path keeps its old
  // contents.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size()) ||
      !file.commit()) {
    return QStringLiteral("Не удалось сохранить файл %1: %2").arg(shown, file.errorString());
  }
  return {};
}

void CodeTableWindow::saveCsv() {
  const QFileInfo source(path_);
  // completeBaseName drops only the last extension: notes.v2.txt suggests notes.v2.csv in the same
  // folder.
  const QString suggested = source.dir().filePath(source.completeBaseName() + ".csv");
  const QString path = chooseFileToSave(this, QStringLiteral("Сохранить как CSV"), suggested,
                                        {QStringLiteral("Таблицы CSV (*.csv)")});
  // An empty path means that no file was chosen, which is not an error.
  if (path.isEmpty()) return;
  const QString error = saveCsvTo(path);
  if (!error.isEmpty()) QMessageBox::critical(this, windowTitle(), error);
}

}  // namespace vorsel::ui
