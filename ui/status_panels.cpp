#include "ui/status_panels.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vorsel::ui {
namespace {

struct PanelSetting {
  int width;  // 0: the rest of the bar
  const char* first_text;
};

constexpr std::array<PanelSetting, StatusPanels::kPanelCount> kPanels = {{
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
  for (int i = 0; i < kPanelCount; ++i) {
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

void StatusPanels::SetPanelText(int index, const QString& text) {
  panels_.at(index)->setText(text);
}

QString StatusPanels::PanelText(int index) const { return panels_.at(index)->text(); }

int StatusPanels::PanelWidth(int index) const { return panels_.at(index)->width(); }

}  // namespace vorsel::ui
