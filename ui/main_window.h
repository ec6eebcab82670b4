// MainWindow: the program's one window. It builds the widgets (main menu,
// toolbar with the status line, status bar with its five panels and the
// gauge, the picture view and the text preview), owns the window's state
// (the current file, the next-file search, the view state) and forwards the
// commands of the command table (command_table.h) to them.
//
// Its parts are spread over files by subject: main_window.cpp (building, the
// centring, the questions, errors, keys and drops), main_window_menus.cpp
// (the actions, menus and toolbar from the command table),
// main_window_files.cpp (the openers and the file commands),
// main_window_view.cpp (the picture commands, full-screen mode),
// main_window_run.cpp (compress and decompress) and main_window_inside.cpp
// (the code-table window, and what an opened archive holds).
//
// Coordinates of the picture view are in the client area: the part of the
// window under the main menu, whose top 47 pixels the toolbar (30) and the
// status bar (17) cover in normal mode.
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
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;

namespace vorsel::commands {
class Commands;
}  // namespace vorsel::commands

namespace vorsel::ui {

class AboutBox;
class ArchiveContentsJob;
class Gauge;
class HelpWindow;
class ImageView;
class PictureScroller;
class StatusPanels;
class WindowFeedback;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `dialogs` shows every message box and dialog of the window.
  explicit MainWindow(std::unique_ptr<UserDialogs> dialogs, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The parts of the window (ui/README.md lists them).
  ImageView* imageView() const { return image_view_; }
  QTextEdit* textPreview() const { return text_preview_; }
  StatusPanels* statusPanels() const { return status_panels_; }
  Gauge* gauge() const { return gauge_; }
  // The text on the toolbar that names the long step in progress.
  QLabel* statusLine() const { return status_line_; }
  QToolBar* toolBar() const { return tool_bar_; }
  QMenu* contextMenu() const { return context_menu_; }
  AboutBox* aboutBox() const { return about_box_; }
  HelpWindow* helpWindow() const { return help_window_; }
  // The area under the main menu in which the picture view is placed.
  QWidget* clientArea() const { return client_area_; }
  QAction* action(Command command) const { return actions_[static_cast<int>(command)]; }
  // Beside the gauge while a run is in progress.
  QToolButton* cancelButton() const { return cancel_button_; }

  // The window's state.
  const ViewState& viewState() const { return view_; }
  commands::CurrentFile& currentFile() { return current_file_; }
  const BrowseSearch& browseSearch() const { return browse_search_; }

  // While a compress or decompress run is in progress, the commands that
  // would disturb it are disabled and drops are ignored.
  bool runInProgress() const;
  // Follows a run's start or end: the commands, the cancel button.
  void showRunState();

  // The two openers. Both throw codec::CodecError or OpenError when the file
  // cannot be shown or opened; no file is current then.
  void openImageFile(const QString& name);
  // Shows the file in the text preview when `kind` is FileKind::kText.
  void openOtherFile(const QString& name, FileKind kind);
  // Opens dropped files one after another; the last stays current. Throws
  // like the openers, skipping the files after the one that failed.
  void openDroppedFiles(const QStringList& names);
  // Places the picture view in the client area, growing the window to the
  // screen's width or height for a picture at least as large as the client
  // area.
  void centerImage();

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
  void moveImageDown();   // 15 pixels
  void moveImageUp();     // 15 pixels
  void moveImageRight();  // 15 pixels
  void moveImageLeft();   // 15 pixels
  void chooseWindowColour();
  void zoomIn();
  void zoomOut();
  void toggleFitToWindow();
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
  void buildMainMenu();
  void buildToolBar();
  void buildContextMenu();
  void updateActions();
  QList<QKeySequence> commandKeys() const;
  void buildRunControls();
  void placeAtStart();

  void onClientResized();
  bool confirmClose();
  void zoomByKeypad(int key, Qt::KeyboardModifiers modifiers);
  void setTopMenusVisible(bool visible);
  void setBackground(quint32 argb);
  // Ends the program, a run in progress cancelled and waited for first.
  void endProgram();
  // The exit and the close question; during a run it says that the run
  // will be cancelled and nothing of it kept.
  QString endQuestion() const;

  // The steps that the openers share.
  class ActionsFollowOpen;
  void open(const OpenRequest& request);
  void showInformation(const QString& text);
  void showOpenedFile();
  void loadTextPreview(const QString& name);
  // `bytes`, the start of a text of `whole_size` bytes, in the text preview,
  // with a note when they are not all of it.
  void showTextStart(const QByteArray& bytes, qint64 whole_size);
  // Stretches a picture just shown to the client area in fit-to-window mode.
  void fitOpenedPicture();

  // What an opened archive holds, restored in memory: started by the
  // opener, stopped by the next open or the close command.
  void startArchiveContents(const QString& name);
  void stopArchiveContents();
  void showArchiveProgress();
  void showArchiveContents();
  void zoomTo(QSize size);
  // One keypad zoom step that keeps the picture's point under `point` (in
  // the client area) in its place.
  void zoomAround(QPoint point, bool in);
  void moveImageBy(int dx, int dy);
  void startBrowseSearch(const QString& name);
  // The growth step of centerImage: the window as wide (or as high) as the
  // screen, frame included, at the screen's left (or top) edge.
  void growWindowToScreen(Qt::Orientation side);

  std::unique_ptr<UserDialogs> dialogs_;
  QWidget* client_area_ = nullptr;
  QToolBar* tool_bar_ = nullptr;
  QLabel* status_line_ = nullptr;
  StatusPanels* status_panels_ = nullptr;
  Gauge* gauge_ = nullptr;
  QToolButton* cancel_button_ = nullptr;
  ImageView* image_view_ = nullptr;
  QTextEdit* text_preview_ = nullptr;
  QMenu* context_menu_ = nullptr;
  QList<QMenu*> top_menus_;
  AboutBox* about_box_ = nullptr;
  HelpWindow* help_window_ = nullptr;
  std::array<QAction*, kCommandCount> actions_{};
  PictureScroller* scroller_ = nullptr;  // owned by the client area

  ViewState view_;
  commands::CurrentFile current_file_;
  BrowseSearch browse_search_;
  // The open dialog's filter entry, kept from one use to the next.
  int open_filter_index_ = kImagesFilter;

  ArchiveContentsJob* contents_job_ = nullptr;  // a child of the window
  FileKind contents_kind_ = FileKind::kOther;
  QString contents_name_;
  QTimer* contents_poll_ = nullptr;
  // The status line holds why the last archive's contents cannot be shown.
  bool contents_error_shown_ = false;

  bool ending_ = false;

  // Declared last, so destroyed first, before the window parts they use.
  std::unique_ptr<WindowFeedback> run_feedback_;
  std::unique_ptr<commands::Commands> run_commands_;
};

}  // namespace vorsel::ui
