// The base of the Qt Test classes that drive the real main window offscreen:
// a new window with scripted dialogs and an empty test folder for each test
// function, and the few ways the tests reach it. A test class calls
// SetUpWindow() from its init() slot and TearDownWindow() from cleanup().
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "commands/status_panel.h"
#include "scripted_dialogs.h"
#include "test_folder.h"
#include "ui/command_table.h"
#include "ui/main_window.h"

class QAction;
class QLabel;
class QMenu;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace vorsel::ui {
class AboutBox;
class Gauge;
class HelpWindow;
class ImageView;
class StatusPanels;
}  // namespace vorsel::ui

namespace vorsel::test_support {

class WindowTest : public QObject {
 protected:
  void SetUpWindow();
  // Ends the window first, then puts back the current directory and the
  // default locale that the test may have changed.
  void TearDownWindow();

  // Shows the window and waits until it is active, so that keys reach it.
  void ShowAndActivate();
  // Waits until a compress or decompress run has ended, its questions
  // answered by the scripted dialogs.
  void WaitForRunEnd();
  // The window's parts, found as a user's tools would: by object name, or
  // by type for the one of its kind.
  ui::ImageView* Picture() const;
  QTextEdit* Preview() const;
  QWidget* ClientArea() const;
  QToolBar* ToolBar() const;
  QLabel* StatusLine() const;
  ui::StatusPanels* Panels() const;
  ui::Gauge* GaugeBar() const;
  QToolButton* CancelButton() const;
  QMenu* ContextMenu() const;
  ui::AboutBox* About() const;
  ui::HelpWindow* Help() const;
  QAction* Action(ui::Command command) const;
  // A file is current: the code-table command, which needs one, is enabled.
  // Only outside a run, which disables the command in any case.
  bool FileIsCurrent() const;
  // A compress or decompress run is in progress: its cancel button is shown.
  bool RunInProgress() const;

  // The text of `panel` of the status bar.
  QString PanelText(commands::Panel panel) const;
  // The kinds of the boxes shown so far, in order.
  QStringList ShownKinds() const;
  bool BoxShown(const QString& kind, const QString& text) const;
  // Opens `names` as a drop does, reporting errors as the window does.
  void Drop(const QStringList& names);
  // Drags `names` onto the window as a file manager would; true when the
  // window accepted the drag.
  bool DragAndDrop(const QStringList& names);

  std::unique_ptr<ui::MainWindow> window_;
  ScriptedDialogs* dialogs_ = nullptr;  // owned by window_
  std::unique_ptr<TestFolder> folder_;

 private:
  QString start_directory_;
};

}  // namespace vorsel::test_support
