// The status bar: five text panels, the last taking the rest of the bar. A
// panel has a least width and grows to a longer text; in a window too narrow
// for them all, every panel gives up the same number of pixels and shows the
// start of its text with "…". The tooltip always holds the whole text. The
// gauge is laid over the bar while a run is in progress.
#pragma once

#include <QLocale>
#include <QString>
#include <QWidget>
#include <array>

#include "commands/status_panel.h"

namespace vorsel::ui {

class StatusPanel;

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

 private:
  std::array<StatusPanel*, commands::kPanelCount> panels_{};
  QLocale user_locale_ = QLocale::system();
};

}  // namespace vorsel::ui
