// A scripted window, a temporary current folder and the commands over them.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "commands/commands.h"
#include "scripted_feedback.h"
#include "test_folder.h"

namespace vorsel::commands {

inline QByteArray Repeated(int count, char value) { return QByteArray(count, value); }

// 256 different byte values, once each.
inline QByteArray EveryByteOnce() {
  QByteArray bytes;
  for (int value = 0; value < 256; ++value) bytes.append(static_cast<char>(value));
  return bytes;
}

// Bytes without much to gain, so that their archive is large and its passes
// report progress more than once.
inline QByteArray Scrambled(int size) {
  QByteArray bytes(size, '\0');
  quint32 state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

class CommandsTest : public testing::Test {
 protected:
  CommandsTest() { feedback.current_directory = folder.path(); }

  // Makes the file `name` of `where` the current file, as opening it does.
  CurrentFile& Open(const test_support::TestFolder& where, const QString& name) {
    current.open(where.Path(name));
    return current;
  }
  CurrentFile& Open(const QString& name) { return Open(folder, name); }

  // Writes `bytes` as `name` in `folder`, compresses it there (saying Yes to
  // the growth question) and makes the archive the current file.
  CurrentFile& OpenArchiveOf(const QString& name, const QByteArray& bytes) {
    folder.Write(name, bytes);
    feedback.answers = {true};
    commands.compress(Open(name));
    feedback.answers.clear();
    feedback.log.clear();
    feedback.panels.clear();
    return Open(name + ".HUF");
  }

  test_support::TestFolder folder;
  ScriptedFeedback feedback;
  Commands commands{feedback};
  CurrentFile current;
};

}  // namespace vorsel::commands
