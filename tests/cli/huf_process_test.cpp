// Runs the huf program as a child process in a fresh folder and checks its
// files, its output and its exit status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <istream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "huf_process_fixture.h"

namespace vorsel::cli::huf_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Gives 3 * 256 = 768 bytes with all values equally frequent, the opposite of a skewed text. It
// holds NUL, CR, LF and bytes above 127, so treating the data as a C string or as text, or mixing
// up signed and unsigned bytes, would show in the round trip.
std::string EveryByteValue() {
  std::string bytes;
  for (int round = 0; round < 3; ++round)
    for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  return bytes;
}

TEST_F(HufProcessTest, CompressAndRestoreGiveBackEveryByte) {
  const std::pair<std::string, std::string> cases[] = {
      {"empty", ""},
      {"one byte value", "aaaa"},
      {"abracadabra", "abracadabra"},
      {"every byte value", EveryByteValue()},
      {"text over several blocks", SkewedText(2'500'000)},
  };
  // The cases share the same file names, so each one depends on the Clear() at the end of the one
  // before: without -f, huf would refuse an archive that is still there.
  for (const auto& [label, contents] : cases) {
    SCOPED_TRACE(label);
    Write("source.bin", contents);
    const Outcome packed = Huf({"source.bin"});
    EXPECT_EQ(packed.status, 0) << packed.err;
    EXPECT_EQ(Read("source.bin"), contents);

    // Moves the source out of the way but keeps it: -d restores to source.bin, and without -f an
    // existing file there would be refused. What is read back below can then only come from the
    // archive.
    fs::rename(work_ / "source.bin", work_ / "original.bin");
    const std::string archive = Read("source.bin.HUF");
    const Outcome restored = Huf({"-d", "source.bin.HUF"});
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(Read("source.bin"), contents);
    EXPECT_EQ(Read("source.bin.HUF"), archive);
    // The exact listing also fails on a leftover temporary file, since Listing() includes hidden
    // names.
    EXPECT_EQ(Listing(), (Names{"original.bin", "source.bin", "source.bin.HUF"}));
    Clear();
  }
}

// One run meets three outcomes: an output that exists, an input that is missing and a file that
// works. A single failure makes the status 1, yet b.HUF must still appear.
TEST_F(HufProcessTest, RefusesToReplaceAnOutputWithoutForce) {
  Write("a", "first");
  Write("a.HUF", "keep");
  Write("b", "second");
  const Outcome refused = Huf({"a", "missing", "b"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, HasSubstr("huf: a.HUF: already exists"));
  EXPECT_THAT(refused.err, HasSubstr("huf: missing: "));
  EXPECT_EQ(Read("a.HUF"), "keep");
  EXPECT_EQ(Listing(), (Names{"a", "a.HUF", "b", "b.HUF"})) << "goes on with the next FILE";

  const Outcome forced = Huf({"-f", "a"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  // Restoring the archive proves that -f really replaced "keep"; the exit status alone would not.
  EXPECT_EQ(Huf({"-dc", "a.HUF"}).out, "first");
  EXPECT_EQ(Read("a"), "first");
}

TEST_F(HufProcessTest, NeverReplacesItsInputEvenWithForce) {
  Write("a", "first");
  ASSERT_EQ(Huf({"a"}).status, 0);
  const std::string archive = Read("a.HUF");
  // Here -o names the input itself, once for each direction. With -f the check for an existing
  // output no longer stops the run, so a separate check must, or the source would be lost while it
  // is being read.
  EXPECT_EQ(Huf({"-f", "-o", "a", "a"}).status, 1);
  EXPECT_EQ(Huf({"-df", "-o", "a.HUF", "a.HUF"}).status, 1);
  EXPECT_EQ(Read("a"), "first");
  EXPECT_EQ(Read("a.HUF"), archive);
}

// The archive made from a named file is the reference. Standard input must give the same bytes
// both as a regular file and as a pipe, whose size cannot be known beforehand.
TEST_F(HufProcessTest, PipesGiveTheSameArchiveAsFiles) {
  const std::string text = SkewedText(300'000);
  Write("notes.txt", text);
  ASSERT_EQ(Huf({"notes.txt"}).status, 0);
  const std::string archive = Read("notes.txt.HUF");

  EXPECT_EQ(Huf({"-c"}, "notes.txt").out, archive) << "stdin as a regular file";
  // The system's shell starts huf by the HUF environment variable.
#ifdef _WIN32
  const Names pipe_in = {"cmd.exe", "/c", "type notes.txt | %HUF% > piped.HUF"};
  const Names pipe_through = {"cmd.exe", "/c", "type notes.txt | %HUF% | %HUF% -d > back.txt"};
#else
  const Names pipe_in = {"/bin/sh", "-c", "cat notes.txt | \"$HUF\" > piped.HUF"};
  const Names pipe_through = {"/bin/sh", "-c", "cat notes.txt | \"$HUF\" | \"$HUF\" -d > back.txt"};
#endif
  const Outcome piped = Run(pipe_in);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(Read("piped.HUF"), archive) << "stdin as a pipe";

  // The status of a pipeline in /bin/sh is that of its last command, here huf -d. A failure of the
  // compressing huf shows only through the comparison of back.txt.
  const Outcome round = Run(pipe_through);
  EXPECT_EQ(round.status, 0) << round.err;
  EXPECT_EQ(Read("back.txt"), text);
  EXPECT_EQ(Read("notes.txt"), text);
}

TEST_F(HufProcessTest, TestNamesADamagedArchive) {
  Write("abracadabra", "abracadabra");
  ASSERT_EQ(Huf({"abracadabra"}).status, 0);
  Write("cut.HUF", Read("abracadabra.HUF").substr(0, 20));
  Write("unsigned.HUF", "XYZ" + Read("abracadabra.HUF").substr(3));
  // Taken after the damaged files are written, so the comparison at the end sees only what the -t
  // runs might add.
  const Names before = Listing();

  for (const std::string name : {"cut.HUF", "unsigned.HUF"}) {
    const Outcome damaged = Huf({"-t", name});
    EXPECT_EQ(damaged.status, 1) << name;
    EXPECT_THAT(damaged.err, StartsWith("huf: " + name + ": "));
  }
  const Outcome good = Huf({"-t", "abracadabra.HUF"});
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(good.out, "");
  EXPECT_EQ(Listing(), before) << "writes nothing";
}

TEST_F(HufProcessTest, ListAndVerboseShowTheSizes) {
  Write("abracadabra", "abracadabra");
  const Outcome packed = Huf({"-v", "abracadabra"});
  // 81 / 11 = 7.3636, shown as 736.4 %: so short a source grows. The text after the comma is left
  // open.
  EXPECT_THAT(packed.err, StartsWith("abracadabra: 11 -> 81 bytes (736.4 %), "));

  const Outcome listed = Huf({"-l", "abracadabra.HUF"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  std::istringstream lines(listed.out);
  std::string header, row;
  std::getline(lines, header);
  std::getline(lines, row);
  std::istringstream fields(row);
  // Splitting at white space keeps the test independent of column widths, and makes "736.4" and
  // "%" two fields. The 5 counts the distinct bytes a, b, r, c and d.
  const Names values{std::istream_iterator<std::string>(fields), {}};
  EXPECT_EQ(values, (Names{"81", "5", "11", "736.4", "%", "abracadabra.HUF"})) << listed.out;
}

// As gzip -l and zstd -l do, a listing of several archives ends with their
// totals; one archive's has none.
TEST_F(HufProcessTest, ListOfSeveralArchivesEndsWithTheTotals) {
  Write("abracadabra", "abracadabra");
  Write("aaaa", "aaaa");
  ASSERT_EQ(Huf({"abracadabra", "aaaa"}).status, 0);
  const auto rows = [](const std::string& table) {
    std::vector<Names> lines;
    std::istringstream in(table);
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      lines.emplace_back(std::istream_iterator<std::string>(fields),
                         std::istream_iterator<std::string>());
    }
    return lines;
  };
  const std::string aaaa_size = std::to_string(Read("aaaa.HUF").size());
  const Outcome both = Huf({"-l", "abracadabra.HUF", "aaaa.HUF"});
  EXPECT_EQ(both.status, 0) << both.err;
  const std::vector<Names> lines = rows(both.out);
  // Header, two archives and totals make four lines. This has to be an ASSERT, because lines[3]
  // below would otherwise be read out of range.
  ASSERT_EQ(lines.size(), 4u) << both.out;
  // Sizes are summed: 81 plus the size of aaaa.HUF, and 11 + 4 = 15 source bytes. Distinct values
  // cannot be added up, as "a" occurs in both sources, so that column shows "-".
  const std::string archives = std::to_string(81 + std::stoi(aaaa_size));
  EXPECT_EQ(lines[3][0], archives);
  EXPECT_EQ(lines[3][1], "-");
  EXPECT_EQ(lines[3][2], "15");
  EXPECT_EQ(lines[3].back(), "(totals)");
  EXPECT_EQ(rows(Huf({"-l", "aaaa.HUF"}).out).size(), 2u);
}

// The levels of gzip are taken and change nothing; -v says so once.
TEST_F(HufProcessTest, LevelsAreTakenAndIgnored) {
  Write("notes", SkewedText(5'000));
  ASSERT_EQ(Huf({"-c", "notes"}).status, 0);
  const std::string archive = Huf({"-c", "notes"}).out;
  for (const Names& arguments : {Names{"-9", "-k", "-c", "notes"}, Names{"--fast", "-c", "notes"},
                                 Names{"-1", "-q", "-c", "notes"}}) {
    SCOPED_TRACE(arguments.front());
    const Outcome outcome = Huf(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    // Compared inside EXPECT_TRUE so that a failure does not print two binary archives.
    EXPECT_TRUE(outcome.out == archive);
  }
  // The expected text runs from the note straight into the line for notes, so a note repeated
  // before that line would fail.
  const Outcome verbose = Huf({"--best", "-v", "-c", "notes"});
  EXPECT_EQ(verbose.status, 0);
  EXPECT_THAT(verbose.err,
              StartsWith("huf: compression levels are ignored: the format has one code\nnotes: "));
}

TEST_F(HufProcessTest, DecompressIgnoresANameWithoutTheSuffix) {
  Write("notes.txt", "text");
  const Outcome outcome = Huf({"-d", "notes.txt"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "huf: notes.txt: unknown suffix -- ignored\n");
  EXPECT_EQ(Listing(), (Names{"notes.txt"}));
}

TEST_F(HufProcessTest, FullDiskIsReportedWithItsReason) {
#ifdef _WIN32
  // GTEST_SKIP returns from the test, so on Windows the rest is compiled but not run.
  GTEST_SKIP() << "Windows has no device that is always full";
#endif
  Write("notes.txt", SkewedText(10'000));
  // Each write to /dev/full fails with ENOSPC. The error must reach the exit status even though
  // the output is not a file that huf created.
  const Outcome outcome = Huf({"-c", "notes.txt"}, "/dev/null", "/dev/full");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("No space left on device"));
}

TEST_F(HufProcessTest, WrongUsageExitsWithTwo) {
  Write("a", "x");
  // An unknown option, an option without its argument, and one output for two inputs. Status 2
  // sets these apart from the 1 of a file that failed, and the listing shows that neither a.HUF
  // nor out was begun.
  const std::vector<std::string> cases[] = {{"-x", "a"}, {"a", "-o"}, {"-o", "out", "a", "a"}};
  for (const auto& arguments : cases) {
    const Outcome outcome = Huf(arguments);
    EXPECT_EQ(outcome.status, 2) << arguments[0];
    EXPECT_THAT(outcome.err, HasSubstr("Try 'huf --help'."));
  }
  EXPECT_EQ(Listing(), (Names{"a"}));
}

TEST_F(HufProcessTest, VersionAndHelpGoToStandardOutput) {
  const Outcome version = Huf({"-V"});
  EXPECT_EQ(version.status, 0);
  // The whole output is compared, so a change to the wording of the version text must be made here
  // as well.
  EXPECT_EQ(version.out, std::string("huf (Vorsel) ") + HUF_VERSION +
                             "\nCopyright (c) 2026-2027 The Vorsel developers; MIT licence.\n");
  const Outcome help = Huf({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, StartsWith("Usage: huf "));
}

}  // namespace
}  // namespace vorsel::cli::huf_test
