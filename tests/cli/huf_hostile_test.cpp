// huf under hostile use that a refusal cannot show: signals while it is
// blocked, a kill in the middle of a run, the longest names, and the order
// in which it makes its output durable.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "codec/platform/file_system.h"
#include "huf_process_fixture.h"

namespace vorsel::cli::huf_test {
namespace {

using namespace std::chrono_literals;

// Bytes that compress to about two thirds of their size: the archive of a
// few megabytes fills any pipe.
std::string VariedBytes(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() % 180);
  return bytes;
}

// A child started without waiting for it.
class Child {
 public:
  // Starts `argv` in `folder`; standard input from /dev/null, standard
  // output to `output` (a descriptor, closed here), standard error to a file.
  Child(const Names& argv, const fs::path& folder, int output, const fs::path& error) {
    std::vector<char*> arguments;
    for (const std::string& argument : argv)
      arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      // The signals the test sends must meet huf's own handling, not an
      // ignore inherited from however the tests were started.
      ResetSignals();
      const int in = ::open("/dev/null", O_RDONLY);
      const int err = ::open(error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (::chdir(folder.c_str()) != 0 || in < 0 || err < 0) ::_exit(126);
      ::dup2(in, STDIN_FILENO);
      ::dup2(output, STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      ::execv(arguments[0], arguments.data());
      ::_exit(127);
    }
    ::close(output);
  }
  ~Child() {
    if (!status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid() const { return pid_; }

  // Stops it (SIGSTOP) and returns once it is stopped: every thread frozen
  // until Continue(). False when it has ended instead.
  bool Stop() {
    if (status_ || ::kill(pid_, SIGSTOP) != 0) return false;
    int status = 0;
    while (::waitpid(pid_, &status, WUNTRACED) != pid_) {
      if (errno != EINTR) return false;
    }
    if (WIFSTOPPED(status)) return true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  void Continue() { ::kill(pid_, SIGCONT); }

  // Whether it is still running; once it has ended, its status is kept.
  bool Running() {
    int status = 0;
    if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_)
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return !status_;
  }

  // Polls `condition` while it runs, with no deadline: true once it holds,
  // false when the child ended first. For a state that the child cannot
  // leave without the test (blocked on a pipe or a FIFO that the test
  // holds), or the end of a run: however slow a loaded machine makes it,
  // it gets there; a child that hangs meets the test's ctest TIMEOUT.
  template <typename Condition>
  bool Until(Condition condition) {
    while (Running()) {
      if (condition()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

  // Its status as the shell reports it (128 + the signal that ended it), or
  // nothing when it is still running after `patience`.
  std::optional<int> Wait(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (Running() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(5ms);
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// The one-letter state of process `pid` in /proc ("S" while it sleeps).
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

class HufHostileTest : public HufProcessTest {};

struct SignalCase {
  int signal_number;
  int status;
};

class HufSignalTest : public HufHostileTest, public testing::WithParamInterface<SignalCase> {};

// Starts `argv` with its standard output into a pipe that nobody reads, and
// waits until it is blocked there: the pipe is about full (whole pages of
// it) and huf, which otherwise only computes and reads, sleeps.
class BlockedWriter {
 public:
  BlockedWriter(const Names& argv, const fs::path& folder, const fs::path& error)
      : reader_(OpenPipe()), child_(argv, folder, writer_, error) {}
  ~BlockedWriter() { ::close(reader_); }

  bool Blocked() {
    const int capacity = ::fcntl(reader_, F_GETPIPE_SZ);
    return child_.Until([&] {
      int queued = 0;
      return ::ioctl(reader_, FIONREAD, &queued) == 0 && queued >= capacity / 2 &&
             ProcessState(child_.pid()) == 'S';
    });
  }
  Child& child() { return child_; }

 private:
  int OpenPipe() {
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0) ADD_FAILURE() << "no pipe: " << std::strerror(errno);
    writer_ = ends[1];
    return ends[0];
  }

  int writer_ = -1;
  int reader_;
  Child child_;
};

TEST_P(HufSignalTest, EndsARunBlockedOnAPipeWhoseReaderHasStopped) {
  Write("big", VariedBytes(8 << 20));
  BlockedWriter huf({HUF_PATH, "-c", "big"}, work_, root_ / "stderr");
  ASSERT_TRUE(huf.Blocked());
  ::kill(huf.child().pid(), GetParam().signal_number);
  const std::optional<int> status = huf.child().Wait(10s);
  ASSERT_TRUE(status) << "huf went on waiting for its reader";
  EXPECT_EQ(*status, GetParam().status);
  EXPECT_EQ(ReadPath(root_ / "stderr"), "");
  EXPECT_EQ(Listing(), Names{"big"});
}

INSTANTIATE_TEST_SUITE_P(
    Signals, HufSignalTest,
    testing::Values(SignalCase{SIGINT, 130}, SignalCase{SIGTERM, 143}, SignalCase{SIGHUP, 129},
                    SignalCase{SIGPIPE, 141}, SignalCase{SIGALRM, 142}, SignalCase{SIGUSR1, 138},
                    SignalCase{SIGUSR2, 140}, SignalCase{SIGVTALRM, 154}, SignalCase{SIGPROF, 155}),
    [](const auto& info) { return std::string(sigabbrev_np(info.param.signal_number)); });

TEST_F(HufHostileTest, SignalsIgnoredAtTheStartStayIgnored) {
  Write("big", VariedBytes(8 << 20));
  // As nohup and a shell's background job leave them.
  BlockedWriter huf({"/bin/sh", "-c", "trap '' HUP INT; exec \"$0\" -c big", HUF_PATH}, work_,
                    root_ / "stderr");
  ASSERT_TRUE(huf.Blocked());
  // The ignored ones are dropped at once; caught, HUP would end the run
  // first, as the lowest signal pending.
  ::kill(huf.child().pid(), SIGHUP);
  ::kill(huf.child().pid(), SIGINT);
  ::kill(huf.child().pid(), SIGTERM);
  EXPECT_EQ(huf.child().Wait(10s), 128 + SIGTERM);
  EXPECT_EQ(Listing(), Names{"big"});
}

// Where the run's temporary output lives: unnamed (O_TMPFILE) where the
// system allows, else under a name of its own; with /proc hidden, the
// unnamed file could not be given a name, so huf takes the named one.
enum class Temporary { kUnnamed, kNamed };

class HufTemporaryTest : public HufHostileTest, public testing::WithParamInterface<Temporary> {
 protected:
  void SetUp() override {
    HufHostileTest::SetUp();
    if (GetParam() == Temporary::kNamed && kSanitized)
      GTEST_SKIP() << "the sanitizers' runtime in huf needs /proc";
    if (GetParam() == Temporary::kNamed) {
      Names probe = WithoutProc();
      probe.push_back("/bin/true");
      const Outcome outcome = Run(probe);
      if (outcome.status != 0) GTEST_SKIP() << "no mount namespace here: " << outcome.err;
    }
  }

  // huf with `arguments`, /proc hidden for the named kind.
  static Names HufCommand(const Names& arguments) {
    Names argv = GetParam() == Temporary::kNamed ? WithoutProc() : Names{};
    argv.push_back(HUF_PATH);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
  }

  // huf with `arguments` under strace, which writes the system calls named
  // in `calls`, each descriptor with its file's name, into `trace`. A
  // nonempty `skip` says why strace could not run here.
  struct Traced {
    Outcome outcome;
    std::string trace;
    std::string skip;
  };
  Traced RunTraced(const Names& arguments, const std::string& calls) {
    const char* const strace = "/usr/bin/strace";
    if (!fs::exists(strace)) return {Outcome{}, "", "strace is missing"};
    const std::string trace = (root_ / "trace").string();
    Names argv = {strace, "-y", "-o", trace, "-e", "trace=" + calls};
    const Names huf = HufCommand(arguments);
    argv.insert(argv.end(), huf.begin(), huf.end());
    Traced traced{Run(argv), ReadPath(trace), ""};
    if (traced.outcome.status != 0 && traced.trace.empty())
      traced.skip = "strace cannot trace here: " + traced.outcome.err;
    return traced;
  }

  // Runs what follows in a private mount namespace with an empty /proc;
  // unshare without --fork keeps the process id.
  static Names WithoutProc() {
    return {"/usr/bin/unshare",
            "-m",
            "/bin/sh",
            "-c",
            "mount -t tmpfs none /proc && exec \"$@\"",
            "sh"};
  }
};

std::string TemporaryName(const testing::TestParamInfo<Temporary>& info) {
  return info.param == Temporary::kUnnamed ? "Unnamed" : "Named";
}

INSTANTIATE_TEST_SUITE_P(Kinds, HufTemporaryTest,
                         testing::Values(Temporary::kUnnamed, Temporary::kNamed), TemporaryName);

TEST_P(HufTemporaryTest, LongestNamesCompressReplaceAndRestore) {
  // 251 bytes and ".HUF": the 255 bytes of the longest name most file
  // systems take.
  const std::string name(251, 'n');
  const std::string text = SkewedText(20'000);
  Write(name, text);
  for (const Names& arguments : {Names{name}, Names{"-f", name}}) {
    const Outcome packed = Run(HufCommand(arguments));
    EXPECT_EQ(packed.status, 0) << packed.err;
  }
  fs::rename(work_ / name, work_ / "source");
  const Outcome restored = Run(HufCommand({"-d", name + ".HUF"}));
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(Read(name), text);
  EXPECT_EQ(Listing(), (Names{name, name + ".HUF", "source"}));
}

// The files of process `pid` that lie in `folder`, as /proc names them
// (an unnamed one as "FOLDER/#INODE (deleted)").
Names OpenFilesIn(pid_t pid, const fs::path& folder) {
  Names names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target.string().starts_with(folder.string() + "/")) names.push_back(target);
  }
  return names;
}

// Whether a thread of process `pid` would take SIGTERM now. huf's workers
// always block it, and the thread that commits blocks it from just before
// its output's last flush and naming to the exit.
bool TakesEndingSignals(pid_t pid) {
  std::error_code error;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("SigBlk:") &&
          (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) == 0)
        return true;
    }
  }
  return false;
}

// Whether `open`, the files that huf has open in its output's folder, are
// the source and the temporary output of `kind`. Before its named file, huf
// opens an unnamed one for a moment, to find that it could not be named.
bool WritesItsOutput(const Names& open, Temporary kind) {
  return open.size() == 2 && std::any_of(open.begin(), open.end(), [&](const std::string& path) {
           return kind == Temporary::kUnnamed ? path.ends_with(" (deleted)")
                                              : fs::path(path).filename().string().starts_with(
                                                    codec::platform::kTemporaryPrefix);
         });
}

// Stops `huf` while its output is being written: the source and the
// temporary output open, the commit not begun. Frozen there, the run
// cannot reach its commit before a signal sent now lands, however loaded
// the machine. Between two looks huf runs only from a SIGCONT to the next
// SIGSTOP, so it cannot slip through the writing unseen. False when the
// run ended first.
bool StopWhileWriting(Child& huf, const fs::path& folder, Temporary kind) {
  // Not stopped before huf has its source open: a sanitizer's runtime in a
  // forked child, stopped over and over, barely gets on to the exec.
  if (!huf.Until([&] { return !OpenFilesIn(huf.pid(), folder).empty(); })) return false;
  while (huf.Stop()) {
    if (WritesItsOutput(OpenFilesIn(huf.pid(), folder), kind) && TakesEndingSignals(huf.pid()))
      return true;
    huf.Continue();
  }
  return false;
}

TEST_P(HufTemporaryTest, KilledRunLeavesNothingOrARecognisableName) {
  Write("big", VariedBytes(96 << 20));
  const fs::path folder = fs::canonical(work_);
  Child huf(HufCommand({"big"}), work_, ::open("/dev/null", O_WRONLY), root_ / "stderr");
  // Killed while its output is being written.
  ASSERT_TRUE(StopWhileWriting(huf, folder, GetParam()))
      << "the run ended before its output showed";
  ::kill(huf.pid(), SIGKILL);
  ASSERT_EQ(huf.Wait(10s), 128 + SIGKILL);

  const Names left = Listing();
  if (GetParam() == Temporary::kUnnamed) {
    EXPECT_EQ(left, Names{"big"});
  } else {
    // What a later run, or the user, can tell for an unfinished output.
    ASSERT_EQ(left.size(), 2u);
    const std::string_view prefix = codec::platform::kTemporaryPrefix;
    EXPECT_EQ(left[0].substr(0, prefix.size()), prefix);
    EXPECT_EQ(left[0].size(), prefix.size() + 12);
  }
}

TEST_P(HufTemporaryTest, RunEndedBySignalLeavesNothing) {
  Write("big", VariedBytes(96 << 20));
  const fs::path folder = fs::canonical(work_);
  for (const int signal_number : {SIGTERM, SIGUSR1}) {
    SCOPED_TRACE(sigabbrev_np(signal_number));
    Child huf(HufCommand({"big"}), work_, ::open("/dev/null", O_WRONLY), root_ / "stderr");
    ASSERT_TRUE(StopWhileWriting(huf, folder, GetParam()))
        << "the run ended before its output showed";
    // Pending while huf is stopped, the signal is taken as it goes on.
    ::kill(huf.pid(), signal_number);
    huf.Continue();
    EXPECT_EQ(huf.Wait(10s), 128 + signal_number);
    EXPECT_EQ(Listing(), Names{"big"});
  }
}

TEST_P(HufTemporaryTest, FolderIsFlushedAfterTheOutputTakesItsName) {
  Write("notes.txt", SkewedText(20'000));
  const std::string folder = fs::canonical(work_).string();
  for (const Names& arguments : {Names{"notes.txt"}, Names{"-f", "notes.txt"}}) {
    SCOPED_TRACE(arguments.front());
    // The main thread commits; strace follows no other (threads would
    // split its lines).
    const Traced traced =
        RunTraced(arguments, "fsync,fdatasync,rename,renameat,renameat2,link,linkat");
    if (!traced.skip.empty()) GTEST_SKIP() << traced.skip;
    ASSERT_EQ(traced.outcome.status, 0) << traced.outcome.err;

    // The calls in order: the data flushed, then the name given, then the
    // folder flushed.
    std::istringstream lines(traced.trace);
    std::vector<std::string> calls;
    for (std::string line; std::getline(lines, line);) {
      if (!line.ends_with("= 0")) continue;
      const bool flush = line.starts_with("fsync(") || line.starts_with("fdatasync(");
      if (flush && line.find("<" + folder + ">)") != std::string::npos) {
        calls.push_back("folder flushed");
      } else if (flush) {
        calls.push_back("data flushed");
      } else if (line.find("notes.txt.HUF\"") != std::string::npos) {
        calls.push_back("named");
      }
    }
    EXPECT_EQ(calls, (Names{"data flushed", "named", "folder flushed"}));
  }
}

// Many small files are made durable together, and in an order that loses
// none: every output's write-back started, then each one's data flushed,
// then each named, then their folder flushed once. A name given before
// every flush had ended could point at a file without its data after a
// crash.
TEST_P(HufTemporaryTest, ManyOutputsAreFlushedBeforeAnyIsNamedAndTheirFolderOnce) {
  const Names sources = {"a.txt", "b.txt", "c.txt"};
  for (const std::string& source : sources) Write(source, SkewedText(3'000));
  const std::string folder = fs::canonical(work_).string();
  const Traced traced =
      RunTraced(sources, "fsync,fdatasync,sync_file_range,rename,renameat,renameat2,link,linkat");
  if (!traced.skip.empty()) GTEST_SKIP() << traced.skip;
  ASSERT_EQ(traced.outcome.status, 0) << traced.outcome.err;

  std::istringstream lines(traced.trace);
  Names calls;
  for (std::string line; std::getline(lines, line);) {
    if (!line.ends_with("= 0")) continue;
    const bool flush = line.starts_with("fsync(") || line.starts_with("fdatasync(");
    if (line.starts_with("sync_file_range(")) {
      calls.push_back("write-back started");
    } else if (flush && line.find("<" + folder + ">)") != std::string::npos) {
      calls.push_back("folder flushed");
    } else if (flush) {
      calls.push_back("data flushed");
    } else {
      for (const std::string& source : sources) {
        if (line.find(source + ".HUF\"") != std::string::npos) calls.push_back("named " + source);
      }
    }
  }
  EXPECT_EQ(calls, (Names{"write-back started", "write-back started", "write-back started",
                          "data flushed", "data flushed", "data flushed", "named a.txt",
                          "named b.txt", "named c.txt", "folder flushed"}));
  for (const std::string& source : sources)
    EXPECT_TRUE(Read(source + ".HUF") == Huf({"-c", source}).out) << source;
}

// Faults and signals that strace brings into a batch of three outputs, at
// each of its steps: an output whose step fails is reported and discarded,
// the others are committed; a signal before the commit discards them all.
// Every source stays, beside its whole output or beside nothing, and no
// temporary file is left.
TEST_P(HufTemporaryTest, AFaultInABatchLosesNoOtherOutput) {
  const char* const strace = "/usr/bin/strace";
  if (!fs::exists(strace)) GTEST_SKIP() << "strace is missing";
  const Names sources = {"a.txt", "b.txt", "c.txt"};
  struct FaultCase {
    std::string label;
    std::string injection;
    int status;
    std::string error;
    Names outputs;
  };
  const FaultCase cases[] = {
      {"the second output's data flush fails", "inject=fsync:error=EIO:when=2", 1,
       "huf: b.txt.HUF: ", Names{"a.txt.HUF", "c.txt.HUF"}},
      {"a signal as the second output is written", "inject=write:signal=SIGTERM:when=2",
       128 + SIGTERM, "", Names{}},
      {"the folder's flush fails", "inject=fsync:error=EIO:when=4", 1,
       "huf: a.txt.HUF: written, but the folder could not be flushed to disk\n",
       Names{"a.txt.HUF", "b.txt.HUF", "c.txt.HUF"}},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& entry : fs::directory_iterator(work_)) fs::remove(entry.path());
    for (const std::string& source : sources) Write(source, SkewedText(3'000) + source);
    Names argv = {strace, "-o", "/dev/null", "-e", c.injection};
    const Names huf = HufCommand(sources);
    argv.insert(argv.end(), huf.begin(), huf.end());
    const Outcome outcome = Run(argv);
    if (outcome.err.starts_with("strace:"))
      GTEST_SKIP() << "strace cannot trace here: " << outcome.err;
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_TRUE(outcome.err.starts_with(c.error)) << outcome.err;
    Names left = sources;
    left.insert(left.end(), c.outputs.begin(), c.outputs.end());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Listing(), left);
    for (const std::string& output : c.outputs) {
      const std::string source = output.substr(0, output.size() - 4);
      EXPECT_TRUE(Read(output) == Huf({"-c", source}).out) << output;
    }
  }
}

// A signal that strace delivers as huf enters its first fsync (the data's,
// just before the naming) or its second (the folder's, just after, or the
// second output's data flush in a batch): held from the commit on, it
// cannot turn the finished run into a failure, and with a FILE still to go
// after the commit it ends the run before that one begins.
TEST_F(HufHostileTest, ASignalDuringTheCommitWaitsForTheRunsStatus) {
  const char* const strace = "/usr/bin/strace";
  if (!fs::exists(strace)) GTEST_SKIP() << "strace is missing";
  const std::string text = SkewedText(20'000);
  Write("notes.txt", text);
  Write("other.txt", text);
  const Outcome reference = Huf({"-c", "notes.txt"});
  ASSERT_EQ(reference.status, 0);
  struct CommitSignalCase {
    std::string label;
    int fsync;  // the one at which the signal comes
    Names arguments;
    int status;
    Names left;  // beside the two sources
  };
  const CommitSignalCase cases[] = {
      {"at the data's flush, a new archive", 1, {"notes.txt"}, 0, {"notes.txt.HUF"}},
      {"after the naming, a new archive", 2, {"notes.txt"}, 0, {"notes.txt.HUF"}},
      {"after the naming, a replaced archive", 2, {"-f", "notes.txt"}, 0, {"notes.txt.HUF"}},
      {"after the naming, a restored file",
       2,
       {"-d", "-o", "restored", "notes.txt.HUF"},
       0,
       {"notes.txt.HUF", "restored"}},
      // Two small files are committed together: the second fsync is the
      // second file's data flush, and the signal waits for both names.
      {"at the second of two archives' flushes",
       2,
       {"notes.txt", "other.txt"},
       0,
       {"notes.txt.HUF", "other.txt.HUF"}},
      // A FILE that is a waiting output's name commits the batch before it
      // is read, and then the signal ends the run.
      {"after the archive that the next FILE names",
       2,
       {"notes.txt", "notes.txt.HUF"},
       128 + SIGTERM,
       {"notes.txt.HUF"}},
  };
  for (const CommitSignalCase& c : cases) {
    SCOPED_TRACE(c.label);
    for (const auto& entry : fs::directory_iterator(work_)) {
      if (entry.path().filename() != "notes.txt" && entry.path().filename() != "other.txt")
        fs::remove(entry.path());
    }
    // The archive to restore, or an old one to replace.
    if (c.arguments.front() == "-d" || c.arguments.front() == "-f")
      Write("notes.txt.HUF", c.arguments.front() == "-d" ? reference.out : "old");
    Names argv = {strace,
                  "-o",
                  "/dev/null",
                  "-e",
                  "trace=fsync",
                  "-e",
                  "inject=fsync:signal=SIGTERM:when=" + std::to_string(c.fsync),
                  HUF_PATH};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const Outcome outcome = Run(argv);
    if (outcome.err.starts_with("strace:"))
      GTEST_SKIP() << "strace cannot trace here: " << outcome.err;
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    Names left = c.left;
    left.insert(left.end(), {"notes.txt", "other.txt"});
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Listing(), left);
    EXPECT_TRUE(Read("notes.txt.HUF") == reference.out);
    if (c.arguments.front() == "-d") {
      EXPECT_TRUE(Read("restored") == text);
    }
  }
}

TEST_F(HufHostileTest, CommitsIntoTheFolderItWasNamedEvenWhenThatIsSwappedForALink) {
  const std::string text = SkewedText(20'000);
  Write("notes.txt", text);
  ASSERT_EQ(Huf({"notes.txt"}).status, 0);
  fs::create_directory(work_ / "out");
  fs::create_directory(work_ / "elsewhere");
  const fs::path feed = root_ / "feed";
  ASSERT_EQ(::mkfifo(feed.c_str(), 0600), 0);
  // huf opens its output folder, then waits for the archive on the FIFO.
  Child huf({"/bin/sh", "-c", "exec \"$0\" -d -o out/notes.txt < \"$1\"", HUF_PATH, feed}, work_,
            ::open("/dev/null", O_WRONLY), root_ / "stderr");
  const int writer = ::open(feed.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  const fs::path out = fs::canonical(work_ / "out");
  const bool waiting = huf.Until([&] { return OpenFilesIn(huf.pid(), out).size() == 1; });
  if (waiting) {
    fs::rename(work_ / "out", work_ / "named");
    fs::create_directory_symlink("elsewhere", work_ / "out");
  }
  const std::string archive = Read("notes.txt.HUF");
  const bool fed = ::write(writer, archive.data(), archive.size()) == ssize_t(archive.size());
  ::close(writer);
  ASSERT_TRUE(waiting) << "huf never made its output in out";
  ASSERT_TRUE(fed);
  ASSERT_EQ(huf.Wait(10s), 0) << ReadPath(root_ / "stderr");
  EXPECT_TRUE(Read("named/notes.txt") == text);
  EXPECT_TRUE(fs::is_empty(work_ / "elsewhere"));
}

// An ordinary user, on a system where the unnamed file could never be
// named (/proc hidden), whose output folder loses its write permission
// while huf waits for the rest of its input: then the input comes, and the
// finished file cannot take its name, or a signal comes. Either way the
// temporary file cannot be removed, and the message says so and which it
// is.
TEST_F(HufHostileTest, NamesThePartialFileAFolderNoLongerLetsGo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hide /proc and run huf as nobody";
  if (kSanitized) GTEST_SKIP() << "the sanitizers' runtime in huf needs /proc";
  const std::string text = SkewedText(20'000);
  Write("notes.txt", text);
  ASSERT_EQ(Huf({"notes.txt"}).status, 0);
  const std::string archive = Read("notes.txt.HUF");
  // nobody reaches a copy of huf and owns the output folder.
  fs::permissions(root_, fs::perms(0755));
  const fs::path huf_copy = root_ / "huf";
  fs::copy_file(HUF_PATH, huf_copy);
  fs::permissions(huf_copy, fs::perms(0755));
  const fs::path feed = root_ / "feed";
  ASSERT_EQ(::mkfifo(feed.c_str(), 0644), 0);
  for (const bool signalled : {false, true}) {
    SCOPED_TRACE(signalled ? "a signal" : "the rest of the archive");
    fs::remove_all(work_ / "out");
    fs::create_directory(work_ / "out");
    ASSERT_EQ(::chown((work_ / "out").c_str(), 65534, 65534), 0);
    Child huf({"/usr/bin/unshare", "-m", "/bin/sh", "-c",
               "mount -t tmpfs none /proc && exec setpriv --reuid=65534 --regid=65534 "
               "--clear-groups \"$0\" -d -o out/notes.txt < \"$1\"",
               huf_copy, feed},
              work_, ::open("/dev/null", O_WRONLY), root_ / "stderr");
    // Read and write, so that the open waits for no reader: where unshare is
    // refused (a chroot), huf never opens the FIFO and the test skips below.
    const int writer = ::open(feed.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    std::string partial;
    const bool waiting = huf.Until([&] {
      for (const auto& entry : fs::directory_iterator(work_ / "out"))
        partial = entry.path().filename();
      return !partial.empty();
    });
    fs::permissions(work_ / "out", fs::perms(0555));
    // unshare, sh and setpriv each exec the next: the child is huf.
    bool fed = true;
    if (signalled) {
      ::kill(huf.pid(), SIGTERM);
    } else {
      fed = ::write(writer, archive.data(), archive.size()) == ssize_t(archive.size());
      ::close(writer);
    }
    const std::optional<int> status = huf.Wait(10s);
    if (signalled) ::close(writer);
    const std::string err = ReadPath(root_ / "stderr");
    if (err.starts_with("unshare") || err.starts_with("mount") || err.starts_with("setpriv"))
      GTEST_SKIP() << "no mount namespace or setpriv here: " << err;
    ASSERT_TRUE(waiting) << "huf never made its temporary file in out: " << err;
    ASSERT_TRUE(fed);
    const std::string left = "out/" + partial;
    if (signalled) {
      EXPECT_EQ(status, 128 + SIGTERM);
      EXPECT_EQ(err, "huf: the output's folder no longer lets huf remove its unfinished file " +
                         partial + "; remove it once the folder may be written\n");
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(err,
                "huf: out/notes.txt: cannot give the finished file its name: Permission denied\n"
                "huf: out/notes.txt: left its unfinished copy " +
                    left +
                    ", which the folder no longer lets huf remove; remove it once the folder "
                    "may be written: rm -- '" +
                    left + "'\n");
    }
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(work_ / "out"), {}),
              std::vector<fs::path>{work_ / left});
    fs::permissions(work_ / "out", fs::perms(0755));
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressLimitsWork = false;
#elif defined(__has_feature)
constexpr bool kAddressLimitsWork =
    !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer);
#else
constexpr bool kAddressLimitsWork = true;
#endif

// The lowest value in (`below`, `at`] for which `holds` is true, to within
// 4, given that it holds at `at` and from there on.
template <typename Holds>
int LowestWhere(int below, int at, Holds holds) {
  while (at - below > 4) {
    const int middle = below + (at - below) / 2;
    (holds(middle) ? at : below) = middle;
  }
  return at;
}

// Every limit between the lowest under which huf loads at all and the
// lowest under which it runs through either fails with "out of memory" and
// leaves nothing, or succeeds: none aborts. The test finds both edges
// itself, from a limit that works; just above the lower one the C++
// runtime has no memory for its exceptions, so that stretch is tried page
// by page.
TEST_F(HufHostileTest, RunsOutOfMemoryWithoutAnAbortOrALeftover) {
  if (!kAddressLimitsWork) GTEST_SKIP() << "the sanitizer's runtime reserves more than any limit";
  Write("big", VariedBytes(4 << 20));
  constexpr int kCannotLoad = 127;
  // The status of huf -T1 under `kilobytes`, checked on the way.
  const auto run_under = [&](int kilobytes) {
    SCOPED_TRACE(kilobytes);
    const Outcome outcome =
        Run({"/bin/sh", "-c", "ulimit -v " + std::to_string(kilobytes) + "; exec \"$0\" -T1 big",
             HUF_PATH});
    if (outcome.status == 0) {
      fs::remove(work_ / "big.HUF");
    } else if (outcome.status != kCannotLoad) {
      EXPECT_EQ(outcome.status, 1);
      // Named once the file's run has begun; before that (the arguments'
      // memory, or none for the exception itself) without a name.
      EXPECT_TRUE(outcome.err == "huf: big: out of memory\n" ||
                  outcome.err == "huf: out of memory\n")
          << outcome.err;
      EXPECT_EQ(Listing(), Names{"big"});
    }
    return outcome.status;
  };
  const int roomy = 400'000;
  ASSERT_EQ(run_under(roomy), 0) << "huf needs more than " << roomy << " KB";
  const int runs_through = LowestWhere(0, roomy, [&](int kb) { return run_under(kb) == 0; });
  const int loads =
      LowestWhere(0, runs_through, [&](int kb) { return run_under(kb) != kCannotLoad; });
  SCOPED_TRACE("loads from " + std::to_string(loads) + " KB, runs through from " +
               std::to_string(runs_through) + " KB");
  int out_of_memory = 0;
  const int page_by_page = loads + 256;
  const int coarse_step = std::max(4, (runs_through - page_by_page) / 64);
  for (int kb = loads; kb < runs_through && !HasFailure();
       kb += kb < page_by_page ? 4 : coarse_step) {
    out_of_memory += run_under(kb) == 1;
  }
  EXPECT_GT(out_of_memory, 0) << "no limit between loading and running through";
}

}  // namespace
}  // namespace vorsel::cli::huf_test
