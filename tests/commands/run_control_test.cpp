// How a run meets the unexpected: a target that cannot be created, a cancel,
// a failing read, a wrapping clock, a second command.
#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <tuple>

#include <QDir>

#include "codec/codec_error.h"
#include "codec/source_file.h"
#include "commands_fixture.h"

namespace vorsel::commands {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// Drives compress and decompress through runs that go wrong, then checks what the user was shown,
// what the folder holds and that the run has ended. Each test prepares a current file with "old"
// under the output's name, scripts the answers and hooks of the feedback, starts the command and
// reads what was recorded. The passes run inside the command's own call, so a hook can cancel,
// move the clock or start a second command mid-run, and the expectations after the call see a
// finished run. Read failures come from a source opened in place of the real file.
enum class Command { kCompress, kDecompress };

const QString kSourceName = QStringLiteral("big.bin");
// 3 MiB, enough for progress reports to arrive while the output is still being written; the cancel
// test depends on that, since it acts on such a report.
constexpr int kBigSize = 3 << 20;

class RunControlTest : public CommandsTest {
 protected:
  void Run(Command command, CurrentFile& file) {
    if (command == Command::kCompress) {
      commands.compress(file);
    } else {
      commands.decompress(file);
    }
  }

  // The current file of `command` over `bytes`: the source itself, or its
  // archive. The output's name in `folder` then holds "old". Scripted answers
  // are left to the test.
  CurrentFile& Prepare(Command command, const QByteArray& bytes) {
    if (command == Command::kCompress) {
      folder.Write(kSourceName, bytes);
      // With "old" under the output's name, a run that touched the target before it was allowed to
      // would change these three bytes.
      folder.Write(kSourceName + ".HUF", "old");
      return Open(kSourceName);
    }
    CurrentFile& archive = OpenArchiveOf(kSourceName, bytes);
    // Written after the archive is made, because the restored file goes by the same name as the
    // source: from here on "big.bin" is the target of decompression and no longer its origin.
    folder.Write(kSourceName, "old");
    return archive;
  }
  // Compressing big.bin gives big.bin.HUF; decompressing that archive gives big.bin again.
  static QString OutputName(Command command) {
    return command == Command::kCompress ? kSourceName + ".HUF" : kSourceName;
  }
  static QString TimePrefix(Command command) {
    return command == Command::kCompress ? QStringLiteral("Время архивации: ")
                                         : QStringLiteral("Время декомпрессии: ");
  }
};

// A current file whose reads fail once `limit` bytes have been read in all:
// `fail` throws, by default the read error EIO.
class FailingSource final : public vorsel::codec::ByteSource {
 public:
  FailingSource(std::unique_ptr<vorsel::codec::ByteSource> inner, quint64 limit,
                std::function<void()> fail = {})
      : inner_(std::move(inner)), limit_(limit), fail_(std::move(fail)) {}

  // Seeking leaves `read_` alone, so a source that is rewound and read again goes on using up the
  // same limit. That is how a failure can be placed in a second pass.
  void Seek(std::uint64_t offset) override { inner_->Seek(offset); }
  std::size_t Read(std::span<std::uint8_t> buffer) override {
    // Counts the bytes asked for, not those that would arrive: with a limit of 100 and 90 read, a
    // request for 16 fails even if 5 are left. A limit therefore needs some slack if a pass is to
    // reach its end.
    if (read_ + buffer.size() > limit_) {
      // A `fail` that throws replaces the read error; one that returned would fall through to EIO
      // below.
      if (fail_) fail_();
      throw vorsel::codec::CodecError(vorsel::codec::Operation::kRead, name(), EIO);
    }
    const std::size_t count = inner_->Read(buffer);
    read_ += count;
    return count;
  }
  bool AtEnd() const override { return inner_->AtEnd(); }
  std::uint64_t Length() const override { return inner_->Length(); }
  // The name of the wrapped file, so the reports can be compared with the real path.
  const std::string& name() const override { return inner_->name(); }

 private:
  std::unique_ptr<vorsel::codec::ByteSource> inner_;
  quint64 limit_;
  std::function<void()> fail_;
  quint64 read_ = 0;
};

struct FallbackCase {
  const char* name;
  Command command;
  // True puts a folder in the target's place, false a read-only file.
  bool target_is_folder;
  bool ok;
};

class FallbackTest : public RunControlTest, public testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTest, OffersTheHufNameWhenTheTargetCannotBeCreated) {
  const FallbackCase& example = GetParam();
  CurrentFile& file = Prepare(example.command, "abracadabra");
  const QString target = OutputName(example.command);
  if (example.target_is_folder) {
    // The "old" file has to go first, since mkdir cannot make a folder where a file of that name
    // exists.
    QFile::remove(folder.Path(target));
    QDir(folder.path()).mkdir(target);
  } else {
    folder.MakeReadOnly(target);
  }
  const QString fallback = "HUF_" + target;
  feedback.answers = {example.ok};
  // Eleven bytes become an archive of 81, so compression first asks about the growth. Its answer
  // must stand ahead of the one for the fallback name, as the script is used in the order of the
  // questions.
  if (example.command == Command::kCompress) feedback.answers.push_front(true);  // growth

  Run(example.command, file);

  // Exactly one such question: the growth question is logged under another prefix, and a second
  // offer would fail the match.
  EXPECT_THAT(
      feedback.Entries("ok/cancel: "),
      ElementsAre("ok/cancel: Не могу перезаписать файл \"" + folder.Path(target).toStdString() +
                  "\"\rПопробую переименовать его в \"" + folder.Path(fallback).toStdString() +
                  "\"."));
  // A folder in the target's place has no contents to compare.
  if (!example.target_is_folder) {
    EXPECT_EQ(folder.Read(target), "old");
  }
  EXPECT_THAT(feedback.Entries("report: "), IsEmpty());
  // The time is shown after a refusal of the new name as well; the result size below appears just
  // when a file was written.
  EXPECT_TRUE(feedback.PanelText(Panel::kTime).startsWith(TimePrefix(example.command)));
  EXPECT_FALSE(feedback.gauge_visible);
  if (example.ok) {
    const QByteArray written = folder.Read(fallback);
    if (example.command == Command::kCompress) {
      EXPECT_EQ(written.size(), 81);
    } else {
      EXPECT_EQ(written, "abracadabra");
    }
    EXPECT_NE(feedback.PanelText(Panel::kResultSize), QString());
  } else {
    EXPECT_FALSE(folder.Exists(fallback));
    EXPECT_EQ(feedback.PanelText(Panel::kResultSize), QString());
  }
}

// The last argument turns each case's name into the end of the test's name, so these names must be
// unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, FallbackTest,
    testing::Values(FallbackCase{"CompressOk", Command::kCompress, false, true},
                    FallbackCase{"CompressCancel", Command::kCompress, false, false},
                    FallbackCase{"CompressOverFolderOk", Command::kCompress, true, true},
                    FallbackCase{"DecompressOk", Command::kDecompress, false, true},
                    FallbackCase{"DecompressCancel", Command::kDecompress, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunControlTest, ReportsAFallbackThatCannotBeCreatedEither) {
  CurrentFile& file = Prepare(Command::kCompress, "abracadabra");
  folder.MakeReadOnly(kSourceName + ".HUF");
  // Written before it is made read-only, as the write would fail afterwards. The text "older"
  // tells this file from the "old" one under the first name.
  folder.Write("HUF_" + kSourceName + ".HUF", "older");
  folder.MakeReadOnly("HUF_" + kSourceName + ".HUF");
  // Yes to the growth, then yes to the fallback name. A third question would find the script empty
  // and fail the test.
  feedback.answers = {true, true};

  commands.compress(file);

  EXPECT_THAT(feedback.Entries("report: "),
              ElementsAre("report: Не могу создать файл \"" +
                          folder.ShownPath("HUF_" + kSourceName + ".HUF").toStdString() +
                          "\": доступ запрещён."));
  EXPECT_EQ(folder.Read("HUF_" + kSourceName + ".HUF"), "older");
  EXPECT_FALSE(commands.running());
}

class CommandParamTest : public RunControlTest, public testing::WithParamInterface<Command> {};

std::string CommandName(const testing::TestParamInfo<Command>& info) {
  return info.param == Command::kCompress ? "Compress" : "Decompress";
}

TEST_P(CommandParamTest, CancelMidRunLeavesTheFilesAsTheyWere) {
  CurrentFile& file = Prepare(GetParam(), Scrambled(kBigSize));
  // Taken after the preparation and before the run. The list includes hidden entries, so a
  // temporary file left behind makes it differ.
  const QStringList before = folder.Entries();
  const QByteArray current_bytes = folder.Read(file.name());
  feedback.answers = {true};  // the scrambled bytes grow
  int cancelled_at = -1;
  feedback.on_progress = [&] {
    // Waits for the writing pass with the gauge already moving, so that output exists when the
    // cancel comes. The last condition limits it to one cancel, because more progress reports may
    // follow.
    if (feedback.label.startsWith(QStringLiteral("Запись")) && feedback.gauge_position > 0 &&
        cancelled_at < 0) {
      cancelled_at = feedback.gauge_position;
      commands.cancel();
    }
  };

  Run(GetParam(), file);

  // Without this the test could pass with the cancel not sent at all.
  EXPECT_GT(cancelled_at, 0);
  EXPECT_EQ(folder.Entries(), before);
  EXPECT_EQ(folder.Read(OutputName(GetParam())), "old");
  EXPECT_EQ(folder.Read(file.name()), current_bytes);
  EXPECT_EQ(feedback.label, "Операция отменена.");
  EXPECT_TRUE(feedback.PanelText(Panel::kTime).startsWith(TimePrefix(GetParam())));
  EXPECT_EQ(feedback.PanelText(Panel::kResultSize), QString());
  EXPECT_FALSE(feedback.gauge_visible);
  EXPECT_FALSE(commands.running());
}

TEST_P(CommandParamTest, ReadErrorMidRunIsReportedAndLeavesNothingBehind) {
  CurrentFile& file = Prepare(GetParam(), Scrambled(kBigSize));
  const QStringList before = folder.Entries();
  const QString name = file.name();
  const quint64 length = static_cast<quint64>(file.sourceSize());
  // The compressor reads its source twice; fail halfway through the second pass.
  const quint64 limit = GetParam() == Command::kCompress ? length + length / 2 : length / 2;
  // Opens the same file again under the same name, this time through the failing wrapper. The
  // length had to be taken from the file before that.
  file.open(name, std::make_unique<FailingSource>(
                      std::make_unique<vorsel::codec::SourceFile>(folder.Path(name).toStdString()),
                      limit));
  feedback.answers = {true};

  Run(GetParam(), file);

  EXPECT_THAT(feedback.Entries("report: "),
              ElementsAre("report: Ошибка чтения файла \"" +
                          folder.ShownPath(current.name()).toStdString() +
                          "\": ошибка ввода-вывода устройства."));
  EXPECT_EQ(folder.Entries(), before);
  EXPECT_EQ(folder.Read(OutputName(GetParam())), "old");
  // The run is over: nothing of it shows, and no time is given for it.
  EXPECT_EQ(feedback.label, QString());
  EXPECT_FALSE(feedback.gauge_visible);
  // Unlike a cancel, which leaves its label and the elapsed time on show, a failed run clears
  // both.
  EXPECT_EQ(feedback.PanelText(Panel::kTime), QString());
  EXPECT_FALSE(commands.running());
}

TEST_P(CommandParamTest, ElapsedTimeSurvivesAWrapOfTheTickCounter) {
  CurrentFile& file = Prepare(GetParam(), "abracadabra");
  QFile::remove(folder.Path(OutputName(GetParam())));
  feedback.answers = {true};
  // The counter stands 300 ticks before it wraps to 0. Adding 1312 leaves it at 1012, and the
  // unsigned difference of 1012 and the start is 1312 again, shown as 1,312 seconds.
  feedback.ticks = 0xFFFFFFFFu - 299;
  bool first_pass = true;
  feedback.on_work = [&] {
    // Compression makes more than one pass, so the ticks are added in the first alone; otherwise
    // the total would depend on the number of passes.
    if (first_pass) feedback.ticks += 1312;
    first_pass = false;
  };

  Run(GetParam(), file);

  EXPECT_EQ(feedback.PanelText(Panel::kTime),
            TimePrefix(GetParam()) + QStringLiteral("1,312 сек."));
}

// The user's wait over a question (growth, replace) is no part of the run.
TEST_P(CommandParamTest, ElapsedTimeLeavesOutTheQuestionsWaits) {
  CurrentFile& file = Prepare(GetParam(), "abracadabra");
  // The growth question, then the question before "old" is replaced.
  feedback.answers = {true};
  if (GetParam() == Command::kCompress) feedback.answers.push_back(true);
  // Each answer moves the clock by 26,452 seconds, so even one wait counted by mistake could not
  // be overlooked.
  feedback.answer_ticks = 26452;
  feedback.on_work = [&] { feedback.ticks += 3; };  // a few milliseconds a pass

  Run(GetParam(), file);

  // Proves that the questions were really asked; if one were skipped, its wait would be missing
  // from the time for the wrong reason.
  EXPECT_TRUE(feedback.answers.empty());
  const QString time = feedback.PanelText(Panel::kTime);
  // Under 10 ms: up to three passes of 3 ticks give at most 0,009.
  EXPECT_TRUE(time.startsWith(TimePrefix(GetParam()) + QStringLiteral("0,00")))
      << time.toStdString();
}

TEST_P(CommandParamTest, RefusesEveryCommandWhileARunIsInProgress) {
  CurrentFile& file = Prepare(GetParam(), "abracadabra");
  // The growth question, then the question before "old" is replaced.
  feedback.answers = {true};
  if (GetParam() == Command::kCompress) feedback.answers.push_back(true);
  bool running_inside = false;
  bool nested_left_traces = false;
  // Called as a pass starts, inside the outer command's call. Both nested commands must return
  // without a question, a label or an error box, so the length of the log is compared before and
  // after.
  feedback.on_work = [&] {
    running_inside = commands.running();
    const std::size_t entries = feedback.log.size();
    commands.compress(file);
    commands.decompress(file);
    nested_left_traces = nested_left_traces || feedback.log.size() != entries;
  };

  Run(GetParam(), file);

  EXPECT_TRUE(running_inside);
  EXPECT_FALSE(nested_left_traces);
  // The feedback flips its state on each notice, so a nested run would show up here as additional
  // entries.
  EXPECT_THAT(feedback.Entries("run "), ElementsAre("run started", "run ended"));
  EXPECT_FALSE(commands.running());
  EXPECT_THAT(feedback.Entries("report: "), IsEmpty());
}

// Whatever ends a run, however far from a file error, reaches the error box
// in Russian, and leaves nothing of the run behind.
struct FailureCase {
  const char* name;
  // Throws from inside a read, in the middle of a pass.
  std::function<void()> fail;
  // The text after "<what> при работе с файлом "<current file>"".
  const char* what;
  // What follows the closing quote of the file's name: a full stop, or a colon and the detail.
  const char* tail;
};

class FailureKindTest : public RunControlTest,
                        public testing::WithParamInterface<std::tuple<Command, FailureCase>> {};

TEST_P(FailureKindTest, EndsTheRunWithARussianReportAndNothingLeft) {
  const auto& [command, failure] = GetParam();
  CurrentFile& file = Prepare(command, Scrambled(kBigSize));
  const QStringList before = folder.Entries();
  const QString name = file.name();
  const quint64 length = static_cast<quint64>(file.sourceSize());
  const quint64 limit = command == Command::kCompress ? length + length / 2 : length / 2;
  // The exception leaves the read, is caught by the feedback around the pass and handed on as an
  // exception_ptr, so the command has to cope with any type, not just CodecError.
  file.open(name, std::make_unique<FailingSource>(
                      std::make_unique<vorsel::codec::SourceFile>(folder.Path(name).toStdString()),
                      limit, failure.fail));
  feedback.answers = {true};

  Run(command, file);

  EXPECT_THAT(feedback.Entries("report: "),
              ElementsAre(std::string("report: ") + failure.what + " при работе с файлом \"" +
                          folder.ShownPath(name).toStdString() + "\"" + failure.tail));
  EXPECT_EQ(folder.Entries(), before);
  EXPECT_EQ(folder.Read(OutputName(command)), "old");
  EXPECT_EQ(feedback.label, QString());
  EXPECT_FALSE(feedback.gauge_visible);
  EXPECT_FALSE(commands.running());
}

// Two commands by four failures make eight tests. The logic_error's own text is quoted as it
// stands, while the thrown int has no text to offer, so its report ends with a full stop.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FailureKindTest,
    testing::Combine(
        testing::Values(Command::kCompress, Command::kDecompress),
        testing::Values(
            FailureCase{"OutOfMemory", [] { throw std::bad_alloc(); }, "Недостаточно памяти", "."},
            FailureCase{"ThreadRefused",
                        [] { throw std::system_error(EAGAIN, std::generic_category()); },
                        "Системная ошибка", ": ресурс временно недоступен."},
            FailureCase{"Unexpected", [] { throw std::logic_error("broken"); },
                        "Непредвиденная ошибка", ": broken."},
            FailureCase{"NotAnException", [] { throw 42; }, "Непредвиденная ошибка", "."})),
    [](const auto& info) {
      // Joins both parts, for example CompressOutOfMemory, which keeps the names unique across the
      // combinations.
      return std::string(std::get<0>(info.param) == Command::kCompress ? "Compress"
                                                                       : "Decompress") +
             std::get<1>(info.param).name;
    });

INSTANTIATE_TEST_SUITE_P(Commands, CommandParamTest,
                         testing::Values(Command::kCompress, Command::kDecompress), CommandName);

}  // namespace
}  // namespace vorsel::commands
