// TForm1: the main window. It holds the main menu, the toolbar with the
// status line Label2, the status bar with its five panels and the gauge, the
// picture Image1 and the text preview RichEdit1, and binds every command to
// its handler through one command table (main_window_commands.cpp).
//
// Coordinates of Image1 are in the client area: the part of the window under
// the main menu, whose top 47 pixels the toolbar (30) and the status bar (17)
// cover in normal mode.
#pragma once

#include <QColor>
#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "ui/browse_search.h"
#include "ui/current_file.h"
#include "ui/user_dialogs.h"

class QLabel;
class QMenu;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace vorsel::commands {
class Commands;
}  // namespace vorsel::commands

namespace vorsel::ui {

class Gauge;
class HelpWindow;
class ImageView;
class PictureScroller;
class StatusPanels;
class TAboutBox;
class WindowFeedback;

// The commands of the window, in the order of the main menu.
enum class CommandId {
  kOpen,
  kClose,
  kExit,
  kNextFile,
  kFullScreen,
  kPictureDown,
  kPictureUp,
  kPictureRight,
  kPictureLeft,
  kWindowColour,
  kZoomIn,
  kZoomOut,
  kFitToWindow,
  kCompress,
  kDecompress,
  kHelp,
  kAbout,
};
inline constexpr int kCommandCount = static_cast<int>(CommandId::kAbout) + 1;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // `dialogs` shows every message box and dialog of the window.
  explicit TForm1(std::unique_ptr<UserDialogs> dialogs, QWidget* parent = nullptr);
  ~TForm1() override;

  // Components.
  ImageView* Image1() const { return image_; }
  QTextEdit* RichEdit1() const { return rich_edit_; }
  StatusPanels* StatusBar1() const { return status_bar_; }
  Gauge* Gauge1() const { return gauge_; }
  QLabel* Label2() const { return label2_; }
  QToolBar* ToolBar2() const { return tool_bar_; }
  QMenu* PopupMenu1() const { return popup_menu_; }
  TAboutBox* AboutBox() const { return about_box_; }
  HelpWindow* Help() const { return help_window_; }
  // The area under the main menu in which Image1 is placed.
  QWidget* ClientArea() const { return client_area_; }
  QAction* Action(CommandId id) const { return actions_[static_cast<int>(id)]; }

  // The view flags.
  bool IsFullScreen() const { return is_full_screen_; }
  bool IsFitToWindow() const { return is_fit_to_window_; }

  // The current-file state that the compress and decompress commands read.
  CurrentFile& current_file() { return current_file_; }
  const BrowseSearch& browse_search() const { return browse_search_; }
  const QString& CurrentExt() const { return current_ext_; }

  // While a compress or decompress run is in progress, the commands that
  // would disturb it (compress, decompress, open, next file, close) are
  // disabled and drops are ignored.
  void SetRunInProgress(bool running);
  bool RunInProgress() const { return run_in_progress_; }
  // What "Кодировать" and "Декодировать" run, and what stops the run in
  // progress (the cancel button, an end of the program during a run).
  void SetRunCommands(std::function<void()> compress, std::function<void()> decompress,
                      std::function<void()> cancel);
  // Beside Gauge1 while a run is in progress.
  QToolButton* CancelButton() const { return cancel_button_; }

  // The two openers. Both throw codec::CodecError or OpenError when the file
  // cannot be shown or opened; no file is current then.
  void OpenImageFile(const QString& name);
  // Reads CurrentExt(), which the caller sets to the extension of `name`.
  void OpenOtherFile(const QString& name);
  // Opens dropped files one after another; the last stays current. Throws
  // like the openers, skipping the files after the one that failed.
  void WMDropFiles(const QStringList& names);
  // Places Image1 in the client area, growing the window to the screen's
  // width or height for a picture at least as large as the client area.
  void CenterImage();

  // Runs `handler`; a failure shows the default error box with its text.
  void RunReportingErrors(const std::function<void()>& handler);

 signals:
  // The exit or the close question was answered with OK: the program ends.
  void EndRequested();

 public slots:
  void ToolButton2Click();  // open
  void N4Click();           // close the current file
  void ToolButton7Click();  // exit
  void ToolButton3Click();  // next file
  void Fullscreen1Click();  // full-screen toggle
  void d1Click();           // picture 15 pixels down
  void Down1Click();        // picture 15 pixels up
  void Left1Click();        // picture 15 pixels right
  void Right1Click();       // picture 15 pixels left
  void N3Click();           // window colour
  void Zoomin1Click();
  void Zoomout1Click();
  void Autosizetoform1Click();  // fit-to-window toggle
  void ToolButton5Click();      // compress
  void ToolButton6Click();      // decompress
  void ToolButton8Click();      // help
  void About1Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildComponents();
  void BuildCommands();
  void BuildMainMenu();
  void BuildToolBar();
  void BuildPopupMenu();
  void UpdateActions();
  QList<QKeySequence> CommandKeys() const;

  void FormCreate();
  void FormResize();
  bool FormCloseQuery();
  void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void ToggleFullScreen();
  void SetTopMenusVisible(bool visible);
  void BuildScrollBars();
  void EndProgram();
  // Binds the compress and decompress commands and the cancel button.
  void BindRunCommands();
  void StopRunThenEnd();
  void EndIfAskedDuringRun();

  // The steps that the openers share.
  void ShowInformation(const QString& text);
  void ResetPanelsForOpen();
  void LoadTextPreview(const QString& name);
  void ZoomTo(QSize size);
  // One keypad zoom step that keeps the picture's point under `point` (in
  // the client area) in its place.
  void ZoomAround(QPoint point, bool in);
  void MoveImageBy(int dx, int dy);
  void StartBrowseSearch(const QString& name);
  void SetWindowWidthToScreen();
  void SetWindowHeightToScreen();

  std::unique_ptr<UserDialogs> dialogs_;
  QWidget* client_area_ = nullptr;
  QToolBar* tool_bar_ = nullptr;
  QLabel* label2_ = nullptr;
  StatusPanels* status_bar_ = nullptr;
  Gauge* gauge_ = nullptr;
  ImageView* image_ = nullptr;
  QTextEdit* rich_edit_ = nullptr;
  QMenu* popup_menu_ = nullptr;
  std::array<QMenu*, 5> top_menus_{};
  TAboutBox* about_box_ = nullptr;
  HelpWindow* help_window_ = nullptr;
  std::array<QAction*, kCommandCount> actions_{};
  PictureScroller* scroller_ = nullptr;  // owned by the client area
  QRect saved_bounds_;  // SavedBounds: the normal-mode geometry kept during full screen

  bool is_full_screen_ = false;
  bool is_fit_to_window_ = false;
  bool run_in_progress_ = false;
  bool ending_ = false;
  QColor chosen_colour_ = Qt::black;
  int open_filter_index_ = kImagesFilter;
  std::function<void()> compress_;
  std::function<void()> decompress_;
  std::function<void()> cancel_run_;
  QToolButton* cancel_button_ = nullptr;
  bool end_after_run_ = false;

  CurrentFile current_file_;
  BrowseSearch browse_search_;
  QString current_ext_;

  // Declared last, so destroyed first, before the window parts they use.
  std::unique_ptr<WindowFeedback> run_feedback_;
  std::unique_ptr<commands::Commands> run_commands_;
};

}  // namespace vorsel::ui
