// Source and target files on every system: sizes and offsets past 4 GiB,
// bytes that a text-mode file would change, names beyond ASCII, and a
// target that replaces an existing file.
#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "codec/codec.h"
#include "codec/codec_error.h"
#include "codec/source_file.h"
#include "codec/target_file.h"
#include "scratch_folder.h"

namespace vorsel::codec {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kFourGiB = std::uint64_t{1} << 32;

// Names are UTF-8 in the codec's std::string interface.
std::string Utf8Of(const fs::path& path) {
  const std::u8string utf8 = path.u8string();
  return {utf8.begin(), utf8.end()};
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FilePortabilityTest : public ::testing::Test {
 protected:
  const test_support::ScratchFolder scratch_{"vorsel-portability-"};
  const fs::path folder_ = scratch_.path();
};

// A file of `size` bytes that takes no disk space where the file system
// keeps holes (NTFS only when the file is marked sparse first).
void CreateSparse(const fs::path& path, std::uint64_t size) {
#ifdef _WIN32
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD returned = 0;
  ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  ::CloseHandle(file);
#else
  std::ofstream(path, std::ios::binary).close();
#endif
  fs::resize_file(path, size);
}

TEST_F(FilePortabilityTest, SourceBeyondFourGiB) {
  if (fs::space(folder_).available < kFourGiB + (kFourGiB >> 2))
    GTEST_SKIP() << "less than 5 GiB free, in case holes take space here";
  const fs::path path = folder_ / "large.bin";
  const std::uint64_t tail = kFourGiB + 3;
  CreateSparse(path, tail + 5);
  {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(tail));
    file.write("tail!", 5);
    ASSERT_TRUE(file.good());
  }
  SourceFile source(Utf8Of(path));
  EXPECT_EQ(source.Length(), tail + 5);
  source.Seek(tail);
  std::uint8_t bytes[8] = {};
  EXPECT_EQ(source.Read(bytes), 5u);
  EXPECT_EQ(std::string(bytes, bytes + 5), "tail!");
  EXPECT_TRUE(source.AtEnd());
  source.Seek(kFourGiB - 1);
  EXPECT_EQ(source.Read(std::span(bytes, 1)), 1u);
  EXPECT_EQ(bytes[0], 0);
  // The positional reads of the threaded passes, past 4 GiB too.
  std::uint8_t at[8] = {};
  EXPECT_EQ(source.ReadAt(tail + 1, at), 4u);
  EXPECT_EQ(std::string(at, at + 4), "ail!");
}

TEST_F(FilePortabilityTest, FilesKeepEveryByteUnderAnyName) {
  std::string contents = "a\r\nb\nc\r\x1a\x1a\x1a" + std::string(70'000, '\x1a');
  for (int value = 0; value < 256; ++value) contents += static_cast<char>(value);
  contents += std::string(50'000, '\n') + "\r\n\x1a";
  const std::string names[] = {"plain.txt", "Отчёт за май.txt", "  spaced  name "};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const fs::path source_path = folder_ / fs::path(std::u8string(name.begin(), name.end()));
    std::ofstream(source_path, std::ios::binary) << contents;
    const std::string source_name = Utf8Of(source_path);
    const std::string archive_name = source_name + ".HUF";
    const std::string restored_name = source_name + ".back";
    // Both targets exist already: the commit replaces them.
    std::ofstream(fs::path(std::u8string(archive_name.begin(), archive_name.end()))) << "old";
    std::ofstream(fs::path(std::u8string(restored_name.begin(), restored_name.end()))) << "old";
    {
      SourceFile input(source_name);
      TargetFile output(archive_name);
      Compress(input, output);
      output.Commit();
    }
    {
      SourceFile input(archive_name);
      TargetFile output(restored_name);
      Decompress(input, output);
      output.Commit();
    }
    const fs::path restored(std::u8string(restored_name.begin(), restored_name.end()));
    EXPECT_EQ(ReadAll(restored), contents);
  }
  // Three sources, their archives and restored files: no temporary file left.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 9);
}

// The commit under a name that changed after the target was prepared: a
// name taken meanwhile is never replaced without leave, and with leave the
// output takes the name whether a file is there or not.
TEST_F(FilePortabilityTest, CommitKeepsTheReplaceRuleWhenTheNameChangesMeanwhile) {
  struct Case {
    const char* label;
    Replace replace;
    bool there_before;
    bool there_at_commit;
    bool committed;
  };
  const Case cases[] = {
      {"taken meanwhile, no leave", Replace::kRefused, false, true, false},
      {"taken meanwhile, leave", Replace::kAllowed, false, true, true},
      {"freed meanwhile, leave", Replace::kAllowed, true, false, true},
      {"there all along, leave", Replace::kAllowed, true, true, true},
  };
  const fs::path target = folder_ / "out.HUF";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove(target);
    if (c.there_before) std::ofstream(target, std::ios::binary) << "before";
    bool refused = false;
    try {
      TargetFile output(Utf8Of(target), c.replace);
      output.Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("new"), 3));
      fs::remove(target);
      if (c.there_at_commit) std::ofstream(target, std::ios::binary) << "someone else's";
      output.Commit();
    } catch (const CodecError& error) {
      EXPECT_EQ(error.reason(), Reason::kAlreadyExists);
      refused = true;
    }
    EXPECT_EQ(refused, !c.committed);
    EXPECT_EQ(ReadAll(target), c.committed ? "new" : "someone else's");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1)
        << "no temporary file left";
  }
}

}  // namespace
}  // namespace vorsel::codec
