#include "ui/gauge.h"

#include <QPainter>
#include <algorithm>

namespace vorsel::ui {

Gauge::Gauge(QWidget* parent) : QWidget(parent) {}

void Gauge::SetMaxValue(int max_value) {
  const int old_percent = Percent();
  max_value_ = std::max(max_value, 0);
  progress_ = std::min(progress_, max_value_);
  RepaintIfPercentChanged(old_percent);
}

void Gauge::SetProgress(int progress) {
  const int old_percent = Percent();
  progress_ = std::clamp(progress, 0, max_value_);
  RepaintIfPercentChanged(old_percent);
}

int Gauge::Percent() const {
  if (max_value_ == 0) return 0;
  return static_cast<int>(static_cast<qint64>(progress_) * 100 / max_value_);
}

void Gauge::RepaintIfPercentChanged(int old_percent) {
  if (Percent() != old_percent) update();
}

void Gauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = rect();
  painter.fillRect(area, palette().button());
  const QColor navy(0, 0, 128);
  QRect done = area;
  done.setWidth(area.width() * Percent() / 100);
  painter.fillRect(done, navy);

  // The text reads white over the bar and navy beside it.
  const QString text = QString::number(Percent()) + u'%';
  painter.setPen(navy);
  painter.drawText(area, Qt::AlignCenter, text);
  painter.setClipRect(done);
  painter.setPen(Qt::white);
  painter.drawText(area, Qt::AlignCenter, text);
}

}  // namespace vorsel::ui
