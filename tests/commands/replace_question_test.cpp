// Before a run's output replaces an existing file whose bytes differ from
// the run's, the run asks: OK replaces, Cancel writes nothing and says so.
// A file that already holds the run's bytes is replaced without a question.
#include <QDateTime>
#include <QFileInfo>
#include <string>

#include "commands_fixture.h"

namespace vorsel::commands {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

enum class Command { kCompress, kDecompress };

// What the output's name holds before the run, from the bytes the run will
// write there.
enum class Existing { kSame, kOther, kLonger, kShorter };

struct ReplaceCase {
  const char* name;
  Command command;
  Existing existing;
  bool ok;  // the answer, when asked; true when nothing is asked
};

// Two byte values: codes of one bit, an archive smaller than its source, so
// that no growth question comes before the one under test.
const QByteArray kSource = Repeated(1000, 'a') + Repeated(1000, 'b');

class ReplaceQuestionTest : public CommandsTest, public testing::WithParamInterface<ReplaceCase> {
 protected:
  // Makes the current file and returns the bytes that the run writes.
  QByteArray Prepare() {
    folder.Write("data.bin", kSource);
    if (GetParam().command == Command::kCompress) {
      commands.compress(Open("data.bin"));
      const QByteArray archive = folder.Read("data.bin.HUF");
      ResetFeedback();
      return archive;
    }
    OpenArchiveOf("data.bin", kSource);
    return kSource;
  }
  void ResetFeedback() {
    feedback.log.clear();
    feedback.panels.clear();
    feedback.label.clear();
  }
  QString OutputName() const {
    return GetParam().command == Command::kCompress ? "data.bin.HUF" : "data.bin";
  }
  void Run() {
    if (GetParam().command == Command::kCompress) {
      commands.compress(Open("data.bin"));
    } else {
      commands.decompress(Open("data.bin.HUF"));
    }
  }
};

TEST_P(ReplaceQuestionTest, AsksOnlyWhenTheBytesDiffer) {
  const ReplaceCase& example = GetParam();
  const QByteArray written = Prepare();
  QByteArray existing = written;
  switch (example.existing) {
    case Existing::kSame:
      break;
    case Existing::kOther:
      existing[existing.size() - 1] = static_cast<char>(existing.back() ^ 1);
      break;
    case Existing::kLonger:
      existing += "an edit";
      break;
    case Existing::kShorter:
      existing.chop(1);
      break;
  }
  folder.Write(OutputName(), existing);
  const QFileInfo before(folder.Path(OutputName()));
  const QStringList entries = folder.Entries();
  const bool asks = example.existing != Existing::kSame;
  if (asks) feedback.answers = {example.ok};

  Run();

  const std::string path = folder.Path(OutputName()).toStdString();
  const std::string made_from = GetParam().command == Command::kCompress
                                    ? "архивом файла \"data.bin\"?"
                                    : "файлом, восстановленным из \"data.bin.HUF\"?";
  if (asks) {
    EXPECT_THAT(feedback.Entries("ok/cancel: "),
                ElementsAre("ok/cancel: Файл \"" + path + "\" уже есть: " +
                            QLocale(QLocale::Russian).toString(existing.size()).toStdString() +
                            " байт, изменён " +
                            before.lastModified().toString("dd.MM.yyyy HH:mm").toStdString() +
                            ".\rЗаменить его " + made_from));
  } else {
    EXPECT_THAT(feedback.Entries("ok/cancel: "), IsEmpty());
  }
  EXPECT_THAT(feedback.Entries("report: "), IsEmpty());
  EXPECT_EQ(folder.Entries(), entries);
  EXPECT_FALSE(feedback.gauge_visible);
  EXPECT_FALSE(commands.running());
  if (asks && !example.ok) {
    EXPECT_EQ(folder.Read(OutputName()), existing);
    EXPECT_EQ(feedback.label.toStdString(),
              "Файл \"" + path + "\" оставлен как был: ничего не записано.");
    EXPECT_EQ(feedback.PanelText(Panel::kResultSize), QString());
    EXPECT_NE(feedback.PanelText(Panel::kTime), QString());
  } else {
    EXPECT_EQ(folder.Read(OutputName()), written);
    EXPECT_EQ(feedback.label, QString());
    EXPECT_NE(feedback.PanelText(Panel::kResultSize), QString());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, ReplaceQuestionTest,
    testing::Values(
        ReplaceCase{"CompressOverTheSameArchive", Command::kCompress, Existing::kSame, true},
        ReplaceCase{"CompressOverAnotherArchiveOk", Command::kCompress, Existing::kOther, true},
        ReplaceCase{"CompressOverAnotherArchiveCancel", Command::kCompress, Existing::kOther,
                    false},
        ReplaceCase{"DecompressOverTheSameFile", Command::kDecompress, Existing::kSame, true},
        ReplaceCase{"DecompressOverAnEditedFileOk", Command::kDecompress, Existing::kLonger, true},
        ReplaceCase{"DecompressOverAnEditedFileCancel", Command::kDecompress, Existing::kLonger,
                    false},
        ReplaceCase{"DecompressOverAShorterFileCancel", Command::kDecompress, Existing::kShorter,
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorsel::commands
