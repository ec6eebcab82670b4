// TAboutBox: the about box. Created hidden at start, shown without being
// modal, hidden by its "OK" button and by its close button, destroyed only
// at the end of the program.
#pragma once

#include <QWidget>

namespace vorsel::ui {

class TAboutBox : public QWidget {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // Shows the box, at the screen centre the first time and where the user
  // left it afterwards, and brings it to the front.
  void ShowAbout();

 public slots:
  void SpeedButton1Click();

 private:
  bool placed_ = false;
};

}  // namespace vorsel::ui
