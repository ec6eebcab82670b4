// The command table: every command once and in order, each in the main menu
// once, the commands that a run disables, and keys that do not clash.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QList>
#include <QString>
#include <map>
#include <set>
#include <variant>

#include "ui/command_table.h"

namespace vorsel::ui {
namespace {

// Holds the command table and the main menu's layout to the order of the Command enum, whose
// values 0 to kCommandCount - 1 serve as row numbers. The table's size is asserted before the
// loop, since a shorter table would be indexed past its end.
TEST(CommandTableTest, ListsEveryCommandOnceInOrder) {
  const std::span<const CommandEntry> table = commandTable();
  ASSERT_EQ(table.size(), static_cast<std::size_t>(kCommandCount));
  std::set<QString> names;
  for (int i = 0; i < kCommandCount; ++i) {
    EXPECT_EQ(table[i].command, static_cast<Command>(i)) << "row " << i;
    // The slot is a variant of pointer types, so a generic lambda tests whichever alternative the
    // row holds.
    EXPECT_TRUE(std::visit([](auto slot) { return slot != nullptr; }, table[i].slot))
        << table[i].name;
    EXPECT_TRUE(names.insert(QString::fromLatin1(table[i].name)).second) << table[i].name;
  }
}

TEST(CommandTableTest, TheMainMenuHoldsEveryCommandOnceInTheTablesOrder) {
  std::vector<Command> in_menu;
  for (const MenuLayout& menu : mainMenuLayout()) {
    for (const std::optional<Command>& entry : menu.entries) {
      // Entries without a command are skipped and don't count towards the total.
      if (entry) in_menu.push_back(*entry);
    }
  }
  // With the sizes equal, a repeated command would push another out of place and fail the
  // comparison below.
  ASSERT_EQ(in_menu.size(), static_cast<std::size_t>(kCommandCount));
  for (int i = 0; i < kCommandCount; ++i) EXPECT_EQ(in_menu[i], static_cast<Command>(i));
}

TEST(CommandTableTest, ARunDisablesTheCommandsThatWouldDisturbIt) {
  std::set<Command> disabled;
  for (const CommandEntry& entry : commandTable()) {
    if (entry.disabled_during_run) disabled.insert(entry.command);
  }
  EXPECT_EQ(disabled,
            (std::set<Command>{Command::kOpenFile, Command::kCloseFile, Command::kNextFile,
                               Command::kCompress, Command::kDecompress, Command::kCodeTable}));
}

TEST(CommandTableTest, NoKeyBelongsToTwoCommands) {
  std::map<QKeySequence, const char*> owners;
  for (const CommandEntry& entry : commandTable()) {
    for (const QKeySequence& key : QKeySequence::listFromString(QString::fromLatin1(entry.keys))) {
      // Without this skip, two keyless commands would clash on the empty sequence.
      if (key.isEmpty()) continue;  // a command without a key
      // A failed emplace keeps the first owner, which the message then names.
      const auto [owner, added] = owners.emplace(key, entry.name);
      EXPECT_TRUE(added) << key.toString().toStdString() << " of " << entry.name << " and "
                         << owner->second;
    }
  }
}

}  // namespace
}  // namespace vorsel::ui
