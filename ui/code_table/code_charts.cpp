/*
 * Turns a code listing into two bar charts: how many values share each code length, and the counts
 * of the most frequent values. setListing() groups and sorts the rows without touching the
 * listing, barChart() builds a new chart from each result, and Replace() swaps it into its view. A
 * listing without counts leaves the second chart without bars, under a title that says so.
 */
#include "ui/code_table/code_charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <map>

#include "codec/byte_value_text.h"
#include "ui/code_table/russian_count.h"

namespace vorsel::ui {
namespace {

constexpr std::size_t kFrequentValues = 32;

// A short name under a narrow bar: the character, or for the common
// invisible ones an arrow (⇥ tab, ↵ line feed) and ␣ for the space; where
// there is none, the number of the value.
QString valueLabel(std::uint8_t value) {
  if (value == '\t') return QChar(0x21E5);
  if (value == '\n') return QChar(0x21B5);
  if (value == ' ') return QChar(0x2423);
  const QString text = QString::fromStdString(codec::ByteValueText(value));
  return text.size() == 1 ? text : QString::number(value);
}

// Whole counts need whole ticks: 1, 2 or 5 times a power of ten, about
// five of them up to `top`.
qreal tickStep(qreal top) {
  // Never below 1, so small tops keep whole ticks. A top of 230 gives 46 with magnitude 10; the
  // first factor to reach it is 5, so the step is 50.
  const qreal rough = std::max<qreal>(top / 5, 1);
  const qreal magnitude = std::pow(10, std::floor(std::log10(rough)));
  for (const qreal factor : {1, 2, 5}) {
    if (factor * magnitude >= rough) return factor * magnitude;
  }
  // Reached when even five times the power of ten is too small: a top of 350 gives 70, and the
  // step becomes 100.
  return 10 * magnitude;
}

QChart* barChart(const QString& title, const QString& set_name, const QStringList& categories,
                 const QList<qreal>& values, const QFont& font) {
  auto* set = new QBarSet(set_name);
  set->append(values);
  auto* series = new QBarSeries;
  series->append(set);
  auto* chart = new QChart;
  chart->setFont(font);
  chart->setTitleFont(font);
  chart->setTitle(title);
  chart->addSeries(series);
  chart->legend()->hide();
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  x->setLabelsFont(font);
  auto* y = new QValueAxis;
  y->setLabelFormat(QStringLiteral("%.0f"));
  y->setLabelsFont(font);
  // An empty list has no largest element to read; 1 still gives the axis a range above zero.
  const qreal top = values.isEmpty() ? 1 : *std::max_element(values.begin(), values.end());
  const qreal step = tickStep(top);
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0);
  y->setTickInterval(step);
  // Rounding up ends the axis on a tick: a top of 230 with a step of 50 reaches 250.
  y->setRange(0, std::ceil(top / step) * step);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // The series and both axes must already belong to the chart when they are attached.
  series->attachAxis(x);
  series->attachAxis(y);
  return chart;
}

}  // namespace

CodeCharts::CodeCharts(QWidget* parent)
    : QWidget(parent), lengths_(new QChartView(this)), frequent_(new QChartView(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lengths_);
  layout->addWidget(frequent_);
}

void CodeCharts::Replace(QChartView* view, QChart* chart) {
  // setChart() takes ownership of the new chart and releases the old one, which would leak if it
  // were not deleted here.
  QChart* old = view->chart();
  view->setChart(chart);
  delete old;
}

void CodeCharts::setListing(const codec::CodeListing& listing) {
  // The map puts the lengths in ascending order, and a length that no value has gets no bar. Codes
  // of lengths 1, 2 and 2 give bars of heights 1 and 2.
  std::map<std::uint32_t, int> per_length;
  for (const codec::CodeRow& row : listing.rows) ++per_length[row.code.length];
  QStringList lengths;
  QList<qreal> values_per_length;
  for (const auto& [length, values] : per_length) {
    lengths << QString::number(length);
    values_per_length << values;
  }
  Replace(lengths_, barChart(QStringLiteral("Длины кодов: сколько значений получили каждую длину"),
                             QStringLiteral("Значений"), lengths, values_per_length, font()));

  std::vector<codec::CodeRow> frequent = listing.rows;
  // Stable, so that values of equal count stay in the listing's order, also where the cut at 32
  // falls between them.
  std::stable_sort(
      frequent.begin(), frequent.end(),
      [](const codec::CodeRow& a, const codec::CodeRow& b) { return a.count > b.count; });
  if (frequent.size() > kFrequentValues) frequent.resize(kFrequentValues);
  QStringList names;
  QList<qreal> counts;
  if (listing.counted) {
    for (const codec::CodeRow& row : frequent) {
      names << valueLabel(row.value);
      counts << static_cast<qreal>(row.count);
    }
  }
  // The title counts the bars it stands over.
  QString title = QStringLiteral("Самые частые значения: ещё не подсчитаны");
  // With up to 32 rows nothing was cut off and the title speaks of all values; from 33 on it gives
  // the number kept.
  if (listing.counted && frequent.size() == listing.rows.size()) {
    title = QStringLiteral("Все значения по частоте: %1").arg(frequent.size());
  } else if (listing.counted) {
    title =
        countOf(frequent.size(), QStringLiteral("самое частое значение"),
                QStringLiteral("самых частых значения"), QStringLiteral("самых частых значений"));
  }
  frequent_title_ = title;
  Replace(frequent_, barChart(title, QStringLiteral("Количество"), names, counts, font()));
}

}  // namespace vorsel::ui
