// What Windows treats differently from POSIX, checked on both: bytes that a
// text-mode stream would change, names beyond ASCII, replacing a file that
// exists, telling two files apart, and read-only files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "huf_process_fixture.h"

namespace vorsel::cli::huf_test {
namespace {

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// 0x1A ends a text-mode read on Windows, and "\n" would come back as "\r\n".
std::string TextModeTraps() {
  // The space before "end" also closes the hex escape: in "\x1aend" the "e" would be read as
  // another hex digit.
  std::string bytes = "line\r\nline\nline\r\r\n\x1a\x1a end\x1a";
  bytes += std::string(5'000, '\x1a') + std::string(3'000, '\n') + std::string(1'000, '\r');
  // Appended as a char, because += with the literal "\0" would stop at the terminator and add
  // nothing.
  bytes += '\0';
  return bytes + SkewedText(20'000) + "\r\n\x1a";
}

TEST_F(HufProcessTest, TextModeBytesSurviveFilesAndStandardStreams) {
  const std::string contents = TextModeTraps();
  Write("traps.bin", contents);
  ASSERT_EQ(Huf({"traps.bin"}).status, 0);
  const std::string archive = Read("traps.bin.HUF");

  // Equality with the archive made from the named file also means that the archive cannot depend
  // on the source's name.
  const Outcome piped = Huf({"-c"}, "traps.bin");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, archive) << "standard input and output in binary mode";

  const Outcome restored = Huf({"-dc"}, "traps.bin.HUF");
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(restored.out, contents);

  // With the source gone, the read below can only see what -d wrote.
  fs::remove(work_ / "traps.bin");
  ASSERT_EQ(Huf({"-d", "traps.bin.HUF"}).status, 0);
  EXPECT_EQ(Read("traps.bin"), contents);
}

TEST_F(HufProcessTest, NamesWithCyrillicLettersAndSpaces) {
  // Doubled and leading spaces would be lost if an argument were split or trimmed on its way to
  // huf.
  const std::string names[] = {"Отчёт за май.txt", "two  spaces", " лидирующий пробел", "ёЁ.bmp"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Clear();
    // The name at the end makes the contents differ from one round to the next.
    const std::string contents = SkewedText(3'000) + name;
    Write(name, contents);
    const Outcome packed = Huf({"-v", name});
    EXPECT_EQ(packed.status, 0) << packed.err;
    EXPECT_THAT(packed.err, HasSubstr(name));
    // Moved rather than removed: this frees the name for -d and keeps the source for the -o run
    // below.
    fs::rename(work_ / PathOf(name), work_ / "original");
    const Outcome restored = Huf({"-d", name + ".HUF"});
    EXPECT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(Read(name), contents);
    // Unordered, since the place of "original" in the sorted listing varies: it comes before "two
    // spaces" but after the name with a leading space.
    EXPECT_THAT(Listing(), UnorderedElementsAre(name, name + ".HUF", "original"));

    const Outcome named = Huf({"-o", "архив " + name, "original"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(Read("архив " + name), Read(name + ".HUF"));
  }
  const Outcome missing = Huf({"нет такого.txt"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_THAT(missing.err, HasSubstr("huf: нет такого.txt: cannot open"));
}

TEST_F(HufProcessTest, ForceReplacesExistingOutputs) {
  Write("a", "abracadabra");
  Write("a.HUF", "old archive");
  // The expected archive goes to standard output, so the old a.HUF is still in place when -f runs.
  ASSERT_EQ(Huf({"-c"}, "a").status, 0);
  const std::string archive = Huf({"-c"}, "a").out;
  const Outcome packed = Huf({"-f", "a"});
  EXPECT_EQ(packed.status, 0) << packed.err;
  EXPECT_EQ(Read("a.HUF"), archive);

  Write("a", "old restored file");
  const Outcome restored = Huf({"-df", "a.HUF"});
  EXPECT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(Read("a"), "abracadabra");
  EXPECT_EQ(Listing(), (Names{"a", "a.HUF"})) << "no temporary file left";
}

TEST_F(HufProcessTest, InputIsKnownByTheFileNotTheName) {
  Write("a", "first");
  ASSERT_EQ(Huf({"a"}).status, 0);
  const std::string archive = Read("a.HUF");
  // The folder must exist, or POSIX could not resolve "sub/../a" to the input.
  fs::create_directory(work_ / "sub");
  const Outcome refused = Huf({"-f", "-o", "sub/../a", "a"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, HasSubstr("huf: sub/../a: is the input file itself; not replaced"));
  EXPECT_EQ(Read("a"), "first");

  // Two different files are never taken for one, whatever their sizes.
  Write("b", "first");
  // Here b holds the same five bytes as a, so a comparison by contents would take them for one
  // file.
  const Outcome other = Huf({"-f", "-o", "b", "a"});
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_EQ(Read("b"), archive);
}

TEST_F(HufProcessTest, ReadOnlyOutputIsNotReplaced) {
  Write("a", "abracadabra");
  Write("a.HUF", "read-only archive");
  // On POSIX a rename over a file needs write permission on the folder, not on the file, so the
  // mode alone would not stop a replacement by rename.
  fs::permissions(work_ / "a.HUF",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const Outcome refused = Huf({"-f", "a"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "huf: a.HUF: cannot create: Permission denied\n");
  EXPECT_EQ(Read("a.HUF"), "read-only archive");
  EXPECT_EQ(Listing(), (Names{"a", "a.HUF"}));
  // Windows does not delete read-only files, so the write bit is restored for the cleanup; the
  // checks above are all EXPECT, so a failed one still reaches this line.
  fs::permissions(work_ / "a.HUF", fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
}  // namespace vorsel::cli::huf_test
