// MainWindow: the program's one window. It builds the widgets (main menu,
// toolbar with the status line, status bar with its five panels and the
// gauge, the picture view and the text preview) and the parts that work on
// them (the picture area, the text preview, the archive preview), holds the
// window's state (the file opener with the current file, the view state)
// and connects the commands of the command table (command_table.h) to them.
//
// Its private side (main_window_private.h) is spread over files by subject:
// main_window.cpp (building, the questions, errors, keys and drops),
// main_window_menus.cpp (the actions, menus and toolbar from the command
// table), main_window_files.cpp (the window as the file openers see it,
// file_opener.h), main_window_view.cpp (full-screen mode),
// main_window_run.cpp (compress and decompress) and main_window_inside.cpp
// (the code-table window).
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "ui/window_commands.h"

namespace vorsel::ui {

class UserDialogs;

class MainWindow : public QMainWindow, public WindowCommands {
  Q_OBJECT

 public:
  // `dialogs` shows every message box and dialog of the window.
  explicit MainWindow(std::unique_ptr<UserDialogs> dialogs, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Opens dropped files, or the command line's, one after another; the
  // last stays current. Throws like the openers, skipping the files after
  // the one that failed.
  void openDroppedFiles(const QStringList& names);

  // Runs `handler`; a failure shows the default error box with its text.
  void runReportingErrors(const std::function<void()>& handler);
  // The default error box: the one way the window reports a failure.
  void reportError(const QString& text);

 signals:
  // The exit or the close question was answered with OK: the program ends.
  void endRequested();

 public slots:
  void openFile() override;
  void closeFile() override;
  void exitProgram() override;
  void nextFile() override;
  void toggleFullScreen() override;
  void chooseWindowColour() override;
  void compress() override;
  void decompress() override;
  void showCodeTable() override;
  void showHelp() override;
  void showAbout() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Private;
  // The widgets, the parts and the state (main_window_private.h).
  std::unique_ptr<Private> d;
};

}  // namespace vorsel::ui
