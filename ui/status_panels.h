// StatusBar1: five text panels of fixed widths, the last taking the rest of
// the bar. A panel grows to a text wider than it, and its tooltip holds its
// whole text. Gauge1 is laid over it while a run is in progress.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QLabel;

namespace vorsel::ui {

class StatusPanels : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPanelCount = 5;
  static constexpr int kHeight = 17;

  explicit StatusPanels(QWidget* parent = nullptr);

  void SetPanelText(int index, const QString& text);
  QString PanelText(int index) const;
  // The width the panel takes now.
  int PanelWidth(int index) const;

 private:
  std::array<QLabel*, kPanelCount> panels_{};
};

}  // namespace vorsel::ui
