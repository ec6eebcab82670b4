// MainWindow: the program's one window. It builds the widgets (main menu,
// toolbar with the status line, status bar with its five panels and the
// gauge, the picture view and the text preview) and the parts that work on
// them (the picture area, the text preview, the archive preview), owns the
// window's state (the current file, the next-file search, the view state)
// and connects the commands of the command table (command_table.h) to them.
//
// Its parts are spread over files by subject: main_window.cpp (building,
// the questions, errors, keys and drops), main_window_menus.cpp (the
// actions, menus and toolbar from the command table), main_window_files.cpp
// (the openers and the file commands), main_window_view.cpp (full-screen
// mode), main_window_run.cpp (compress and
// decompress) and main_window_inside.cpp (the code-table window).
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "commands/current_file.h"
#include "ui/command_table.h"
#include "ui/state/browse_search.h"
#include "ui/state/open_request.h"
#include "ui/state/view_state.h"
#include "ui/user_dialogs.h"

class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace vorsel::commands {
class Commands;
}  // namespace vorsel::commands

namespace vorsel::text {
class TextPreview;
}  // namespace vorsel::text

namespace vorsel::ui {

class AboutBox;
class ArchivePreview;
class Gauge;
class HelpWindow;
class ImageView;
class PictureArea;
class StatusPanels;
class WindowFeedback;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `dialogs` shows every message box and dialog of the window.
  explicit MainWindow(std::unique_ptr<UserDialogs> dialogs, QWidget* parent = nullptr);
  ~MainWindow() override;

  // What a compress or decompress run shows in (window_feedback.h).
  StatusPanels* statusPanels() const { return status_panels_; }
  Gauge* gauge() const { return gauge_; }
  // The text on the toolbar that names the long step in progress.
  QLabel* statusLine() const { return status_line_; }
  const ViewState& viewState() const { return view_; }

  // Follows a run's start or end: while a compress or decompress run is in
  // progress, the commands that would disturb it are disabled, drops are
  // ignored and the cancel button shows.
  void showRunState();

  // Opens dropped files one after another; the last stays current. Throws
  // like the openers, skipping the files after the one that failed.
  void openDroppedFiles(const QStringList& names);

  // Runs `handler`; a failure shows the default error box with its text.
  void runReportingErrors(const std::function<void()>& handler);
  // The default error box: the one way the window reports a failure.
  void reportError(const QString& text);

 signals:
  // The exit or the close question was answered with OK: the program ends.
  void endRequested();

 public slots:
  void openFile();
  void closeFile();
  void exitProgram();
  void nextFile();
  void toggleFullScreen();
  void chooseWindowColour();
  void compress();
  void decompress();
  // Opens a code-table window on the current file (code_table/).
  void showCodeTable();
  void showHelp();
  void showAbout();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildComponents();
  void buildActions();
  // The object whose slot a command runs.
  MainWindow* receiverOf(void (MainWindow::*)());
  PictureArea* receiverOf(void (PictureArea::*)());
  void buildMainMenu();
  void buildToolBar();
  void buildContextMenu();
  void updateActions();
  QList<QKeySequence> commandKeys() const;
  void buildRunControls();
  void placeAtStart();

  QAction* action(Command command) const { return actions_[static_cast<int>(command)]; }
  bool confirmClose();
  void setTopMenusVisible(bool visible);
  void setBackground(quint32 argb);
  // The one state of a run, Commands::running().
  bool runInProgress() const;
  // Ends the program, a run in progress cancelled and waited for first.
  void endProgram();
  // The exit and the close question; during a run it says that the run
  // will be cancelled and nothing of it kept.
  QString endQuestion() const;

  // The steps that the openers share.
  class ActionsFollowOpen;
  void open(const OpenRequest& request);
  // Ends the current file and hides what it showed, the status line's note
  // too.
  void clearShownFile();
  // The two openers. Both throw codec::CodecError or OpenError when the
  // file cannot be shown or opened; no file is current then, and nothing of
  // an earlier file shows.
  void openImageFile(const QString& name);
  // Shows the file in the text preview when `kind` is FileKind::kText.
  void openOtherFile(const QString& name, FileKind kind);
  void showInformation(const QString& text);
  void showOpenedFile();
  void startBrowseSearch(const QString& name);

  std::unique_ptr<UserDialogs> dialogs_;
  QWidget* client_area_ = nullptr;
  QToolBar* tool_bar_ = nullptr;
  QLabel* status_line_ = nullptr;
  StatusPanels* status_panels_ = nullptr;
  Gauge* gauge_ = nullptr;
  QToolButton* cancel_button_ = nullptr;
  ImageView* image_view_ = nullptr;
  text::TextPreview* text_preview_ = nullptr;
  PictureArea* picture_ = nullptr;      // a child of the client area
  ArchivePreview* contents_ = nullptr;  // a child of the window
  QMenu* context_menu_ = nullptr;
  QList<QMenu*> top_menus_;
  AboutBox* about_box_ = nullptr;
  HelpWindow* help_window_ = nullptr;
  std::array<QAction*, kCommandCount> actions_{};

  ViewState view_;
  commands::CurrentFile current_file_;
  BrowseSearch browse_search_;
  // The open dialog's filter entry, kept from one use to the next.
  int open_filter_index_ = kImagesFilter;

  bool ending_ = false;

  // Declared last, so destroyed first, before the window parts they use.
  std::unique_ptr<WindowFeedback> run_feedback_;
  std::unique_ptr<commands::Commands> run_commands_;
};

}  // namespace vorsel::ui
