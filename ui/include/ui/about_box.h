// The about box. Created hidden at start, shown without being modal, hidden
// by its "OK" button and by its close button, destroyed only at the end of
// the program.
#pragma once

#include <QWidget>

namespace vorsel::ui {

class AboutBox : public QWidget {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);

  // Shows the box, at the screen centre the first time and where the user
  // left it afterwards, and brings it to the front.
  void showAbout();

 private:
  bool placed_ = false;
};

}  // namespace vorsel::ui
