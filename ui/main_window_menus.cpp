// The actions of MainWindow, made from the command table, and the main menu,
// the toolbar and the context menu filled with them.

#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <variant>

#include "ui/command_table.h"
#include "ui/main_window.h"
#include "ui/picture/image_view.h"
#include "ui/picture/picture_area.h"
#include "ui/shortcut_passer.h"
#include "ui/text/text_preview.h"

namespace vorsel::ui {
namespace {

QIcon commandIcon(const char* name) {
  if (name == nullptr) return {};
  const QString theme_name = QString::fromLatin1(name);
  return QIcon::fromTheme(theme_name, QIcon(QStringLiteral(":/icons/") + theme_name + ".png"));
}

// A context-menu entry that runs `command` and follows its enabled and
// checked state, so those stay decided in one place.
QAction* addFollower(QMenu* menu, QAction* command, const QString& text) {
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

MainWindow* MainWindow::receiverOf(void (MainWindow::*)()) { return this; }

PictureArea* MainWindow::receiverOf(void (PictureArea::*)()) { return picture_; }

void MainWindow::buildActions() {
  for (const CommandEntry& entry : commandTable()) {
    auto* action = new QAction(commandIcon(entry.icon), QString::fromUtf8(entry.text), this);
    action->setObjectName(QString::fromLatin1(entry.name));
    action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(entry.keys)));
    // The keys also work while the about box is the active window.
    action->setShortcutContext(Qt::ApplicationShortcut);
    if (entry.hint != nullptr) action->setToolTip(QString::fromUtf8(entry.hint));
    // Every command is a boundary: whatever it throws ends in the error
    // box, never in Qt's event dispatch, which would end the program.
    std::visit(
        [&](auto slot) {
          auto* receiver = receiverOf(slot);
          connect(action, &QAction::triggered, receiver,
                  [this, receiver, slot] { runReportingErrors([&] { (receiver->*slot)(); }); });
        },
        entry.slot);
    // Held by the window too, so the keys keep working while the menu
    // entries are hidden.
    addAction(action);
    actions_[static_cast<int>(entry.command)] = action;
  }
  action(Command::kFitToWindow)->setCheckable(true);
  // The context menu's entry follows this mark.
  connect(picture_, &PictureArea::fitToWindowChanged, action(Command::kFitToWindow),
          &QAction::setChecked);

  buildMainMenu();
  buildToolBar();
  buildContextMenu();
  text_preview_->installEventFilter(new ShortcutPasser(commandKeys(), text_preview_));
  updateActions();
}

void MainWindow::buildMainMenu() {
  for (const MenuLayout& layout : mainMenuLayout()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(layout.title));
    for (const std::optional<Command>& entry : layout.entries) {
      if (entry) {
        menu->addAction(action(*entry));
      } else {
        menu->addSeparator();
      }
    }
    top_menus_.append(menu);
  }
}

void MainWindow::buildToolBar() {
  for (const ToolBarItem& item : toolBarLayout()) {
    if (!item.command) {
      auto* gap = new QWidget(tool_bar_);
      gap->setFixedWidth(item.gap);
      tool_bar_->addWidget(gap);
      continue;
    }
    QAction* command = action(*item.command);
    tool_bar_->addAction(command);
    tool_bar_->widgetForAction(command)->setObjectName(command->objectName() + "Button");
  }
  tool_bar_->addWidget(status_line_);
}

void MainWindow::buildContextMenu() {
  context_menu_ = new QMenu(this);
  context_menu_->setObjectName(QStringLiteral("contextMenu"));
  for (const ContextMenuEntry& entry : contextMenuLayout()) {
    addFollower(context_menu_, action(entry.command), QString::fromUtf8(entry.text));
  }
  // The menu belongs to the window, to the picture view and to the text preview.
  const auto popup_at = [this](QWidget* owner) {
    return [this, owner](const QPoint& at) { context_menu_->popup(owner->mapToGlobal(at)); };
  };
  connect(client_area_, &QWidget::customContextMenuRequested, this, popup_at(client_area_));
  connect(image_view_, &QWidget::customContextMenuRequested, this, popup_at(image_view_));
  connect(text_preview_, &QWidget::customContextMenuRequested, this,
          popup_at(text_preview_->viewport()));
}

void MainWindow::updateActions() {
  for (const CommandEntry& entry : commandTable()) {
    if (entry.disabled_during_run) action(entry.command)->setEnabled(!runInProgress());
  }
  // The code table shows the current file: with none there is nothing to show.
  if (!current_file_.fileIsOpen()) action(Command::kCodeTable)->setEnabled(false);
}

QList<QKeySequence> MainWindow::commandKeys() const {
  QList<QKeySequence> keys;
  for (const QAction* command : actions_) keys.append(command->shortcuts());
  return keys;
}

}  // namespace vorsel::ui
