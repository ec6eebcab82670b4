// Two bar charts of a listing: how many byte values got each code length,
// and the counts of the 32 most frequent values.
#pragma once

#include <QWidget>

#include "codec/code_listing.h"

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace vorsel::ui {

class CodeCharts : public QWidget {
  Q_OBJECT

 public:
  explicit CodeCharts(QWidget* parent = nullptr);

  void setListing(const codec::CodeListing& listing);

 private:
  // Puts `chart` into `view` and drops the chart it showed.
  static void Replace(QChartView* view, QChart* chart);

  QChartView* lengths_;
  QChartView* frequent_;
};

}  // namespace vorsel::ui
