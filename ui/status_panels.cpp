#include "ui/status_panels.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace vorsel::ui {
namespace {

struct PanelSetting {
  int width;  // the least width while the bar has room; 0: the rest of the bar
  const char* first_text;
};

// In the order of commands::Panel.
constexpr std::array<PanelSetting, commands::kPanelCount> kPanels = {{
    {200, "Название файла"},
    {100, "Файл: 0 B"},
    {110, "Архив: 0 B"},
    {170, "Время архивации: 0 сек."},
    {0, "Степень сжатия: 100 %"},
}};

const QString kEllipsis = QStringLiteral("…");

}  // namespace

// A sunken panel that wants room for its whole text but can be narrowed down
// to a letter and "…", so the pointer can still reach it for the tooltip.
class StatusPanel final : public QLabel {
 public:
  StatusPanel(int least_width, QWidget* parent) : QLabel(parent), least_width_(least_width) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextFormat(Qt::PlainText);
    setIndent(2);
    setSizePolicy(least_width > 0 ? QSizePolicy::Preferred : QSizePolicy::Expanding,
                  QSizePolicy::Preferred);
  }

  void setWholeText(const QString& text) {
    setText(text);
    setToolTip(text);
    updateGeometry();
  }

  QString shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
  }

  // The widths were chosen for a smaller font than a desktop's: a panel
  // asks for its text's width rather than cut it.
  QSize sizeHint() const override {
    return {std::max(least_width_, textWidth(text())), QLabel::sizeHint().height()};
  }
  QSize minimumSizeHint() const override {
    return {textWidth(text().left(1) + kEllipsis), QLabel::minimumSizeHint().height()};
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QFrame::paintEvent(event);  // the sunken frame
    QPainter painter(this);
    style()->drawItemText(&painter, textRect(), int(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
  }

 private:
  // Letters have fractional widths: the whole text needs the pixel its last
  // one only begins.
  int textWidth(const QString& text) const {
    const qreal letters = QFontMetricsF(font()).horizontalAdvance(text);
    return static_cast<int>(std::ceil(letters)) + 2 * (frameWidth() + indent());
  }
  QRect textRect() const { return contentsRect().adjusted(indent(), 0, -indent(), 0); }

  int least_width_;
};

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (int i = 0; i < commands::kPanelCount; ++i) {
    auto* panel = new StatusPanel(kPanels[i].width, this);
    // The last panel takes what the others leave, the most of the bar.
    layout->addWidget(panel, kPanels[i].width > 0 ? 0 : 1);
    panels_[i] = panel;
    setPanelText(static_cast<commands::Panel>(i), QString::fromUtf8(kPanels[i].first_text));
  }
}

void StatusPanels::setPanelText(commands::Panel panel, const QString& text) {
  panels_.at(static_cast<std::size_t>(panel))->setWholeText(text);
  // The panels take their new widths now, not at the next pass of the event
  // loop: a run sets its texts and goes on working.
  layout()->activate();
}

QString StatusPanels::panelText(commands::Panel panel) const {
  return panels_.at(static_cast<std::size_t>(panel))->text();
}

QString StatusPanels::shownText(commands::Panel panel) const {
  return panels_.at(static_cast<std::size_t>(panel))->shownText();
}

int StatusPanels::panelWidth(commands::Panel panel) const {
  return panels_.at(static_cast<std::size_t>(panel))->width();
}

}  // namespace vorsel::ui
