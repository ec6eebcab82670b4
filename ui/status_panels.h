// The status bar: five text panels of fixed widths, the last taking the rest
// of the bar. A panel grows to a text wider than it, and its tooltip holds
// its whole text. The gauge is laid over it while a run is in progress.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "commands/status_panel.h"

class QLabel;

namespace vorsel::ui {

class StatusPanels : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 17;

  explicit StatusPanels(QWidget* parent = nullptr);

  void setPanelText(commands::Panel panel, const QString& text);
  QString panelText(commands::Panel panel) const;
  // The width the panel takes now.
  int panelWidth(commands::Panel panel) const;

 private:
  std::array<QLabel*, commands::kPanelCount> panels_{};
};

}  // namespace vorsel::ui
