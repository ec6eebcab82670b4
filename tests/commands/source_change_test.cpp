// The current file changed on disk while a run reads it: cut short, the run
// ends with the error box and leaves the folder as it was; deleted, the open
// file still reads whole and the run finishes.
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <string>

#include "commands_fixture.h"

namespace vorsel::commands {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

const QString kSourceName = QStringLiteral("big.bin");
constexpr int kBigSize = 3 << 20;

enum class Command { kCompress, kDecompress };

class SourceChangeTest : public CommandsTest, public testing::WithParamInterface<Command> {
 protected:
  // Opens the current file of the command over `bytes`: the source, or its
  // archive; the output's name then holds "old".
  CurrentFile& Prepare(const QByteArray& bytes) {
    if (GetParam() == Command::kCompress) {
      folder.Write(kSourceName, bytes);
      folder.Write(kSourceName + ".HUF", "old");
      return Open(kSourceName);
    }
    CurrentFile& archive = OpenArchiveOf(kSourceName, bytes);
    folder.Write(kSourceName, "old");
    feedback.gauge_position = 0;  // left over from making the archive
    return archive;
  }
  QString OutputName() const {
    return GetParam() == Command::kCompress ? kSourceName + ".HUF" : kSourceName;
  }
  void Run(CurrentFile& file) {
    if (GetParam() == Command::kCompress) {
      commands.compress(file);
    } else {
      commands.decompress(file);
    }
  }
  // Runs `change` once, at a progress report while the output is being
  // written.
  void WhileWriting(const std::function<void()>& change) {
    feedback.on_progress = [this, change, done = false]() mutable {
      if (!done && feedback.label.startsWith(QStringLiteral("Запись")) &&
          feedback.gauge_position > 0) {
        done = true;
        change();
      }
    };
  }
};

std::string CommandName(const testing::TestParamInfo<Command>& info) {
  return info.param == Command::kCompress ? "Compress" : "Decompress";
}

class CutShortTest : public SourceChangeTest {};

TEST_P(CutShortTest, IsReportedAndNothingIsWritten) {
  CurrentFile& file = Prepare(Scrambled(kBigSize));
  const QString current_path = folder.Path(file.name());
  const QStringList before = folder.Entries();
  feedback.answers = {true};  // the scrambled bytes grow
  WhileWriting(
      [&] { EXPECT_TRUE(QFile::resize(current_path, QFileInfo(current_path).size() / 2)); });

  Run(file);

  // The reason in brackets tells how the change showed.
  EXPECT_THAT(
      feedback.Entries("report: "),
      ElementsAre(AllOf(StartsWith(("report: Файл \"" + QDir::toNativeSeparators(current_path) +
                                    "\" изменился во время работы (")
                                       .toStdString()),
                        EndsWith("); файл не записан."))));
  EXPECT_EQ(folder.Entries(), before) << "no temporary file left";
  EXPECT_EQ(folder.Read(OutputName()), "old");
  EXPECT_FALSE(commands.running());
}

TEST_P(SourceChangeTest, AFileDeletedMidRunStillReadsWhole) {
  const QByteArray bytes = Scrambled(kBigSize);
  CurrentFile& file = Prepare(bytes);
  const QString current_path = folder.Path(file.name());
  // The growth question of the scrambled bytes, then the question before
  // "old" is replaced.
  feedback.answers = {true};
  if (GetParam() == Command::kCompress) feedback.answers.push_back(true);
  WhileWriting([&] { EXPECT_TRUE(QFile::remove(current_path)); });

  Run(file);

  EXPECT_THAT(feedback.Entries("report: "), IsEmpty());
  if (GetParam() == Command::kDecompress) {
    EXPECT_EQ(folder.Read(OutputName()), bytes);
  } else {
    // The archive restores to the bytes that were opened.
    folder.Write("copy.HUF", folder.Read(OutputName()));
    CurrentFile archive;
    archive.open(folder.Path("copy.HUF"));
    commands.decompress(archive);
    EXPECT_EQ(folder.Read("copy"), bytes);
  }
  EXPECT_FALSE(commands.running());
  // A deleted name is gone at once on POSIX systems; Windows may keep it
  // until the last handle is closed (wine does, NTFS under recent Windows
  // does not), so there it is checked once the file is no longer current.
#ifndef Q_OS_WIN
  EXPECT_FALSE(QFile::exists(current_path));
#endif
  file.close();
  EXPECT_FALSE(QFile::exists(current_path));
}

INSTANTIATE_TEST_SUITE_P(Commands, SourceChangeTest,
                         testing::Values(Command::kCompress, Command::kDecompress), CommandName);
INSTANTIATE_TEST_SUITE_P(Commands, CutShortTest,
                         testing::Values(Command::kCompress, Command::kDecompress), CommandName);

}  // namespace
}  // namespace vorsel::commands
