// The status bar: five text panels, the last taking the rest of the bar. A
// panel has a least width and grows to a longer text. In a bar too narrow for
// them all, a long file name is cut first, then the panels give up the room
// beyond their texts, then cut their texts alike, each showing its start with "…", down to a
// letter. The tooltip always holds the whole text. The gauge is laid over the bar while a run is in
// progress.
#pragma once

#include <QLocale>
#include <QString>
#include <QWidget>
#include <array>

#include "commands/status_panel.h"

namespace vorsel::ui {

class StatusPanel;

// What one panel asks of the bar, in pixels.
struct PanelNeed {
  int text;      // its whole text
  int least;     // its width while the bar has room (0 for the last panel)
  int shortest;  // a letter and "…"
};
using PanelWidths = std::array<int, commands::kPanelCount>;

// The panels' widths in `room` pixels (the spacing between them already taken
// out). The last panel takes what the others leave. Where the room is short,
// a file name longer than its panel's least width is cut first, down to that
// width; then the room beyond the texts goes, in proportion to it; then every
// text gives up the same share of what it has above its shortest.
PanelWidths widthsOfPanels(int room, std::array<PanelNeed, commands::kPanelCount> needs);

class StatusPanels : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 17;

  explicit StatusPanels(QWidget* parent = nullptr);

  void setPanelText(commands::Panel panel, const QString& text);
  // The whole text, however much of it the panel shows.
  QString panelText(commands::Panel panel) const;
  // What the panel shows at its width: the whole text, or its start and "…".
  QString shownText(commands::Panel panel) const;
  // The width the panel takes now.
  int panelWidth(commands::Panel panel) const;

  // The sizes and times in the panels keep the decimal separator of the
  // user's own settings (the system locale), while the rest of the window
  // writes numbers the Russian way.
  const QLocale& userLocale() const { return user_locale_; }
  void setUserLocale(const QLocale& locale) { user_locale_ = locale; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placePanels();

  std::array<StatusPanel*, commands::kPanelCount> panels_{};
  QLocale user_locale_ = QLocale::system();
};

}  // namespace vorsel::ui
