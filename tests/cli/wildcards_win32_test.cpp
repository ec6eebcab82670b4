// Wildcards in huf's arguments on Windows, against real folders.
#include "cli/platform/wildcards_win32.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "scratch_folder.h"

namespace vorsel::cli {
namespace {

using testing::ElementsAre;

class WildcardsTest : public testing::Test {
 protected:
  WildcardsTest() {
    for (const wchar_t* name : {L"Отчёт за май.HUF", L"b.HUF", L"a.HUF", L"notes.txt"})
      std::ofstream(folder_.path() / name) << "x";
    std::filesystem::create_directory(folder_.path() / L"папка");
    std::ofstream(folder_.path() / L"папка" / L"c.HUF") << "x";
  }
  std::wstring In(const std::wstring& name) const {
    return folder_.path().wstring() + L"\\" + name;
  }

  test_support::ScratchFolder folder_{"vorsel-wildcards-"};
};

// The names come out as a, b, Отчёт although the fixture creates them in the reverse order, and an
// expanded name keeps the folder part of its pattern.
TEST_F(WildcardsTest, APatternBecomesTheNamesItMatchesInOrder) {
  EXPECT_THAT(ExpandWildcards({L"-l", In(L"*.HUF")}),
              ElementsAre(L"-l", In(L"a.HUF"), In(L"b.HUF"), In(L"Отчёт за май.HUF")));
  EXPECT_THAT(ExpandWildcards({In(L"?.HUF"), In(L"папка\\*")}),
              ElementsAre(In(L"a.HUF"), In(L"b.HUF"), In(L"папка\\c.HUF")));
}

// A star does not turn "-*" into a pattern, a pattern without a match such as *.bmp is passed on
// as text, and a star in the folder part is not expanded even though папка\c.HUF exists.
TEST_F(WildcardsTest, NamesOptionsAndUnmatchedPatternsStayAsGiven) {
  const std::vector<std::wstring> given = {
      L"-S", L"-*", In(L"notes.txt"), In(L"*.bmp"), In(L"пап*\\c.HUF"), L"-"};
  EXPECT_EQ(ExpandWildcards(given), given);
  // After "--" a name that starts with "-" is a name.
  EXPECT_THAT(ExpandWildcards({L"--", In(L"n*")}), ElementsAre(L"--", In(L"notes.txt")));
}

}  // namespace
}  // namespace vorsel::cli
