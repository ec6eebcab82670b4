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
  // The title of the chart of the most frequent values.
  const QString& frequentTitle() const { return frequent_title_; }

 private:
  // Puts `chart` into `view` and drops the chart it showed.
  static void Replace(QChartView* view, QChart* chart);

  QChartView* lengths_;
  QChartView* frequent_;
  QString frequent_title_;
};

}  // namespace vorsel::ui
