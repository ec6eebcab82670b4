// The help of the program: a window of our own with the Russian help text
// from the resources, opened at its first page.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace vorsel::ui {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the first page and brings the window to the front.
  void showFirstPage();
  QString pageText() const;

 private:
  QTextBrowser* browser_;
  bool placed_ = false;
};

}  // namespace vorsel::ui
