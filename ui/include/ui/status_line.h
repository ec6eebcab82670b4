// The status line on the toolbar: the label that names the long step in
// progress, a run's result or a note about the picture. It takes the room
// the toolbar's buttons leave and shows as much of its text as fits, its
// start and "…"; the tooltip holds the whole text. (A label as wide as its
// text would go behind the toolbar's extension button whole.)
#pragma once

#include <QLabel>

namespace vorsel::ui {

class StatusLine final : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent = nullptr);

  // What the line shows at its width: the whole text, or its start and "…".
  QString shownText() const;

  // Any width will do: the text is cut to the width the toolbar gives.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorsel::ui
