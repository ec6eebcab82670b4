// The actions of MainWindow, made from the command table, and the main menu,
// the toolbar and the context menu filled with them.

#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <variant>

#include "main_window_private.h"
#include "ui/command_table.h"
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

MainWindow* MainWindow::Private::receiverOf(void (WindowCommands::*)()) { return q; }

PictureArea* MainWindow::Private::receiverOf(void (PictureArea::*)()) { return picture_; }

void MainWindow::Private::buildActions() {
  for (const CommandEntry& entry : commandTable()) {
    auto* action = new QAction(commandIcon(entry.icon), QString::fromUtf8(entry.text), q);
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
          QObject::connect(action, &QAction::triggered, receiver, [this, receiver, slot] {
            q->runReportingErrors([&] { (receiver->*slot)(); });
          });
        },
        entry.slot);
    // Held by the window too, so the keys keep working while the menu
    // entries are hidden.
    q->addAction(action);
    actions_[static_cast<int>(entry.command)] = action;
  }
  action(Command::kFitToWindow)->setCheckable(true);
  // The context menu's entry follows this mark.
  QObject::connect(picture_, &PictureArea::fitToWindowChanged, action(Command::kFitToWindow),
                   &QAction::setChecked);

  buildMainMenu();
  buildToolBar();
  buildContextMenu();
  text_preview_->installEventFilter(new ShortcutPasser(commandKeys(), text_preview_));
  updateActions();
}

void MainWindow::Private::buildMainMenu() {
  for (const MenuLayout& layout : mainMenuLayout()) {
    QMenu* menu = q->menuBar()->addMenu(QString::fromUtf8(layout.title));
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

void MainWindow::Private::buildToolBar() {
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

void MainWindow::Private::buildContextMenu() {
  context_menu_ = new QMenu(q);
  context_menu_->setObjectName(QStringLiteral("contextMenu"));
  for (const ContextMenuEntry& entry : contextMenuLayout()) {
    addFollower(context_menu_, action(entry.command), QString::fromUtf8(entry.text));
  }
  // The menu belongs to the window, to the picture view and to the text preview.
  const auto popup_at = [this](QWidget* owner) {
    return [this, owner](const QPoint& at) { context_menu_->popup(owner->mapToGlobal(at)); };
  };
  QObject::connect(client_area_, &QWidget::customContextMenuRequested, q, popup_at(client_area_));
  QObject::connect(image_view_, &QWidget::customContextMenuRequested, q, popup_at(image_view_));
  QObject::connect(text_preview_, &QWidget::customContextMenuRequested, q,
                   popup_at(text_preview_->viewport()));
}

void MainWindow::Private::updateActions() {
  for (const CommandEntry& entry : commandTable()) {
    if (entry.disabled_during_run) action(entry.command)->setEnabled(!runInProgress());
  }
  // The code table shows the current file: with none there is nothing to show.
  if (!opener_.currentFile().fileIsOpen()) action(Command::kCodeTable)->setEnabled(false);
}

QList<QKeySequence> MainWindow::Private::commandKeys() const {
  QList<QKeySequence> keys;
  for (const QAction* command : actions_) keys.append(command->shortcuts());
  return keys;
}

}  // namespace vorsel::ui
