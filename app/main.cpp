// The program's main block: the application object with its title, the main
// window and its hidden about box, and the message loop. `vorsel FILE` opens
// FILE at start as a drop would, so "Open with" from a file manager works.

#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <memory>

#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/qt_translations.h"
#include "ui/qt_user_dialogs.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorsel"));
  // Taskbars and window lists on X11 read the icon from the window
  // (_NET_WM_ICON); Wayland's find it through the desktop entry.
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 256})
    icon.addFile(QStringLiteral(":/app/icons/vorsel-%1.png").arg(size));
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral("vorsel"));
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
