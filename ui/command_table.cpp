/*
 * Keeps the program's commands in one constant table, and beside it the layouts of the main menu,
 * the tool bar and the context menu. The layouts refer to commands by their Command value, and
 * entryOf leads from that value to the row with the caption, keys and handler. The accessors hand
 * out views of arrays that live as long as the program, so callers may keep them. The order of the
 * rows in the command table matters, because entryOf finds a row by position.
 */
#include "ui/command_table.h"

#include "ui/picture/picture_area.h"
#include "ui/window_commands.h"

namespace vorsel::ui {
namespace {

// Ctrl+C belongs to "Закрыть" only, so "Цвет окна" merely shows it. Esc, the
// key of a menu entry that is never shown, is the second key of the
// full-screen toggle.
constexpr CommandEntry kCommands[] = {
    {Command::kOpenFile, "openFile", "Открыть", "Ctrl+O", "document-open",
     "Открыть файл для кодир./декодир.", true, &WindowCommands::openFile},
    {Command::kCloseFile, "closeFile", "Закрыть", "Ctrl+C", nullptr, nullptr, true,
     &WindowCommands::closeFile},
    {Command::kExit, "exit", "Выйти", "Alt+X", "application-exit", "Выход", false,
     &WindowCommands::exitProgram},
    {Command::kNextFile, "nextFile", "Следующий файл", "Space", "media-skip-forward",
     "Открыть следующий файл", true, &WindowCommands::nextFile},
    {Command::kFullScreen, "fullScreen", "Во весь экран", "Enter; Return; Esc", "view-fullscreen",
     "Во весь экран", false, &WindowCommands::toggleFullScreen},
    {Command::kMoveImageDown, "moveImageDown", "Картинку вниз", "Up", "go-down", nullptr, false,
     &PictureArea::moveImageDown},
    {Command::kMoveImageUp, "moveImageUp", "Картинку вверх", "Down", "go-up", nullptr, false,
     &PictureArea::moveImageUp},
    {Command::kMoveImageRight, "moveImageRight", "Картинку вправо", "Left", "go-next", nullptr,
     false, &PictureArea::moveImageRight},
    {Command::kMoveImageLeft, "moveImageLeft", "Картинку влево", "Right", "go-previous", nullptr,
     false, &PictureArea::moveImageLeft},
    {Command::kWindowColour, "chooseWindowColour", "Цвет окна\tCtrl+C", "", nullptr, nullptr, false,
     &WindowCommands::chooseWindowColour},
    {Command::kZoomIn, "zoomIn", "Увеличить", "", "zoom-in", nullptr, false, &PictureArea::zoomIn},
    {Command::kZoomOut, "zoomOut", "Уменьшить", "", "zoom-out", nullptr, false,
     &PictureArea::zoomOut},
    {Command::kFitToWindow, "fitToWindow", "по форме", "Ctrl+N", "zoom-fit-best", nullptr, false,
     &PictureArea::toggleFitToWindow},
    {Command::kCompress, "compress", "Кодировать", "F9", "media-playback-start", "Закодировать",
     true, &WindowCommands::compress},
    {Command::kDecompress, "decompress", "Декодировать", "F10", "media-seek-backward",
     "Декодировать", true, &WindowCommands::decompress},
    // Also disabled while no file is open (the window's actions follow the current file).
    {Command::kCodeTable, "showCodeTable", "Таблица кодов", "F11", "x-office-spreadsheet",
     "Таблица кодов", true, &WindowCommands::showCodeTable},
    {Command::kHelp, "help", "Помощь", "F1", "help-contents", "Помощь", false,
     &WindowCommands::showHelp},
    {Command::kAbout, "about", "О программе", "Ctrl+F1", "help-about", nullptr, false,
     &WindowCommands::showAbout},
};

// Each command of the table stands in exactly one of these menus, so a new one needs a place here
// to be reachable from the main menu. std::nullopt parts groups: in "Файл" it sets the exit apart
// from opening and closing.
const MenuLayout kMainMenu[] = {
    {"Файл", {Command::kOpenFile, Command::kCloseFile, std::nullopt, Command::kExit}},
    {"Просмотр",
     {Command::kNextFile, Command::kFullScreen, std::nullopt, Command::kMoveImageDown,
      Command::kMoveImageUp, Command::kMoveImageRight, Command::kMoveImageLeft,
      Command::kWindowColour}},
    {"Размер", {Command::kZoomIn, Command::kZoomOut, Command::kFitToWindow}},
    {"Пуск", {Command::kCompress, Command::kDecompress, Command::kCodeTable}},
    {"Помощь", {Command::kHelp, Command::kAbout}},
};

// An item either names a command or, with std::nullopt, is a gap with its number. Commands left
// out here, such as closing the file or zooming, remain in the main menu.
const ToolBarItem kToolBar[] = {
    {std::nullopt, 5},  // the first button's indent
    {std::nullopt, 2},  {Command::kOpenFile}, {Command::kNextFile},   {Command::kFullScreen},
    {std::nullopt, 15}, {Command::kCompress}, {Command::kDecompress}, {Command::kCodeTable},
    {std::nullopt, 15}, {Command::kHelp},     {std::nullopt, 15},     {Command::kExit},
    {std::nullopt, 19},
};

// These captions are the context menu's own: kExit is "Выход" here but "Выйти" in the command
// table, so a caption changed there does not change here.
constexpr ContextMenuEntry kContextMenu[] = {
    {Command::kOpenFile, "Открыть"},
    {Command::kCompress, "Кодировать"},
    {Command::kDecompress, "Декодировать"},
    {Command::kFitToWindow, "Картинку по форме"},
    {Command::kExit, "Выход"},
};

}  // namespace

std::span<const CommandEntry> commandTable() { return kCommands; }

// The value of the enumerator is the index, with no search and no range check. Rows must therefore
// follow the order of Command, starting from 0 and without gaps: two rows swapped would give each
// command the other's caption, keys and handler.
const CommandEntry& entryOf(Command command) { return kCommands[static_cast<int>(command)]; }

std::span<const MenuLayout> mainMenuLayout() { return kMainMenu; }

// The view includes the gaps, so an item must be tested for a command before it is looked up with
// entryOf.
std::span<const ToolBarItem> toolBarLayout() { return kToolBar; }

std::span<const ContextMenuEntry> contextMenuLayout() { return kContextMenu; }

}  // namespace vorsel::ui
