// The gauge: a horizontal bar filled to the percentage done, with the percentage
// as centred text. It repaints only when the whole percentage changes, so a
// progress step per byte stays cheap.
#pragma once

#include <QWidget>

namespace vorsel::ui {

class Gauge : public QWidget {
  Q_OBJECT

 public:
  explicit Gauge(QWidget* parent = nullptr);

  // 0 or more; a negative value counts as 0.
  void setMaxValue(int max_value);
  int maxValue() const { return max_value_; }
  // Kept within 0 to maxValue(): a larger value shows as the maximum.
  void setProgress(int progress);
  // The progress * 100 / maxValue(), 0 while maxValue() is 0.
  int percent() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void repaintIfPercentChanged(int old_percent);

  int max_value_ = 0;
  int progress_ = 0;
};

}  // namespace vorsel::ui
