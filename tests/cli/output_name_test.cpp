/*
 * Tests the two name rules as plain string work, with no files involved: compressing adds .HUF,
 * and restoring takes it off again.
 */
#include "cli/output_name.h"

#include <gtest/gtest.h>

namespace vorsel::cli {
namespace {

TEST(OutputNameTest, CompressedNameAppendsTheSuffix) {
  EXPECT_EQ(CompressedName("notes.txt"), "notes.txt.HUF");
  EXPECT_EQ(CompressedName("dir/a.HUF"), "dir/a.HUF.HUF");
}

TEST(OutputNameTest, RestoredNameDropsTheSuffixInAnyCase) {
  struct Case {
    std::string archive;
    std::optional<std::string> restored;
  };
  // No name comes back where the suffix lacks its dot, is not at the end, or has no name before
  // it, as in dir/.HUF.
  const Case cases[] = {
      {"notes.txt.HUF", "notes.txt"}, {"notes.txt.huf", "notes.txt"}, {"a.HuF", "a"},
      {"dir/a.HUF", "dir/a"},         {"notes.txt", std::nullopt},    {"aHUF", std::nullopt},
      {"a.HUF.bak", std::nullopt},    {".HUF", std::nullopt},         {"dir/.HUF", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RestoredName(c.archive), c.restored) << c.archive;
}

}  // namespace
}  // namespace vorsel::cli
