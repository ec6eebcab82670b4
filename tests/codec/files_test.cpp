// Source and target files: errors name the file, failed or cancelled runs
// leave nothing behind, an existing target survives them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>
#include <csignal>

#include <filesystem>
#include <fstream>

#include "codec/codec.h"
#include "codec/codec_error.h"
#include "codec/source_file.h"
#include "codec/target_file.h"
#include "test_support.h"

namespace vorsel::codec {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("vorsel-files-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }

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

  fs::path folder_;
};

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

TEST_F(FilesTest, TargetsThatCannotBeCreated) {
  const std::string read_only = Write("locked.HUF", "keep");
  ::chmod(read_only.c_str(), 0444);
  fs::create_directory(folder_ / "folder.HUF");
  struct Case {
    std::string path;
    int system_error;
  };
  const Case cases[] = {
      {read_only, EACCES},
      {(folder_ / "folder.HUF").string(), EISDIR},
      {(folder_ / "missing" / "x.HUF").string(), ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const CodecError error = ErrorOf([&] { TargetFile output(c.path); });
    EXPECT_EQ(error.kind(), ErrorKind::kIo);
    EXPECT_EQ(error.path(), c.path);
    EXPECT_EQ(error.system_error(), c.system_error);
  }
  EXPECT_EQ(Read(read_only), "keep");
}

TEST_F(FilesTest, FolderThatDoesNotTakeNewFiles) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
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

// An archive whose file was longer when the run started than it is now.
class CutShortSource : public ByteSource {
 public:
  CutShortSource(std::span<const std::uint8_t> bytes, std::uint64_t length_at_start)
      : bytes_(bytes, "cut.HUF"), length_(length_at_start) {}
  void Seek(std::uint64_t offset) override { bytes_.Seek(offset); }
  std::size_t Read(std::span<std::uint8_t> buffer) override { return bytes_.Read(buffer); }
  bool AtEnd() const override { return bytes_.AtEnd(); }
  std::uint64_t Length() const override { return length_; }
  const std::string& name() const override { return bytes_.name(); }

 private:
  MemorySource bytes_;
  std::uint64_t length_;
};

TEST_F(FilesTest, ArchiveCutShortWhileRestoringIsRefused) {
  const auto archive = fixtures::CompressBytes(fixtures::Bytes("abracadabra"));
  CutShortSource input({archive.data(), archive.size() - 1}, archive.size());
  MemorySink output;
  const CodecError error = ErrorOf([&] { Decompress(input, output); });
  EXPECT_EQ(error.kind(), ErrorKind::kSourceChanged);
  EXPECT_EQ(error.path(), "cut.HUF");
}

}  // namespace
}  // namespace vorsel::codec
