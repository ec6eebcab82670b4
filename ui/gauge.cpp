/*
 * Turns a progress value and a maximum into a whole percentage and paints it. Both setters take
 * the percentage before the change and compare it afterwards, which decides whether to repaint.
 */
#include "ui/gauge.h"

#include <QPainter>
#include <algorithm>

namespace vorsel::ui {

Gauge::Gauge(QWidget* parent) : QWidget(parent) {}

void Gauge::setMaxValue(int max_value) {
  const int old_percent = percent();
  max_value_ = std::max(max_value, 0);
  // Lowering the maximum pulls the progress down with it, so percent() stays within 0 to 100.
  progress_ = std::min(progress_, max_value_);
  repaintIfPercentChanged(old_percent);
}

void Gauge::setProgress(int progress) {
  const int old_percent = percent();
  progress_ = std::clamp(progress, 0, max_value_);
  repaintIfPercentChanged(old_percent);
}

int Gauge::percent() const {
  if (max_value_ == 0) return 0;
  // The product needs 64 bits: 30,000,000 * 100 is beyond a 32-bit int.
  return static_cast<int>(static_cast<qint64>(progress_) * 100 / max_value_);
}

void Gauge::repaintIfPercentChanged(int old_percent) {
  if (percent() != old_percent) update();
}

void Gauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = rect();
  painter.fillRect(area, palette().button());
  const QColor navy(0, 0, 128);
  QRect done = area;
  done.setWidth(area.width() * percent() / 100);
  painter.fillRect(done, navy);

  // The text reads white over the bar and navy beside it.
  const QString text = QString::number(percent()) + u'%';
  painter.setPen(navy);
  painter.drawText(area, Qt::AlignCenter, text);
  // Clipping to the bar lets the second, white pass recolour just the part of the digits that lies
  // over it.
  painter.setClipRect(done);
  painter.setPen(Qt::white);
  painter.drawText(area, Qt::AlignCenter, text);
}

}  // namespace vorsel::ui
