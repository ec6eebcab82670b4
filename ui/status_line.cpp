/*
 * Draws its text cut to the label's width with "…", working the cut out afresh at each paint,
 * while text() keeps the whole string for the tooltip.
 */
#include "ui/status_line.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace vorsel::ui {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QString StatusLine::shownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

// Both hints ask for the width of one "…", so a long text cannot widen the window; the Expanding
// policy takes what the layout offers.
QSize StatusLine::sizeHint() const { return minimumSizeHint(); }

QSize StatusLine::minimumSizeHint() const {
  return {fontMetrics().horizontalAdvance(QStringLiteral("…")), QLabel::minimumSizeHint().height()};
}

bool StatusLine::event(QEvent* event) {
  // The tooltip is asked for when shown, so it is the text of that moment,
  // whoever set it.
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (text().isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), text(), this);
    }
    return true;
  }
  return QLabel::event(event);
}

void StatusLine::paintEvent(QPaintEvent* event) {
  // Only the frame is drawn by the base class: QLabel's own painting would put the uncut text
  // under the elided one.
  QFrame::paintEvent(event);
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                        shownText(), foregroundRole());
}

}  // namespace vorsel::ui
