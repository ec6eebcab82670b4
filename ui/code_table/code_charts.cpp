#include "ui/code_table/code_charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <map>

#include "codec/byte_value_text.h"

namespace vorsel::ui {
namespace {

constexpr std::size_t kFrequentValues = 32;

// A category name must be unique: the unassigned 0x98 has no character.
QString ValueLabel(std::uint8_t value) {
  const std::string text = codec::ByteValueText(value);
  return text.empty() ? QString::number(value) : QString::fromStdString(text);
}

QChart* BarChart(const QString& title, const QString& set_name, const QStringList& categories,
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
  const qreal top = values.isEmpty() ? 1 : *std::max_element(values.begin(), values.end());
  y->setRange(0, std::max<qreal>(top, 1));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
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
  QChart* old = view->chart();
  view->setChart(chart);
  delete old;
}

void CodeCharts::SetListing(const codec::CodeListing& listing) {
  std::map<std::uint32_t, int> per_length;
  for (const codec::CodeRow& row : listing.rows) ++per_length[row.code.length];
  QStringList lengths;
  QList<qreal> values_per_length;
  for (const auto& [length, values] : per_length) {
    lengths << QString::number(length);
    values_per_length << values;
  }
  Replace(lengths_, BarChart(QStringLiteral("Длины кодов: сколько значений получили каждую длину"),
                             QStringLiteral("Значений"), lengths, values_per_length, font()));

  std::vector<codec::CodeRow> frequent = listing.rows;
  std::stable_sort(
      frequent.begin(), frequent.end(),
      [](const codec::CodeRow& a, const codec::CodeRow& b) { return a.count > b.count; });
  if (frequent.size() > kFrequentValues) frequent.resize(kFrequentValues);
  QStringList names;
  QList<qreal> counts;
  if (listing.counted) {
    for (const codec::CodeRow& row : frequent) {
      names << ValueLabel(row.value);
      counts << static_cast<qreal>(row.count);
    }
  }
  Replace(frequent_,
          BarChart(listing.counted ? QStringLiteral("32 самых частых значения")
                                   : QStringLiteral("32 самых частых значения: ещё не подсчитаны"),
                   QStringLiteral("Количество"), names, counts, font()));
}

}  // namespace vorsel::ui
