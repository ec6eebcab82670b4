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
  void SetMaxValue(int max_value);
  int MaxValue() const { return max_value_; }
  // Kept within 0 to MaxValue(): a larger value shows as the maximum.
  void SetProgress(int progress);
  int Progress() const { return progress_; }
  // Progress() * 100 / MaxValue(), 0 while MaxValue() is 0.
  int Percent() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void RepaintIfPercentChanged(int old_percent);

  int max_value_ = 0;
  int progress_ = 0;
};

}  // namespace vorsel::ui
