/*
 * Checks a sink that passes bytes on to a target while comparing them with a file on disk. Each
 * case puts the old file in place, builds the sink over a memory target, sends the writes in order
 * and only then asks for the verdict. The target must hold the joined writes whether or not the
 * file matched.
 */
#include "commands/comparing_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/byte_sink.h"
#include "test_folder.h"

namespace vorsel::commands {
namespace {

struct CompareCase {
  const char* name;
  const char* existing;  // null: no such file
  std::vector<std::string> writes;
  bool matches;
};

class ComparingSinkTest : public testing::TestWithParam<CompareCase> {};

TEST_P(ComparingSinkTest, TellsWhetherTheExistingFileHoldsExactlyTheBytesWritten) {
  const CompareCase& example = GetParam();
  test_support::TestFolder folder;
  if (example.existing != nullptr) folder.Write("old", example.existing);
  vorsel::codec::MemorySink target;

  ComparingSink sink(target, folder.Path("old"));
  std::string all;
  for (const std::string& bytes : example.writes) {
    sink.Write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    all += bytes;
  }

  EXPECT_EQ(sink.matchesExisting(), example.matches);
  // The target gets every byte whatever the comparison found.
  EXPECT_EQ(std::string(target.bytes().begin(), target.bytes().end()), all);
}

// The writes come in two pieces, so the comparison has to keep its position between calls. In
// ExistingLonger all six bytes written agree, and only the unread 'g' makes it a mismatch.
INSTANTIATE_TEST_SUITE_P(
    Files, ComparingSinkTest,
    testing::Values(CompareCase{"Same", "abcdef", {"abc", "def"}, true},
                    CompareCase{"BothEmpty", "", {}, true},
                    CompareCase{"DiffersInTheLastByte", "abcdef", {"abc", "deg"}, false},
                    CompareCase{"ExistingLonger", "abcdefg", {"abc", "def"}, false},
                    CompareCase{"ExistingShorter", "abcde", {"abc", "def"}, false},
                    CompareCase{"NoExistingFile", nullptr, {"abc"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorsel::commands
