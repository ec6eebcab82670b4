// vorsel_huff0_file, the bench's file-to-file huff0: its round trip on the
// block sizes where a frame can go wrong, the way each block is stored, and
// a cut archive refused without an output left behind, and outputs it did
// not make (a file that was there, a pipe, a device) left in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "child_process.h"
#include "scratch_folder.h"

namespace vorsel::bench {
namespace {

namespace fs = std::filesystem;
using cli::huf_test::RunChild;

constexpr std::size_t kBlock = std::size_t{128} << 10;
constexpr std::size_t kHeader = 8;

// Words of a small vocabulary in a fixed random order: a text huff0 shrinks.
std::string Text(std::size_t size) {
  static const char* const kWords[] = {"the ",   "archive ", "of ",  "a ",   "block ", "restores ",
                                       "every ", "byte\n",   "and ", "its ", "table "};
  std::mt19937 random(19);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  std::string text;
  while (text.size() < size) text += kWords[pick(random)];
  text.resize(size);
  return text;
}

std::string Random(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

class Huff0FileTest : public ::testing::Test {
 protected:
  // Runs vorsel_huff0_file with `mode` on two names in the folder; returns
  // its exit status.
  int Run(const std::string& mode, const std::string& in, const std::string& out) {
    return RunChild({HUFF0_FILE_PATH, mode, in, out}, folder_.path(),
                    {"/dev/null", "/dev/null", "stderr"});
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_.path() / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    std::ifstream file(folder_.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  bool Exists(const std::string& name) { return fs::exists(folder_.path() / name); }

  // Compresses and restores `bytes`, checks the restored bytes and returns
  // the archive.
  std::string RoundTrip(const std::string& bytes) {
    Write("in", bytes);
    EXPECT_EQ(Run("-c", "in", "in.h0"), 0) << Read("stderr");
    EXPECT_EQ(Run("-d", "in.h0", "out"), 0) << Read("stderr");
    EXPECT_TRUE(Read("out") == bytes)
        << "restored " << Read("out").size() << " bytes of " << bytes.size();
    return Read("in.h0");
  }

  const test_support::ScratchFolder folder_{"huff0_file_test_"};
};

struct Case {
  const char* name;
  std::string bytes;
  // The archive's size where the frame fixes it; otherwise it must be
  // smaller than the input.
  std::optional<std::size_t> archive_size;
};

TEST_F(Huff0FileTest, RestoresEveryBlockSizeAndStoresEachBlockAsItShould) {
  const Case cases[] = {
      {"empty", "", 0},
      {"one byte", "x", kHeader + 1},
      {"one value over three blocks, a byte each", std::string(2 * kBlock + 300, 'a'),
       3 * (kHeader + 1)},
      {"random over three blocks, stored raw", Random(2 * kBlock + 300),
       2 * kBlock + 300 + 3 * kHeader},
      {"text of one whole block", Text(kBlock), std::nullopt},
      {"text of one block and a byte", Text(kBlock + 1), std::nullopt},
      {"text of many blocks", Text(8 * kBlock + 12345), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string archive = RoundTrip(c.bytes);
    if (c.archive_size)
      EXPECT_EQ(archive.size(), *c.archive_size);
    else
      EXPECT_LT(archive.size(), c.bytes.size());
  }
}

TEST_F(Huff0FileTest, CodesEachBlockOnItsOwn) {
  // The byte past a whole block is a block of its own, stored raw behind
  // the same packed first block.
  const std::string whole = RoundTrip(Text(kBlock));
  const std::string longer = RoundTrip(Text(kBlock + 1));
  ASSERT_EQ(longer.size(), whole.size() + kHeader + 1);
  EXPECT_EQ(longer.substr(0, whole.size()), whole);
}

TEST_F(Huff0FileTest, RefusesACutArchiveAndLeavesNoOutput) {
  const std::string archive = RoundTrip(Text(3 * kBlock));
  for (const std::size_t cut : {std::size_t{3}, kHeader + 100, archive.size() - 1}) {
    SCOPED_TRACE(cut);
    Write("cut.h0", archive.substr(0, cut));
    EXPECT_EQ(Run("-d", "cut.h0", "cut"), 1);
    EXPECT_NE(Read("stderr").find("cut.h0: cut inside a block"), std::string::npos)
        << Read("stderr");
    EXPECT_FALSE(Exists("cut"));
  }
}

TEST_F(Huff0FileTest, AFailedRunKeepsAnOutputThatWasThereBefore) {
  const std::string archive = RoundTrip(Text(3 * kBlock));
  Write("cut.h0", archive.substr(0, archive.size() - 1));
  Write("theirs", "a file of the user's");
  EXPECT_EQ(Run("-d", "cut.h0", "theirs"), 1);
  EXPECT_TRUE(Exists("theirs"));
}

// An output that is no file on disk has nothing to flush: the run succeeds
// and leaves it as it was. The private null device needs root to be made.
TEST_F(Huff0FileTest, WritesIntoAPipeOrADeviceAndLeavesIt) {
  Write("in", Text(1000));
  const fs::path pipe = folder_.path() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // An open reading end lets the run open the pipe; its output fits in the
  // pipe's buffer.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(Run("-c", "in", "pipe"), 0) << Read("stderr");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(pipe));

  const fs::path null = folder_.path() / "null";
  if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
    GTEST_SKIP() << "no private null device without root";
  EXPECT_EQ(Run("-c", "in", "null"), 0) << Read("stderr");
  EXPECT_TRUE(fs::is_character_file(null));
}

}  // namespace
}  // namespace vorsel::bench
