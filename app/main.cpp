// The program's main block: the application object with its title, the main
// window and its hidden about box, and the message loop. `vorsel FILE` opens
// FILE at start as a drop would, so "Open with" from a file manager works.

#include <QApplication>
#include <QStringList>
#include <memory>

#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"
#include "ui/qt_user_dialogs.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorsel"));
  vorsel::ui::installFontSubstitutes();
  vorsel::ui::installQtTranslations(application);

  vorsel::ui::MainWindow window(std::make_unique<vorsel::ui::QtUserDialogs>());
  // The exit and close questions end the program at once: no further
  // question, no further handler.
  QObject::connect(&window, &vorsel::ui::MainWindow::endRequested, &application,
                   [] { QCoreApplication::exit(0); });
  window.show();
  window.activateWindow();

  const QStringList files = QApplication::arguments().mid(1);
  if (!files.isEmpty()) {
    window.runReportingErrors([&] { window.openDroppedFiles(files); });
  }
  return QApplication::exec();
}
