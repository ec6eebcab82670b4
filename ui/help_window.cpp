#include "ui/help_window.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace vorsel::ui {

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Помощь"));
  resize(560, 480);
  browser_ = new QTextBrowser(this);
  browser_->setOpenExternalLinks(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
}

void HelpWindow::showFirstPage() {
  browser_->setSource(QUrl(QStringLiteral("qrc:/help/help.html")));
  // Over the middle of the main window the first time, where the user looks;
  // then where the user left it.
  if (!placed_ && parentWidget() != nullptr) {
    move(parentWidget()->window()->geometry().center() - rect().center());
    placed_ = true;
  }
  show();
  raise();
  activateWindow();
}

QString HelpWindow::pageText() const { return browser_->toPlainText(); }

}  // namespace vorsel::ui
