// The commands that the window runs itself, as the command table
// (command_table.h) names them: the table knows these slots, not the
// window's class, so it needs nothing of the window's widgets.
#pragma once

namespace vorsel::ui {

class WindowCommands {
 public:
  virtual ~WindowCommands() = default;

  virtual void openFile() = 0;
  virtual void closeFile() = 0;
  virtual void exitProgram() = 0;
  virtual void nextFile() = 0;
  virtual void toggleFullScreen() = 0;
  virtual void chooseWindowColour() = 0;
  virtual void compress() = 0;
  virtual void decompress() = 0;
  // Opens a code-table window on the current file (code_table/).
  virtual void showCodeTable() = 0;
  virtual void showHelp() = 0;
  virtual void showAbout() = 0;
};

}  // namespace vorsel::ui
