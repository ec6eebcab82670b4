// Source and target files: errors name the file, failed or cancelled runs
// leave nothing behind, an existing target survives them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <unistd.h>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "codec/codec.h"
#include "codec/codec_error.h"
#include "codec/source_file.h"
#include "codec/target_file.h"
#include "scratch_folder.h"
#include "test_support.h"
#include "without_overrides.h"

namespace vorsel::codec {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& content) {
    const fs::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  const test_support::ScratchFolder scratch_{"vorsel-files-"};
  const fs::path folder_ = scratch_.path();
};

// A Unix-domain socket bound at `path`, as a server leaves one.
bool MakeSocket(const std::string& path) {
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  const bool bound =
      ::bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(descriptor);
  return bound;
}

template <typename Action>
CodecError ErrorOf(Action action) {
  try {
    action();
  } catch (const CodecError& error) {
    return error;
  }
  ADD_FAILURE() << "no error";
  return CodecError(Reason::kCancelled);
}

TEST_F(FilesTest, CommittedTargetReplacesTheFileAndKeepsItsMode) {
  const std::string source = Write("a.txt", "abracadabra");
  const std::string target = Write("a.txt.HUF", "old");
  ::chmod(target.c_str(), 0640);
  {
    SourceFile input(source);
    TargetFile output(target);
    Compress(input, output);
    output.Commit();
  }
  EXPECT_EQ(Read(target).size(), 81u);
  struct stat info {};
  ::stat(target.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt", "a.txt.HUF"}));
}

TEST_F(FilesTest, CancelledRunLeavesNoTemporaryFileAndTheOldTarget) {
  const std::string source = Write("a.txt", std::string(3 << 20, 'x') + "yz");
  const std::string target = Write("a.txt.HUF", "old");
  const CodecError error = ErrorOf([&] {
    SourceFile input(source);
    TargetFile output(target);
    int calls = 0;
    Compress(input, output, [&](std::uint64_t, std::uint64_t) { return ++calls < 4; });
    output.Commit();
  });
  EXPECT_EQ(error.kind(), ErrorKind::kCancelled);
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt", "a.txt.HUF"}));
}

TEST_F(FilesTest, RunsOnSeveralThreadsCancelledInEachPassLeaveNothing) {
  // 8 MiB give every pass many pieces; progress comes from the calling
  // thread only, and the cancel stops every worker before the call returns.
  std::string text(8 << 20, 'a');
  for (std::size_t i = 0; i < text.size(); i += 7) text[i] = char('a' + i % 23);
  const std::string source = Write("a.txt", text);
  {
    SourceFile input(source);
    TargetFile output(source + ".HUF");
    Compress(input, output, {}, 4);
    output.Commit();
  }
  const std::string archive = Read(source + ".HUF");
  fs::remove(source + ".HUF");
  const std::uint64_t length = text.size();
  struct Case {
    const char* pass;
    bool compress;
    std::function<bool(std::uint64_t done)> stop_at;
  };
  const Case cases[] = {
      // The workers may count every piece before the caller first reports,
      // so the counting pass is stopped at its first report, which at the
      // latest is its last (done == length).
      {"counting", true, [&](std::uint64_t done) { return done <= length; }},
      {"encoding", true, [&](std::uint64_t done) { return done > length + 1; }},
      {"decoding", false, [&](std::uint64_t done) { return done > archive.size() / 4; }},
  };
  const std::string restored = Write("b", "old");
  const std::string packed = Write("b.HUF", archive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pass);
    const std::thread::id caller = std::this_thread::get_id();
    bool stopped = false;
    const Progress progress = [&](std::uint64_t done, std::uint64_t) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      stopped = stopped || c.stop_at(done);
      return !stopped;
    };
    const CodecError error = ErrorOf([&] {
      SourceFile input(c.compress ? source : packed);
      TargetFile output(c.compress ? source + ".HUF" : restored);
      if (c.compress) {
        Compress(input, output, progress, 4);
      } else {
        Decompress(input, output, progress, 4);
      }
      output.Commit();
    });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(error.kind(), ErrorKind::kCancelled);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt", "b", "b.HUF"}));
    EXPECT_EQ(Read(restored), "old");
  }
}

TEST_F(FilesTest, TargetsThatCannotBeCreated) {
  const std::string read_only = Write("locked.HUF", "keep");
  ::chmod(read_only.c_str(), 0444);
  fs::create_directory(folder_ / "folder.HUF");
  const std::string fifo = (folder_ / "fifo.HUF").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string socket = (folder_ / "socket.HUF").string();
  ASSERT_TRUE(MakeSocket(socket));
  // The null device's numbers; only root may make one, and only some
  // containers let it.
  const std::string device = (folder_ / "null.HUF").string();
  const bool have_device = ::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
  struct Case {
    std::string path;
    Reason reason;
    int system_error;
  };
  std::vector<Case> cases = {
      {read_only, Reason::kSystemError, EACCES},
      {(folder_ / "folder.HUF").string(), Reason::kSystemError, EISDIR},
      {(folder_ / "missing" / "x.HUF").string(), Reason::kSystemError, ENOENT},
      {fifo, Reason::kNotReplaceable, 0},
      {socket, Reason::kNotReplaceable, 0},
  };
  if (have_device) cases.push_back({device, Reason::kNotReplaceable, 0});
  const auto before = Entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const CodecError error = ErrorOf([&] { TargetFile output(c.path); });
    EXPECT_EQ(error.kind(), ErrorKind::kIo);
    EXPECT_EQ(error.operation(), Operation::kCreate);
    EXPECT_EQ(error.reason(), c.reason);
    EXPECT_EQ(error.path(), c.path);
    EXPECT_EQ(error.system_error(), c.system_error);
  }
  EXPECT_EQ(Read(read_only), "keep");
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
  EXPECT_EQ(fs::symlink_status(socket).type(), fs::file_type::socket);
  if (have_device) {
    EXPECT_EQ(fs::symlink_status(device).type(), fs::file_type::character);
  }
}

TEST_F(FilesTest, FolderThatDoesNotTakeNewFiles) {
  // Root writes into any folder unless it gives up its overrides.
  const test_support::WithoutOverrides as_owner;
  if (::geteuid() == 0 && !as_owner.dropped())
    GTEST_SKIP() << "root could not drop CAP_DAC_OVERRIDE";
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  const CodecError error = ErrorOf([&] { TargetFile output((folder_ / "x.HUF").string()); });
  EXPECT_EQ(error.system_error(), EACCES);
}

TEST_F(FilesTest, SourcesThatCannotBeOpened) {
  for (const std::string& path :
       {(folder_ / "absent").string(), folder_.string(), std::string("/dev/zero")}) {
    const CodecError error = ErrorOf([&] { SourceFile input(path); });
    EXPECT_EQ(error.kind(), ErrorKind::kIo);
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
  }
}

TEST_F(FilesTest, WriteFailureNamesTheTarget) {
  const std::string source = Write("a.txt", "abracadabra");
  SourceFile input(source);
  DescriptorSink full(::open("/dev/full", O_WRONLY), "/dev/full");
  const CodecError error = ErrorOf([&] { Compress(input, full); });
  EXPECT_EQ(error.system_error(), ENOSPC);
  EXPECT_EQ(error.path(), "/dev/full");
}

TEST_F(FilesTest, WriteFailureMidRunLeavesNoTemporaryFileAndTheOldTarget) {
  std::string varied(6 << 20, '\0');
  fixtures::Random random(5);
  for (char& c : varied) c = static_cast<char>(random.Next());
  const std::string source = Write("big.bin", varied);
  const std::string target = Write("big.bin.HUF", "old");
  // A file size limit makes the third megabyte's write fail with EFBIG, in a
  // child process so that the limit stays there.
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {2 << 20, 2 << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      SourceFile input(source);
      TargetFile output(target);
      Compress(input, output);
      output.Commit();
    } catch (const CodecError& error) {
      ::_exit(error.system_error() == EFBIG && error.path() == target ? 0 : 2);
    }
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"big.bin", "big.bin.HUF"}));
}

// Reads one text on the first pass and another on the second; each pass
// starts with a move to the start.
class ChangingSource : public ByteSource {
 public:
  ChangingSource(std::string first, std::string second)
      : texts_{std::move(first), std::move(second)} {}
  void Seek(std::uint64_t) override {
    ++passes_;
    offset_ = 0;
  }
  std::size_t Read(std::span<std::uint8_t> buffer) override {
    const std::size_t count = ReadAt(offset_, buffer);
    offset_ += count;
    at_end_ = count < buffer.size();
    return count;
  }
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> buffer) override {
    const std::string& text = texts_[passes_ < 2 ? 0 : 1];
    const std::size_t from = std::min<std::size_t>(text.size(), offset);
    const std::size_t count = std::min(buffer.size(), text.size() - from);
    std::copy_n(text.begin() + from, count, buffer.begin());
    return count;
  }
  bool AtEnd() const override { return at_end_; }
  std::uint64_t Length() const override { return texts_[0].size(); }
  const std::string& name() const override { return name_; }

 private:
  std::string texts_[2];
  std::string name_ = "changing.txt";
  std::size_t offset_ = 0;
  int passes_ = 0;
  bool at_end_ = false;
};

TEST_F(FilesTest, SourceThatChangesBetweenThePassesIsRefused) {
  // Two megabytes take the encoder's path for long sources.
  std::string long_text(2 << 20, 'a');
  for (std::size_t i = 0; i < long_text.size(); i += 3) long_text[i] = 'b';
  std::string long_changed = long_text;
  long_changed[long_changed.size() / 2] = 'z';
  const std::pair<std::string, std::string> cases[] = {
      {"abracadabra", "abracadabrz"},   // a byte that has no code
      {"abracadabra", "abracadab"},     // shrunk
      {"abracadabra", "abracadabraa"},  // grown
      {long_text, long_changed},
  };
  for (const auto& [first, second] : cases) {
    ChangingSource input(first, second);
    MemorySink output;
    const CodecError error = ErrorOf([&] { Compress(input, output); });
    EXPECT_EQ(error.kind(), ErrorKind::kSourceChanged) << second.substr(0, 20);
    EXPECT_EQ(error.path(), "changing.txt");
  }
}

TEST_F(FilesTest, ArchiveCutShortWhileRestoringIsRefused) {
  const auto archive = fixtures::CompressBytes(fixtures::Bytes("abracadabra"));
  // The archive's file was longer when the run started than it is now.
  fixtures::MisreportedSource input({archive.data(), archive.size() - 1}, archive.size(),
                                    "cut.HUF");
  MemorySink output;
  const CodecError error = ErrorOf([&] { Decompress(input, output); });
  EXPECT_EQ(error.kind(), ErrorKind::kSourceChanged);
  EXPECT_EQ(error.path(), "cut.HUF");
}

// Appends whatever it is given to a file: a run's output sent into its own
// input, as `huf -dc a.HUF >> a.HUF` does.
class AppendingSink final : public ByteSink {
 public:
  explicit AppendingSink(const std::string& path)
      : descriptor_(::open(path.c_str(), O_WRONLY | O_APPEND)), name_(path) {}
  ~AppendingSink() override { ::close(descriptor_); }
  void Write(std::span<const std::uint8_t> bytes) override {
    ASSERT_EQ(::write(descriptor_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  const std::string& name() const override { return name_; }

 private:
  int descriptor_;
  std::string name_;
};

TEST_F(FilesTest, ReadsStopAtTheLengthTakenAtTheStart) {
  // Large enough that output is written while input is still being read.
  std::string text(12 << 20, ' ');
  fixtures::Random random(11);
  for (char& c : text) c = static_cast<char>('a' + random.Below(3) * random.Below(9));
  const std::string archive_bytes([&] {
    const auto archive = fixtures::CompressBytes(fixtures::Bytes(text));
    return std::string(archive.begin(), archive.end());
  }());
  // Read in order or in pieces, on one thread or several, the run fails
  // with one reason at the length the file had at the start.
  struct Case {
    const char* name;
    std::string contents;
    std::function<void(ByteSource&, ByteSink&)> run;
  };
  const Case cases[] = {
      {"compressing, one thread", text,
       [](ByteSource& in, ByteSink& out) { Compress(in, out, {}, 1); }},
      {"compressing, four threads", text,
       [](ByteSource& in, ByteSink& out) { Compress(in, out, {}, 4); }},
      {"restoring, one thread", archive_bytes,
       [](ByteSource& in, ByteSink& out) { Decompress(in, out, {}, 1); }},
      {"restoring, four threads", archive_bytes,
       [](ByteSource& in, ByteSink& out) { Decompress(in, out, {}, 4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("own-input", c.contents);
    const CodecError error = ErrorOf([&] {
      SourceFile input(path);
      AppendingSink output(path);
      c.run(input, output);
    });
    EXPECT_EQ(error.kind(), ErrorKind::kSourceChanged);
    EXPECT_EQ(error.reason(), Reason::kGrewWhileRead);
    EXPECT_EQ(error.first(), static_cast<std::int64_t>(c.contents.size()));
    // The run read none of its own output, so it wrote at most one run's
    // worth of it (a restored file is the text).
    EXPECT_LE(fs::file_size(path), c.contents.size() + text.size());
  }
}

TEST_F(FilesTest, FileThatHoldsMoreThanItsSizeSaysIsRefusedNotCut) {
  // The files of /proc say their size is 0 and hold bytes all the same.
  const std::string path = "/proc/self/status";
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    const CodecError error = ErrorOf([&] {
      SourceFile input(path);
      MemorySink output;
      Compress(input, output, {}, threads);
    });
    EXPECT_EQ(error.reason(), Reason::kGrewWhileRead);
    EXPECT_EQ(error.path(), path);
    EXPECT_EQ(error.first(), 0);
  }
}

TEST_F(FilesTest, ArchiveRestoresFromAPipeReadOnce) {
  std::string text(1 << 20, ' ');
  fixtures::Random random(13);
  for (char& c : text) c = static_cast<char>('a' + random.Below(5) * random.Below(5));
  const auto archive = fixtures::CompressBytes(fixtures::Bytes(text));
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // A pipe that holds the whole archive, read in several blocks.
  if (::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20) < static_cast<int>(archive.size())) {
    ::close(ends[0]);
    ::close(ends[1]);
    GTEST_SKIP() << "no pipe of 1 MiB here";
  }
  ASSERT_EQ(::write(ends[1], archive.data(), archive.size()), static_cast<ssize_t>(archive.size()));
  ::close(ends[1]);
  StreamSource input(ends[0], "pipe");
  MemorySink output;
  Decompress(input, output, {}, 4);
  EXPECT_TRUE(output.bytes() == fixtures::Bytes(text));
  EXPECT_EQ(input.Length(), archive.size());
  // Back to the start is a second pass, which a stream cannot give.
  const CodecError error = ErrorOf([&] { input.Seek(0); });
  EXPECT_EQ(error.operation(), Operation::kSeek);
  EXPECT_EQ(error.system_error(), ESPIPE);
  ::close(ends[0]);
}

TEST_F(FilesTest, TargetThatExistsIsRefusedUnlessItMayBeReplaced) {
  const std::string target = Write("a.HUF", "old");
  const CodecError error = ErrorOf([&] { TargetFile output(target, Replace::kRefused); });
  EXPECT_EQ(error.reason(), Reason::kAlreadyExists);
  EXPECT_EQ(error.path(), target);
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.HUF"}));
}

// Where the temporary file of a run lives: unnamed (O_TMPFILE), or under a
// name of its own where unnamed files cannot be given a name at the commit.
enum class Temporary { kUnnamed, kNamed };

std::string TemporaryName(const testing::TestParamInfo<Temporary>& info) {
  return info.param == Temporary::kUnnamed ? "Unnamed" : "Named";
}

class TemporaryFileTest : public FilesTest, public testing::WithParamInterface<Temporary> {
 protected:
  // Runs `body` with the temporary file of the parameter's kind. Named files
  // are taken when /proc is hidden, which a child process in a mount
  // namespace of its own can do (as root); failures there are reported by
  // the child and seen here in its exit status.
  void WithTemporary(const std::function<void()>& body) {
    if (GetParam() == Temporary::kUnnamed) {
      body();
      return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
      if (::unshare(CLONE_NEWNS) != 0 ||
          ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
        ::_exit(kCannotHideProc);
      body();
      ::_exit(HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotHideProc)
      GTEST_SKIP() << "no mount namespace here: named temporary files are not tried";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child process reported the failure";
  }

  static constexpr int kCannotHideProc = 77;
};

INSTANTIATE_TEST_SUITE_P(Kinds, TemporaryFileTest,
                         testing::Values(Temporary::kUnnamed, Temporary::kNamed), TemporaryName);

TEST_P(TemporaryFileTest, CommitDoesNotReplaceANameTakenDuringTheRun) {
  const std::string source = Write("a.txt", "abracadabra");
  const std::string target = (folder_ / "a.txt.HUF").string();
  WithTemporary([&] {
    {
      SourceFile input(source);
      TargetFile output(target, Replace::kRefused);
      Compress(input, output);
      Write("a.txt.HUF", "theirs");
      const CodecError error = ErrorOf([&] { output.Commit(); });
      EXPECT_EQ(error.reason(), Reason::kAlreadyExists);
      EXPECT_EQ(error.path(), target);
    }
    EXPECT_EQ(Read(target), "theirs");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt", "a.txt.HUF"}));
  });
}

TEST_P(TemporaryFileTest, NamesOfAnyLengthTheFolderTakes) {
  // 255 bytes is the longest name of most file systems.
  const std::string longest = std::string(251, 'n') + ".HUF";
  const std::string source = Write("a.txt", "abracadabra");
  WithTemporary([&] {
    for (const Replace replace : {Replace::kRefused, Replace::kAllowed}) {
      SCOPED_TRACE(replace == Replace::kRefused ? "new" : "replacing");
      SourceFile input(source);
      TargetFile output((folder_ / longest).string(), replace);
      Compress(input, output);
      output.Commit();
      EXPECT_EQ(Read((folder_ / longest).string()).size(), 81u);
      EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt", longest}));
    }
  });
}

TEST_P(TemporaryFileTest, RunInProgressShowsNoNameOrARecognisableOne) {
  const std::string source = Write("big.txt", std::string(3 << 20, 'x') + "yz");
  WithTemporary([&] {
    SourceFile input(source);
    TargetFile output((folder_ / "big.txt.HUF").string());
    std::vector<std::string> during;
    Compress(input, output, [&](std::uint64_t done, std::uint64_t total) {
      if (done == total) during = Entries();
      return true;
    });
    if (GetParam() == Temporary::kUnnamed) {
      // A killed run cannot leave what has no name.
      EXPECT_EQ(during, (std::vector<std::string>{"big.txt"}));
    } else {
      ASSERT_EQ(during.size(), 2u);
      EXPECT_EQ(during[0].substr(0, platform::kTemporaryPrefix.size()), platform::kTemporaryPrefix);
      EXPECT_EQ(during[0].size(), platform::kTemporaryPrefix.size() + 12);
    }
    output.Commit();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"big.txt", "big.txt.HUF"}));
  });
}

// The permission bits of the files in `folder` that this process holds open
// and that have no name (unnamed temporary files), and of the named
// temporary files there: every form a run's output has before its commit.
// Only `folder`'s: the process may have inherited an open file whose name
// is gone from whoever started it.
std::vector<mode_t> TemporaryModes(const fs::path& folder) {
  std::vector<mode_t> modes;
  std::error_code error;
  const std::string inside = fs::canonical(folder).string() + "/";
  for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
    struct stat info {};
    if (fs::read_symlink(entry.path(), error).string().starts_with(inside) &&
        ::stat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 0)
      modes.push_back(info.st_mode & 07777);
  }
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.path().filename().string().starts_with(platform::kTemporaryPrefix)) continue;
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) == 0) modes.push_back(info.st_mode & 07777);
  }
  return modes;
}

// A private source's archive is private from its first byte on: the output
// never has a moment, named or not, when another user may open it, even
// under a umask that hides nothing; at the commit it takes the source's
// times.
TEST_P(TemporaryFileTest, StampedOutputIsNeverOpenToOthers) {
  const std::string source = Write("secret.txt", std::string(3 << 20, 's') + "ecret");
  ASSERT_EQ(::chmod(source.c_str(), 0600), 0);
  const timespec times[2] = {{1000000000, 123456789}, {1200000000, 987654321}};
  ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
  const std::string target = (folder_ / "secret.txt.HUF").string();
  WithTemporary([&] {
    const mode_t old_mask = ::umask(0);
    {
      SourceFile input(source);
      TargetFile output(target, Replace::kRefused, input.stamp());
      std::vector<mode_t> during;
      Compress(input, output, [&](std::uint64_t done, std::uint64_t total) {
        if (done == total) during = TemporaryModes(folder_);
        return true;
      });
      EXPECT_EQ(during, std::vector<mode_t>{0600});
      output.Commit();
    }
    ::umask(old_mask);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_atim.tv_sec, times[0].tv_sec);
    EXPECT_EQ(info.st_atim.tv_nsec, times[0].tv_nsec);
    EXPECT_EQ(info.st_mtim.tv_sec, times[1].tv_sec);
    EXPECT_EQ(info.st_mtim.tv_nsec, times[1].tv_nsec);
  });
}

// Which bits a stamp gives: the source's less setuid, setgid and sticky;
// and only the owner's when the source's owner cannot be given (an
// ordinary user's output from another user's file).
TEST_F(FilesTest, StampGivesTheSourcesBitsNeverWiderOnes) {
  const bool root = ::geteuid() == 0;
  platform::FileStamp mine;
  mine.permissions = 0640;
  mine.owner = ::geteuid();
  mine.group = ::getegid();
  platform::FileStamp setids = mine;
  setids.permissions = 07755;
  // Root gives any owner; anyone else cannot give another's.
  platform::FileStamp others;
  others.permissions = 0644;
  others.owner = others.group = 65534;
  const struct {
    const char* name;
    platform::FileStamp stamp;
    mode_t expected_mode;
    uid_t expected_owner;
  } cases[] = {
      {"own.HUF", mine, 0640, ::geteuid()},
      {"setids.HUF", setids, 0755, ::geteuid()},
      {"others.HUF", others, root ? mode_t{0644} : mode_t{0600}, root ? 65534 : ::geteuid()},
  };
  for (const auto& one : cases) {
    SCOPED_TRACE(one.name);
    const std::string target = (folder_ / one.name).string();
    TargetFile output(target, Replace::kRefused, one.stamp);
    output.Write(fixtures::Bytes("bytes"));
    output.Commit();
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, one.expected_mode);
    EXPECT_EQ(info.st_uid, one.expected_owner);
  }
}

TEST_F(FilesTest, ReplacedFileKeepsItsOwnerGroupAndModeLessSetIds) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const std::string target = Write("a.HUF", "old");
  ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(target.c_str(), 06754), 0);
  {
    TargetFile output(target);
    output.Write(fixtures::Bytes("new"));
    output.Commit();
  }
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 0754u);
}

// The mode of an output that replaces nothing, or a symbolic link: what a
// plain create gives, under the umask of the moment.
TEST_F(FilesTest, NewOutputsAndReplacedLinksTakeTheUmask) {
  const std::string destination = Write("destination", "keep");
  ASSERT_EQ(::chmod(destination.c_str(), 0600), 0);
  const std::string link = (folder_ / "link.HUF").string();
  fs::create_symlink(destination, link);
  const mode_t old_mask = ::umask(027);
  for (const std::string& target : {(folder_ / "new.HUF").string(), link}) {
    SCOPED_TRACE(target);
    TargetFile output(target);
    output.Write(fixtures::Bytes("new"));
    output.Commit();
    struct stat info {};
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0640u);
  }
  ::umask(old_mask);
  EXPECT_EQ(Read(destination), "keep");
  EXPECT_EQ(fs::status(destination).permissions(), fs::perms(0600));
}

}  // namespace
}  // namespace vorsel::codec
