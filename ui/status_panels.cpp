#include "ui/status_panels.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "commands/status_panel_texts.h"

namespace vorsel::ui {
namespace {

// The least widths while the bar has room, in the order of commands::Panel;
// 0: the rest of the bar.
constexpr std::array<int, commands::kPanelCount> kLeastWidths = {200, 100, 110, 170, 0};

const QString kEllipsis = QStringLiteral("…");
constexpr int kSpacing = 2;  // between two panels

}  // namespace

// A sunken panel that shows as much of its text as its width holds.
class StatusPanel final : public QLabel {
 public:
  explicit StatusPanel(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTextFormat(Qt::PlainText);
    setIndent(2);
  }

  void setWholeText(const QString& text) {
    setText(text);
    setToolTip(text);
  }

  QString shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
  }

  // The widths were chosen for a smaller font than a desktop's: a panel
  // asks for its text's width rather than cut it.
  PanelNeed need(int least_width) const {
    return {widthFor(text()), least_width, widthFor(text().left(1) + kEllipsis)};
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
  int widthFor(const QString& text) const {
    const qreal letters = QFontMetricsF(font()).horizontalAdvance(text);
    return static_cast<int>(std::ceil(letters)) + 2 * (frameWidth() + indent());
  }
  QRect textRect() const { return contentsRect().adjusted(indent(), 0, -indent(), 0); }
};

PanelWidths widthsOfPanels(int room, std::array<PanelNeed, commands::kPanelCount> needs) {
  constexpr int kLast = commands::kPanelCount - 1;
  // A long file name gives way first, down to its panel's least width, before
  // any other panel gives up anything.
  PanelNeed& name = needs[static_cast<std::size_t>(commands::Panel::kFileName)];
  qint64 wanted = 0;
  for (const PanelNeed& need : needs) wanted += std::max(need.least, need.text);
  const int name_kept = std::max(name.least, std::min(name.text, name.shortest));
  if (wanted > room && name.text > name_kept) {
    name.text -= static_cast<int>(std::min<qint64>(name.text - name_kept, wanted - room));
  }
  PanelWidths widths{};
  qint64 whole = 0;  // every panel at its least width or its text's
  qint64 texts = 0;  // every panel at its text's width
  qint64 spare = 0;  // what the texts have above their shortest forms
  for (int i = 0; i < commands::kPanelCount; ++i) {
    whole += std::max(needs[i].least, needs[i].text);
    texts += needs[i].text;
    spare += needs[i].text - std::min(needs[i].text, needs[i].shortest);
  }
  int taken = 0;
  for (int i = 0; i < kLast; ++i) {
    const PanelNeed& need = needs[i];
    const int full = std::max(need.least, need.text);
    const int shortest = std::min(need.text, need.shortest);
    if (whole <= room) {
      widths[i] = full;
    } else if (texts <= room) {
      // Some of the room beyond the texts is left: each keeps its share.
      widths[i] =
          need.text + static_cast<int>((full - need.text) * (room - texts) / (whole - texts));
    } else if (spare > 0) {
      const qint64 cut = std::min(texts - room, spare);
      widths[i] = need.text - static_cast<int>((need.text - shortest) * cut / spare);
    } else {
      widths[i] = shortest;
    }
    taken += widths[i];
  }
  widths[kLast] = std::max(room - taken, std::min(needs[kLast].text, needs[kLast].shortest));
  return widths;
}

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  for (int i = 0; i < commands::kPanelCount; ++i) {
    panels_[i] = new StatusPanel(this);
    panels_[i]->setWholeText(commands::firstPanelText(static_cast<commands::Panel>(i)));
  }
}

void StatusPanels::setPanelText(commands::Panel panel, const QString& text) {
  panels_.at(static_cast<std::size_t>(panel))->setWholeText(text);
  placePanels();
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

void StatusPanels::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placePanels();
}

void StatusPanels::placePanels() {
  std::array<PanelNeed, commands::kPanelCount> needs{};
  for (int i = 0; i < commands::kPanelCount; ++i) needs[i] = panels_[i]->need(kLeastWidths[i]);
  const PanelWidths widths =
      widthsOfPanels(width() - kSpacing * (commands::kPanelCount - 1), needs);
  int left = 0;
  for (int i = 0; i < commands::kPanelCount; ++i) {
    panels_[i]->setGeometry(left, 0, widths[i], height());
    left += widths[i] + kSpacing;
  }
}

}  // namespace vorsel::ui
