// The window's commands, declared once: each row gives a command's menu text,
// keys, icon, toolbar hint, whether a compress or decompress run in progress
// disables it, and the slot that runs it: the window's own, or the picture
// area's for the picture commands. The main menu, the
// toolbar and the context menu are laid out from these commands below.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <variant>

namespace vorsel::ui {

class PictureArea;
class WindowCommands;

// In the order of the main menu, which is also the order in which a key is
// looked up: the first command with that key runs.
enum class Command {
  kOpenFile,
  kCloseFile,
  kExit,
  kNextFile,
  kFullScreen,
  kMoveImageDown,
  kMoveImageUp,
  kMoveImageRight,
  kMoveImageLeft,
  kWindowColour,
  kZoomIn,
  kZoomOut,
  kFitToWindow,
  kCompress,
  kDecompress,
  kCodeTable,
  kHelp,
  kAbout,
};
inline constexpr int kCommandCount = static_cast<int>(Command::kAbout) + 1;

struct CommandEntry {
  Command command;
  const char* name;  // the action's object name; its toolbar button is NAME + "Button"
  const char* text;  // in the main menu; after a tab, a key that is shown only
  const char* keys;  // portable key names separated by "; "
  const char* icon;  // freedesktop name; the resource :/icons/NAME.png stands in
  const char* hint;  // the toolbar button's hint
  // Commands that would change the file under a run or start a second one.
  bool disabled_during_run;
  std::variant<void (WindowCommands::*)(), void (PictureArea::*)()> slot;
};

// Every command once, in the order of Command.
std::span<const CommandEntry> commandTable();
const CommandEntry& entryOf(Command command);

// A top-level entry of the main menu; an empty entry is a separator.
struct MenuLayout {
  const char* title;
  std::initializer_list<std::optional<Command>> entries;
};
std::span<const MenuLayout> mainMenuLayout();

// The toolbar from left to right: a button for a command, or a gap.
struct ToolBarItem {
  std::optional<Command> command;
  int gap = 0;  // in pixels, where there is no command
};
std::span<const ToolBarItem> toolBarLayout();

// The context menu has texts of its own and shows neither keys nor icons.
struct ContextMenuEntry {
  Command command;
  const char* text;
};
std::span<const ContextMenuEntry> contextMenuLayout();

}  // namespace vorsel::ui
