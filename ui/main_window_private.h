// The private side of MainWindow, shared by the window's own files only:
// its widgets and parts, its state, and the steps that build and follow
// them. It is also the window as the file openers see it (opener_window.h).
#pragma once

#include <QList>
#include <QString>
#include <array>
#include <memory>

#include "ui/command_table.h"
#include "ui/file_opener.h"
#include "ui/main_window.h"
#include "ui/opener_window.h"
#include "ui/state/view_state.h"
#include "ui/user_dialogs.h"

class QAction;
class QKeySequence;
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

struct MainWindow::Private final : OpenerWindow {
  Private(MainWindow& window, std::unique_ptr<UserDialogs> dialogs);
  ~Private() override;
  Private(const Private&) = delete;
  Private& operator=(const Private&) = delete;

  void buildComponents();
  void buildActions();
  // The object whose slot a command runs.
  MainWindow* receiverOf(void (WindowCommands::*)());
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
  // Follows a run's start or end: while a compress or decompress run is in
  // progress, the commands that would disturb it are disabled, drops are
  // ignored and the cancel button shows.
  void showRunState();
  // Ends the program, a run in progress cancelled and waited for first.
  void endProgram();
  // The exit and the close question; during a run it says that the run
  // will be cancelled and nothing of it kept.
  QString endQuestion() const;

  // The window as the file openers see it.
  std::optional<OpenChoice> chooseFileToOpen(int filter_index) override;
  void showInformation(const QString& text) override;
  void runReportingErrors(const std::function<void()>& handler) override;
  void setPanelText(commands::Panel panel, const QString& text) override;
  QLocale panelLocale() const override;
  void clearStatusLine() override;
  bool loadPicture(const QString& name, QString* error) override;
  void showLoadedPicture() override;
  void centerPicture() override;
  void liftNextFilePicture() override;
  void hidePicture() override;
  void showText(const QString& name) override;
  void hideText() override;
  void startArchivePreview(const QString& name) override;
  void stopArchivePreview() override;
  void currentFileChanged() override;

  MainWindow* const q;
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
  // The current file, the next-file search and the open dialog's entry.
  FileOpener opener_{*this};

  bool ending_ = false;

  // Declared last, so destroyed first, before the window parts they use.
  std::unique_ptr<WindowFeedback> run_feedback_;
  std::unique_ptr<commands::Commands> run_commands_;
};

}  // namespace vorsel::ui
