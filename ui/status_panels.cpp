#include "ui/status_panels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace vorsel::ui {
namespace {

struct PanelSetting {
  int width;  // the least width; 0: the rest of the bar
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

}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (int i = 0; i < commands::kPanelCount; ++i) {
    auto* panel = new QLabel(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setTextFormat(Qt::PlainText);
    panel->setIndent(2);
    if (kPanels[i].width > 0) {
      layout->addWidget(panel);
    } else {
      panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      layout->addWidget(panel, 1);
    }
    panels_[i] = panel;
    setPanelText(static_cast<commands::Panel>(i), QString::fromUtf8(kPanels[i].first_text));
  }
}

void StatusPanels::setPanelText(commands::Panel which, const QString& text) {
  const auto index = static_cast<std::size_t>(which);
  QLabel* panel = panels_.at(index);
  panel->setText(text);
  panel->setToolTip(text);
  // The widths were chosen for a smaller font than a desktop's: a panel
  // grows to its text rather than cut it, and keeps its width otherwise. The
  // last one takes what the others leave, the most of the bar.
  if (kPanels[index].width == 0) return;
  const int text_width =
      panel->fontMetrics().horizontalAdvance(text) + 2 * (panel->frameWidth() + panel->indent());
  panel->setFixedWidth(std::max(kPanels[index].width, text_width));
}

QString StatusPanels::panelText(commands::Panel panel) const {
  return panels_.at(static_cast<std::size_t>(panel))->text();
}

int StatusPanels::panelWidth(commands::Panel panel) const {
  return panels_.at(static_cast<std::size_t>(panel))->width();
}

}  // namespace vorsel::ui
