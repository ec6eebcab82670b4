#include "ui/status_panels.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vorsel::ui {
namespace {

struct PanelSetting {
  int width;  // 0: the rest of the bar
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
    auto* panel = new QLabel(QString::fromUtf8(kPanels[i].first_text), this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setTextFormat(Qt::PlainText);
    panel->setIndent(2);
    if (kPanels[i].width > 0) {
      panel->setFixedWidth(kPanels[i].width);
      layout->addWidget(panel);
    } else {
      panel->setMinimumWidth(0);
      panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
      layout->addWidget(panel, 1);
    }
    panels_[i] = panel;
  }
}

void StatusPanels::SetPanelText(commands::Panel panel, const QString& text) {
  panels_.at(static_cast<std::size_t>(panel))->setText(text);
}

QString StatusPanels::PanelText(commands::Panel panel) const {
  return panels_.at(static_cast<std::size_t>(panel))->text();
}

int StatusPanels::PanelWidth(commands::Panel panel) const {
  return panels_.at(static_cast<std::size_t>(panel))->width();
}

}  // namespace vorsel::ui
