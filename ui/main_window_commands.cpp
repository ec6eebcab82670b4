// The command table of TForm1 and the menus and toolbar filled from it.

#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "ui/main_window.h"
#include "ui/picture/image_view.h"
#include "ui/shortcut_passer.h"

namespace vorsel::ui {
namespace {

struct Command {
  CommandId id;
  const char* text;  // in the main menu; after a tab, a key that is shown only
  const char* keys;  // portable key names separated by "; "
  const char* icon;  // freedesktop name; the resource :/icons/NAME.png stands in
  const char* hint;  // the toolbar button's hint
  void (TForm1::*handler)();
};

// The keys are looked up in this order; Ctrl+C belongs to "Закрыть" only, so
// "Цвет окна" merely shows it. Esc, the key of the menu entry that is never
// shown, is the second key of the full-screen toggle.
const Command kCommands[] = {
    {CommandId::kOpen, "Открыть", "Ctrl+O", "document-open", "Открыть файл для кодир./декодир.",
     &TForm1::ToolButton2Click},
    {CommandId::kClose, "Закрыть", "Ctrl+C", nullptr, nullptr, &TForm1::N4Click},
    {CommandId::kExit, "Выйти", "Alt+X", "application-exit", "Выход", &TForm1::ToolButton7Click},
    {CommandId::kNextFile, "Следующий файл", "Space", "media-skip-forward",
     "Открыть следующий файл", &TForm1::ToolButton3Click},
    {CommandId::kFullScreen, "Во весь экран", "Enter; Return; Esc", "view-fullscreen",
     "Во весь экран", &TForm1::Fullscreen1Click},
    {CommandId::kPictureDown, "Картинку вниз", "Up", "go-down", nullptr, &TForm1::d1Click},
    {CommandId::kPictureUp, "Картинку вверх", "Down", "go-up", nullptr, &TForm1::Down1Click},
    {CommandId::kPictureRight, "Картинку вправо", "Left", "go-next", nullptr, &TForm1::Left1Click},
    {CommandId::kPictureLeft, "Картинку влево", "Right", "go-previous", nullptr,
     &TForm1::Right1Click},
    {CommandId::kWindowColour, "Цвет окна\tCtrl+C", "", nullptr, nullptr, &TForm1::N3Click},
    {CommandId::kZoomIn, "Увеличить", "", "zoom-in", nullptr, &TForm1::Zoomin1Click},
    {CommandId::kZoomOut, "Уменьшить", "", "zoom-out", nullptr, &TForm1::Zoomout1Click},
    {CommandId::kFitToWindow, "по форме", "Ctrl+N", "zoom-fit-best", nullptr,
     &TForm1::Autosizetoform1Click},
    {CommandId::kCompress, "Кодировать", "F9", "media-playback-start", "Закодировать",
     &TForm1::ToolButton5Click},
    {CommandId::kDecompress, "Декодировать", "F10", "media-seek-backward", "Декодировать",
     &TForm1::ToolButton6Click},
    {CommandId::kHelp, "Помощь", "F1", "help-contents", "Помощь", &TForm1::ToolButton8Click},
    {CommandId::kAbout, "О программе", "Ctrl+F1", "help-about", nullptr, &TForm1::About1Click},
};

// A menu layout: the commands in order, with kSeparator between groups.
constexpr int kSeparator = -1;
constexpr int Id(CommandId id) { return static_cast<int>(id); }

struct TopMenu {
  const char* title;
  std::initializer_list<int> entries;
};

const TopMenu kMainMenu[] = {
    {"Файл", {Id(CommandId::kOpen), Id(CommandId::kClose), kSeparator, Id(CommandId::kExit)}},
    {"Просмотр",
     {Id(CommandId::kNextFile), Id(CommandId::kFullScreen), kSeparator, Id(CommandId::kPictureDown),
      Id(CommandId::kPictureUp), Id(CommandId::kPictureRight), Id(CommandId::kPictureLeft),
      Id(CommandId::kWindowColour)}},
    {"Размер", {Id(CommandId::kZoomIn), Id(CommandId::kZoomOut), Id(CommandId::kFitToWindow)}},
    {"Пуск", {Id(CommandId::kCompress), Id(CommandId::kDecompress)}},
    {"Помощь", {Id(CommandId::kHelp), Id(CommandId::kAbout)}},
};

// The toolbar: a button per command, or a gap of that many pixels (negative).
struct ToolItem {
  int command_or_gap;
  const char* button_name;
};

const ToolItem kToolBar[] = {
    {-5, nullptr},  // the first button's indent
    {-2, nullptr},
    {Id(CommandId::kOpen), "ToolButton2"},
    {Id(CommandId::kNextFile), "ToolButton3"},
    {Id(CommandId::kFullScreen), "ToolButton1"},
    {-15, nullptr},
    {Id(CommandId::kCompress), "ToolButton5"},
    {Id(CommandId::kDecompress), "ToolButton6"},
    {-15, nullptr},
    {Id(CommandId::kHelp), "ToolButton8"},
    {-15, nullptr},
    {Id(CommandId::kExit), "ToolButton7"},
    {-19, nullptr},
};

// The context menu has texts of its own and shows neither keys nor icons.
struct PopupEntry {
  CommandId id;
  const char* text;
};

const PopupEntry kPopupMenu[] = {
    {CommandId::kOpen, "Открыть"},
    {CommandId::kCompress, "Кодировать"},
    {CommandId::kDecompress, "Декодировать"},
    {CommandId::kFitToWindow, "Картинку по форме"},
    {CommandId::kExit, "Выход"},
};

QIcon CommandIcon(const char* name) {
  if (name == nullptr) return {};
  const QString theme_name = QString::fromLatin1(name);
  return QIcon::fromTheme(theme_name, QIcon(QStringLiteral(":/icons/") + theme_name + ".png"));
}

// A context-menu entry that runs `command` and follows its enabled and
// checked state, so those stay decided in one place.
QAction* AddFollower(QMenu* menu, QAction* command, const QString& text) {
  QAction* entry = menu->addAction(text);
  entry->setCheckable(command->isCheckable());
  const auto follow = [entry, command] {
    entry->setEnabled(command->isEnabled());
    entry->setChecked(command->isChecked());
  };
  follow();
  QObject::connect(command, &QAction::changed, entry, follow);
  QObject::connect(entry, &QAction::triggered, command, &QAction::trigger);
  return entry;
}

}  // namespace

void TForm1::BuildCommands() {
  for (const Command& command : kCommands) {
    auto* action = new QAction(CommandIcon(command.icon), QString::fromUtf8(command.text), this);
    action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(command.keys)));
    // The keys also work while the about box is the active window.
    action->setShortcutContext(Qt::ApplicationShortcut);
    if (command.hint != nullptr) action->setToolTip(QString::fromUtf8(command.hint));
    connect(action, &QAction::triggered, this, command.handler);
    // Held by the window too, so the keys keep working while the menu
    // entries are hidden.
    addAction(action);
    actions_[static_cast<int>(command.id)] = action;
  }
  Action(CommandId::kFitToWindow)->setCheckable(true);

  BuildMainMenu();
  BuildToolBar();
  BuildPopupMenu();
  rich_edit_->installEventFilter(new ShortcutPasser(CommandKeys(), rich_edit_));
  UpdateActions();
}

void TForm1::BuildMainMenu() {
  for (std::size_t i = 0; i < std::size(kMainMenu); ++i) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(kMainMenu[i].title));
    for (const int entry : kMainMenu[i].entries) {
      if (entry == kSeparator) {
        menu->addSeparator();
      } else {
        menu->addAction(actions_[entry]);
      }
    }
    top_menus_[i] = menu;
  }
}

void TForm1::BuildToolBar() {
  for (const ToolItem& item : kToolBar) {
    if (item.command_or_gap < 0) {
      auto* gap = new QWidget(tool_bar_);
      gap->setFixedWidth(-item.command_or_gap);
      tool_bar_->addWidget(gap);
      continue;
    }
    tool_bar_->addAction(actions_[item.command_or_gap]);
    tool_bar_->widgetForAction(actions_[item.command_or_gap])
        ->setObjectName(QString::fromLatin1(item.button_name));
  }
  tool_bar_->addWidget(label2_);
}

void TForm1::BuildPopupMenu() {
  popup_menu_ = new QMenu(this);
  popup_menu_->setObjectName(QStringLiteral("PopupMenu1"));
  for (const PopupEntry& entry : kPopupMenu) {
    AddFollower(popup_menu_, Action(entry.id), QString::fromUtf8(entry.text));
  }
  // The menu belongs to the window, to Image1 and to RichEdit1.
  const auto popup_at = [this](QWidget* owner) {
    return [this, owner](const QPoint& at) { popup_menu_->popup(owner->mapToGlobal(at)); };
  };
  connect(client_area_, &QWidget::customContextMenuRequested, this, popup_at(client_area_));
  connect(image_, &QWidget::customContextMenuRequested, this, popup_at(image_));
  connect(rich_edit_, &QWidget::customContextMenuRequested, this, popup_at(rich_edit_->viewport()));
}

void TForm1::UpdateActions() {
  for (const CommandId id : {CommandId::kCompress, CommandId::kDecompress, CommandId::kOpen,
                             CommandId::kNextFile, CommandId::kClose}) {
    Action(id)->setEnabled(!run_in_progress_);
  }
}

QList<QKeySequence> TForm1::CommandKeys() const {
  QList<QKeySequence> keys;
  for (const QAction* action : actions_) keys.append(action->shortcuts());
  return keys;
}

}  // namespace vorsel::ui
