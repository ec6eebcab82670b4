// huf and the files that are not plain files: those of /proc, whose size
// says 0; standard output under its other names and the null device;
// standard input as a pipe, a terminal, a socket that is standard output
// too, or a copy that does not fit its folder; streams named as FILE.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "huf_process_fixture.h"

namespace vorsel::cli::huf_test {
namespace {

class HufStreamsTest : public HufProcessTest {
 protected:
  // `command` through /bin/sh in the work folder, where $HUF is huf.
  Outcome Shell(const std::string& command) { return Run({"/bin/sh", "-c", command}); }
};

// Files under /proc report size 0 although reading them gives text, so huf must read to the end of
// the data and not stop at the stated size.
TEST_F(HufStreamsTest, ArchivesAFileWhoseSizeSaysZeroWhole) {
  struct StatusCase {
    std::string command;
    std::string begins;  // the status of the process that opened the file
  };
  // In the first two rows huf opens the file itself and finds its own name. In the third the shell
  // opens it for the redirection before huf starts, so the name there is left open.
  const StatusCase cases[] = {
      {R"("$HUF" -c /proc/self/status > status.HUF)", "Name:\thuf\n"},
      {R"("$HUF" -o status.HUF /proc/self/status)", "Name:\thuf\n"},
      {R"("$HUF" -c < /proc/self/status > status.HUF)", "Name:\t"},
  };
  for (const auto& [command, begins] : cases) {
    SCOPED_TRACE(command);
    const Outcome packed = Shell(command);
    ASSERT_EQ(packed.status, 0) << packed.err;
    const Outcome restored = Huf({"-dc", "status.HUF"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_TRUE(restored.out.starts_with(begins)) << restored.out;
    // Pid comes further down than Name, so finding it shows that more than the first line was
    // kept.
    EXPECT_NE(restored.out.find("\nPid:\t"), std::string::npos) << restored.out;
    // The second command writes with -o and no -f, which would be refused while status.HUF exists.
    fs::remove(work_ / "status.HUF");
  }
}

TEST_F(HufStreamsTest, WritesToStandardOutputUnderEachOfItsNames) {
  Write("notes.txt", SkewedText(20'000));
  const Outcome expected = Huf({"-c", "notes.txt"});
  ASSERT_EQ(expected.status, 0) << expected.err;
  Write("notes.txt.HUF", expected.out);
  // Without -f, -o refuses a name that exists, and three of these do; as standard output they must
  // be let through. Were - taken as a plain name, a file called - would show up in the listing.
  for (const std::string name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    SCOPED_TRACE(name);
    const Outcome packed = Huf({"-o", name, "notes.txt"});
    EXPECT_EQ(packed.status, 0) << packed.err;
    EXPECT_EQ(packed.out, expected.out);
    const Outcome restored = Huf({"-d", "-o", name, "notes.txt.HUF"});
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(restored.out, Read("notes.txt"));
    EXPECT_EQ(Listing(), (Names{"notes.txt", "notes.txt.HUF"}));
  }
}

TEST_F(HufStreamsTest, ReadsAnArchiveFromAPipeWithoutACopy) {
  const std::string text = SkewedText(300'000);
  Write("notes.txt", text);
  ASSERT_EQ(Huf({"notes.txt"}).status, 0);
  // Moves the source out of the work folder, so that -d -o notes.txt can create that name without
  // -f.
  fs::rename(work_ / "notes.txt", root_ / "notes.txt");
  // A copy of standard input would need a folder that is not there.
  const std::string from_pipe = R"(cat notes.txt.HUF | TMPDIR=/nonexistent "$HUF" )";
  const Outcome restored = Shell(from_pipe + "-dc");
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_TRUE(restored.out == text) << "restored " << restored.out.size() << " bytes";
  const Outcome to_file = Shell(from_pipe + "-d -o notes.txt");
  EXPECT_EQ(to_file.status, 0) << to_file.err;
  EXPECT_TRUE(Read("notes.txt") == text);
  EXPECT_EQ(Shell(from_pipe + "-t").status, 0);
  // A pipe has no size to ask for, so the archive size in the list has to come from counting what
  // was read.
  const Outcome listed = Shell(from_pipe + "-l");
  EXPECT_EQ(listed.status, 0) << listed.err;
  const std::string archive_size = std::to_string(fs::file_size(work_ / "notes.txt.HUF"));
  EXPECT_NE(listed.out.find(archive_size + " "), std::string::npos) << listed.out;
  // The blanks on both sides keep the size from matching inside a longer number.
  EXPECT_NE(listed.out.find(" " + std::to_string(text.size()) + " "), std::string::npos)
      << listed.out;
  EXPECT_EQ(Listing(), (Names{"notes.txt", "notes.txt.HUF"}));
}

TEST_F(HufStreamsTest, SaysWhenTheCopyOfStandardInputDoesNotFit) {
  // A folder of 64 KiB of its own, in a mount namespace of its own.
  const fs::path tiny = root_ / "tiny";
  fs::create_directory(tiny);
  const std::string command = "mount -t tmpfs -o size=64k none " + tiny.string() +
                              " && head -c 1000000 /dev/urandom | TMPDIR=" + tiny.string() +
                              " \"$HUF\" -c > out.HUF";
  const Outcome outcome = Run({"/usr/bin/unshare", "-m", "/bin/sh", "-c", command});
  if (outcome.err.starts_with("unshare") || outcome.err.starts_with("mount"))
    GTEST_SKIP() << "no mount namespace here: " << outcome.err;
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "huf: standard input: cannot copy into TMPDIR (" + tiny.string() +
                             "): No space left on device\n");
  EXPECT_TRUE(fs::is_empty(tiny));
}

// A terminal for one of huf's standard streams, from a new pseudo-terminal.
class Terminal {
 public:
  Terminal() : master_(::posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
      name_ = ::ptsname(master_);
  }
  ~Terminal() {
    if (master_ >= 0) ::close(master_);
  }
  // Empty when the system has no pseudo-terminals to give.
  const std::string& name() const { return name_; }
  // What a user types at the terminal, read by whoever reads it next.
  bool Type(const std::string& keys) const {
    return ::write(master_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }

 private:
  int master_;
  std::string name_;
};

TEST_F(HufStreamsTest, RefusesToReadOrWriteCompressedDataAtATerminal) {
  const Terminal terminal;
  if (terminal.name().empty()) GTEST_SKIP() << "no pseudo-terminal here";
  Write("notes.txt", SkewedText(5'000));
  struct TerminalCase {
    Names arguments;
    bool terminal_is_stdin;
    std::string error;
  };
  const std::string archive_in =
      "huf: stdin: compressed data not read from a terminal; use -f to force\n";
  const TerminalCase cases[] = {
      {{"-d"}, true, archive_in},
      {{"-t"}, true, archive_in},
      {{"-l"}, true, archive_in},
      {{"--codes"}, true, "huf: stdin: data not read from a terminal; use -f to force\n"},
      {{"-d", "-o", "restored"}, true, archive_in},
      {{"-c", "notes.txt"},
       false,
       "huf: notes.txt: compressed data not written to a terminal; use -f to force\n"},
  };
  for (const TerminalCase& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const Outcome outcome = c.terminal_is_stdin ? Huf(c.arguments, terminal.name())
                                                : Huf(c.arguments, "/dev/null", terminal.name());
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, c.error);
    EXPECT_EQ(Listing(), Names{"notes.txt"});
  }
  // A terminal named as FILE (/dev/tty, /dev/stdin at a terminal) is
  // standard input under another name.
  for (const Names& arguments : {Names{"-dc", terminal.name()}, Names{"-t", terminal.name()}}) {
    SCOPED_TRACE(arguments.front() + " " + terminal.name());
    const Outcome outcome = Huf(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "huf: " + terminal.name() +
                               ": compressed data not read from a terminal; use -f to force\n");
  }
}

// What the hint says -f does, it does: with one terminal as standard input
// and output, huf -f reads what is typed (here at once an end of input,
// Ctrl-D) and writes to the terminal, as gzip -f does; a terminal is never
// "the input file".
TEST_F(HufStreamsTest, ForceReadsAndWritesATerminal) {
  const Terminal terminal;
  if (terminal.name().empty()) GTEST_SKIP() << "no pseudo-terminal here";
  const struct {
    Names arguments;
    int status;
    std::string error;
  } cases[] = {
      {{"-f"}, 0, ""},
      {{"-d", "-f"}, 1, "huf: stdin: the archive ends inside its header\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.size());
    ASSERT_TRUE(terminal.Type("\x04"));
    const Outcome outcome = Huf(c.arguments, terminal.name(), terminal.name());
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.err, c.error);
  }
}

// Runs `arguments` with both standard input and output on one end of a
// socket pair, as inetd, socat EXEC and systemd's Accept=yes start a
// program; sends `input` and returns what came back.
std::string ThroughSocket(const Names& arguments, const std::string& input, int& status) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return "socketpair failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(ends[1], STDIN_FILENO);
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[0]);
    ::close(ends[1]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  // Small enough for the socket's buffer: huf may answer before it has read all.
  const bool sent =
      ::write(ends[0], input.data(), input.size()) == static_cast<ssize_t>(input.size());
  ::shutdown(ends[0], SHUT_WR);
  std::string output;
  char buffer[4096];
  for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, static_cast<std::size_t>(count));
  ::close(ends[0]);
  int wait_status = 0;
  ::waitpid(child, &wait_status, 0);
  status = sent && WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return output;
}

TEST_F(HufStreamsTest, OneSocketAsStandardInputAndOutput) {
  const std::string text = SkewedText(20'000);
  Write("notes.txt", text);
  const Outcome expected = Huf({"-c", "notes.txt"});
  ASSERT_EQ(expected.status, 0) << expected.err;
  int status = -1;
  EXPECT_TRUE(ThroughSocket({HUF_PATH, "-c"}, text, status) == expected.out);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(ThroughSocket({HUF_PATH, "-d"}, expected.out, status) == text);
  EXPECT_EQ(status, 0);
}

// The null device on both standard streams, and a character device named
// with -o: written into as gzip and zstd write there, the usual way to
// time or check a run.
TEST_F(HufStreamsTest, WritesIntoTheNullDevice) {
  Write("notes.txt", SkewedText(20'000));
  ASSERT_EQ(Huf({"notes.txt"}).status, 0);
  const Names cases[] = {
      {"/bin/sh", "-c", R"("$HUF" -c < /dev/null > /dev/null)"},
      {"/bin/sh", "-c", R"("$HUF" -c < notes.txt > /dev/null)"},
      {HUF_PATH, "-o", "/dev/null", "notes.txt"},
      {HUF_PATH, "-d", "-o", "/dev/null", "notes.txt.HUF"},
      {HUF_PATH, "-dc", "notes.txt.HUF"},
  };
  for (const Names& argv : cases) {
    SCOPED_TRACE(argv.back());
    const Outcome outcome = Run(argv, "/dev/null", "/dev/null");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(Listing(), (Names{"notes.txt", "notes.txt.HUF"}));
  }
}

// A FIFO, /dev/stdin or a process substitution named as FILE is read as
// standard input is: restored as it comes (no copy: TMPDIR is missing),
// compressed through the copy.
TEST_F(HufStreamsTest, ReadsNamedStreamsAsStandardInput) {
  const std::string text = SkewedText(200'000);
  Write("notes.txt", text);
  ASSERT_EQ(Huf({"notes.txt"}).status, 0);
  const std::string archive = Read("notes.txt.HUF");
  const std::string no_copy = "TMPDIR=/nonexistent ";
  const std::pair<std::string, std::string> cases[] = {
      {R"("$HUF" -c <(cat notes.txt))", archive},
      {R"(cat notes.txt | "$HUF" -c /dev/stdin)", archive},
      {R"(mkfifo pipe && { cat notes.txt > pipe & } && "$HUF" -c pipe)", archive},
      {R"(cat notes.txt | "$HUF" -o /dev/stdout /dev/fd/0)", archive},
      {no_copy + R"("$HUF" -dc <(cat notes.txt.HUF))", text},
      {no_copy + R"(cat notes.txt.HUF | "$HUF" -dc /dev/stdin)", text},
      {no_copy + R"(mkfifo pipe && { cat notes.txt.HUF > pipe & } && "$HUF" -dc pipe)", text},
      {no_copy + R"(cat notes.txt.HUF | "$HUF" -d -o restored /dev/stdin && cat restored)", text},
  };
  for (const auto& [command, expected] : cases) {
    SCOPED_TRACE(command);
    const Outcome outcome = Run({"/bin/bash", "-c", command});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(outcome.out == expected) << outcome.out.size() << " bytes";
    fs::remove(work_ / "pipe");
    fs::remove(work_ / "restored");
    EXPECT_EQ(Listing(), (Names{"notes.txt", "notes.txt.HUF"}));
  }
}

TEST_F(HufStreamsTest, ListingCountsTheValuesTheSourceHad) {
  struct ValuesCase {
    std::string source;
    int values;
  };
  // One value gets a second, padding leaf in the tree; it is no value.
  const std::string text = SkewedText(5'000);
  const int text_values = static_cast<int>(std::set<char>(text.begin(), text.end()).size());
  const ValuesCase cases[] = {{"", 0}, {"aaaa", 1}, {"abab", 2}, {text, text_values}};
  for (const ValuesCase& c : cases) {
    SCOPED_TRACE(c.values);
    Write("source", c.source);
    // From the second row on, source.HUF is there from the row before, hence -f.
    ASSERT_EQ(Huf({"-f", "source"}).status, 0);
    const Outcome listed = Huf({"-l", "source.HUF"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const Outcome codes = Huf({"--codes", "source.HUF"});
    ASSERT_EQ(codes.status, 0) << codes.err;
    // Skips the header line. Without a newline, npos + 1 wraps to 0 and the header, if any, is
    // parsed in place of the row.
    const std::string row = listed.out.substr(listed.out.find('\n') + 1);
    std::istringstream fields(row);
    std::uint64_t archive = 0, restored = 0;
    // No row expects -1, so output that does not begin with a number cannot pass for the 0 of the
    // empty source.
    int values = -1;
    fields >> archive >> values >> restored;
    EXPECT_EQ(values, c.values) << listed.out;
    EXPECT_EQ(restored, c.source.size()) << listed.out;
    // The newline after the number keeps 2 from matching 25.
    EXPECT_NE(codes.out.find("distinct values:     " + std::to_string(c.values) + "\n"),
              std::string::npos)
        << codes.out;
  }
}

}  // namespace
}  // namespace vorsel::cli::huf_test
