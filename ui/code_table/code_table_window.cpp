#include "ui/code_table/code_table_window.h"

#include <QDir>
#include <QFileDialog>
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
#include "ui/jobs/listing_job.h"

namespace vorsel::ui {
namespace {

constexpr int kPollMilliseconds = 50;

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
      charts_(new CodeCharts(this)),
      totals_(new CodeTotalsView(this)),
      poll_(new QTimer(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Таблица кодов — %1").arg(QFileInfo(path).fileName()));
  resize(860, 720);

  sorted_->setSourceModel(model_);
  sorted_->setSortRole(CodeTableModel::kSortRole);
  table_view_->setModel(sorted_);
  table_view_->setSortingEnabled(true);
  table_view_->sortByColumn(CodeTableModel::kValue, Qt::AscendingOrder);
  table_view_->verticalHeader()->hide();
  table_view_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  table_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_view_->horizontalHeader()->setStretchLastSection(true);

  tabs_->addTab(table_view_, QStringLiteral("Таблица"));
  tabs_->addTab(tree_, QStringLiteral("Дерево"));
  tabs_->addTab(charts_, QStringLiteral("Диаграммы"));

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
  poll_->setInterval(kPollMilliseconds);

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
  if (busy() || (listing_ && listing_->counted)) return;
  const auto kind = archive_ ? ListingJob::Kind::kArchiveCounts : ListingJob::Kind::kSource;
  start(new ListingJob(path_, kind, this), QStringLiteral("Подсчёт…"));
}

void CodeTableWindow::cancelCount() {
  if (job_ != nullptr) job_->cancel();
}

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
  job_ = nullptr;
  if (job->listing()) {
    listing_ = job->listing();
    showListing();
  } else {
    state_->setText(job->wasCancelled() ? QStringLiteral("Подсчёт отменён.") : job->errorText());
  }
  delete job;
  updateControls();
}

void CodeTableWindow::showListing() {
  model_->setListing(*listing_);
  tree_->setListing(*listing_);
  charts_->setListing(*listing_);
  totals_->setListing(*listing_);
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
  count_button_->setVisible(archive_ || (!listing_ && !busy()));
  count_button_->setEnabled(!busy() && !counted);
  save_button_->setEnabled(!busy() && counted);
}

QString CodeTableWindow::saveCsvTo(const QString& path) const {
  const QString shown = QDir::toNativeSeparators(path);
  if (!listing_ || !listing_->counted) return QStringLiteral("Частоты ещё не подсчитаны.");
  QSaveFile file(path);
  const std::string csv = codec::CodeListingCsv(*listing_);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size()) ||
      !file.commit()) {
    return QStringLiteral("Не удалось сохранить файл %1: %2").arg(shown, file.errorString());
  }
  return {};
}

void CodeTableWindow::saveCsv() {
  const QFileInfo source(path_);
  const QString suggested = source.dir().filePath(source.completeBaseName() + ".csv");
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Сохранить как CSV"), suggested, QStringLiteral("Таблицы CSV (*.csv)"));
  if (path.isEmpty()) return;
  const QString error = saveCsvTo(path);
  if (!error.isEmpty()) QMessageBox::critical(this, windowTitle(), error);
}

}  // namespace vorsel::ui
