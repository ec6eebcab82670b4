// The merges a viewer replays are the build's own: recorded from BuildTree,
// they name the nodes the finished table holds, in the order they were made.
#include "codec/merge_history.h"

#include <utility>

#include "codec/archive_format.h"
#include "codec/code_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace vorsel::codec {
namespace {

struct Build {
  CoderTables tables;
  std::vector<MergeStep> steps;
};

Build BuildOf(const std::vector<std::uint8_t>& source) {
  Build build;
  MemorySource input(source);
  build.tables.ResetTables();
  build.tables.CountFrequencies(input);
  build.tables.SortRange(0, 255);
  MergeRecorder recorder;
  build.tables.BuildTree(recorder.Observer());
  build.steps = recorder.Steps(build.tables);
  return build;
}

// Counts 1, 1, 2, 3, 5, ... for the values 0, 1, 2, ...: every merge joins
// the tree so far with the next leaf, the deepest tree there is.
std::vector<std::uint8_t> FibonacciSource(int values) {
  std::vector<std::uint8_t> source;
  std::uint64_t previous = 1, count = 1;
  for (int v = 0; v < values; ++v) {
    source.insert(source.end(), count, static_cast<std::uint8_t>(v));
    const std::uint64_t next = previous + count;
    previous = count;
    count = v == 0 ? 1 : next;
  }
  return source;
}

std::vector<std::uint8_t> EveryValueOnce() {
  std::vector<std::uint8_t> source;
  for (int v = 0; v < 256; ++v) source.push_back(static_cast<std::uint8_t>(v));
  return source;
}

TEST(MergeHistoryTest, AbracadabraMergesAsTheWorkedExampleDoes) {
  const Build build = BuildOf(fixtures::Bytes("abracadabra"));
  ASSERT_EQ(build.steps.size(), 4u);
  struct Expected {
    int one, zero, created;
    std::vector<int> roots;
  };
  const Expected expected[] = {
      {251, 252, 255, {253, 254, 255, 257}},
      {253, 254, 256, {255, 256, 257}},
      {255, 256, 258, {257, 258}},
      {257, 258, 259, {259}},
  };
  for (std::size_t k = 0; k < build.steps.size(); ++k) {
    SCOPED_TRACE("merge " + std::to_string(k + 1));
    EXPECT_EQ(build.steps[k].one, expected[k].one);
    EXPECT_EQ(build.steps[k].zero, expected[k].zero);
    EXPECT_EQ(build.steps[k].created, expected[k].created);
    EXPECT_EQ(build.steps[k].roots, expected[k].roots);
  }
}

TEST(MergeHistoryTest, EveryMergeIsANodeOfTheFinishedTreeInCreationOrder) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> source;
  } cases[] = {
      {"one value", fixtures::Bytes("aaaa")},
      {"two values", fixtures::Bytes("abb")},
      {"256 equal counts", EveryValueOnce()},
      {"Fibonacci counts", FibonacciSource(24)},
      {"text", fixtures::Bytes("the merges a viewer replays are the build's own")},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const Build build = BuildOf(test.source);
    const CoderTables& tables = build.tables;
    const NodeTable& nodes = tables.nodes();
    const int first = tables.FirstTreePosition();
    ASSERT_EQ(static_cast<int>(build.steps.size()), tables.NodeEnd() - 256);
    for (std::size_t k = 0; k < build.steps.size(); ++k) {
      const MergeStep& step = build.steps[k];
      // The k-th merge froze the k-th pair of the table and made the node
      // whose Symbol is 256 + k.
      EXPECT_EQ(step.one, first + 2 * static_cast<int>(k));
      EXPECT_EQ(step.zero, step.one + 1);
      EXPECT_EQ(nodes.Symbol[step.created], 256 + static_cast<int>(k));
      EXPECT_EQ(nodes.LeftChild[step.created], step.one);
      EXPECT_EQ(nodes.RightChild[step.created], step.zero);
      // Every merge leaves one root fewer, lightest first.
      ASSERT_EQ(static_cast<int>(step.roots.size()), tables.LeafCount() - 1 - static_cast<int>(k));
      for (std::size_t r = 1; r < step.roots.size(); ++r)
        EXPECT_LE(nodes.Weight[step.roots[r - 1]], nodes.Weight[step.roots[r]]);
    }
    EXPECT_EQ(build.steps.back().roots, std::vector<int>{tables.NodeEnd() - 1});
  }
}

// A counted archive replays the merges of its source; an archive whose tree
// its counts would not give replays none.
TEST(MergeHistoryTest, ACountedArchiveReplaysTheMergesOfItsSource) {
  const std::vector<std::uint8_t> source =
      fixtures::Bytes("a counted archive replays the merges of its source");
  MemorySource input(source);
  const CodeListing listed = ListSourceCodes(input);
  std::vector<std::uint8_t> archive = fixtures::CompressBytes(source);
  MemorySource archive_input(archive);
  const CodeListing counted = CountArchiveCodes(archive_input);
  const std::vector<MergeStep> replayed = ArchiveMerges(counted);
  ASSERT_EQ(replayed.size(), listed.merges.size());
  for (std::size_t k = 0; k < replayed.size(); ++k) {
    EXPECT_EQ(replayed[k].one, listed.merges[k].one);
    EXPECT_EQ(replayed[k].zero, listed.merges[k].zero);
    EXPECT_EQ(replayed[k].created, listed.merges[k].created);
    EXPECT_EQ(replayed[k].roots, listed.merges[k].roots);
  }
  // Not counted yet: nothing to build from.
  MemorySource tree_only(archive);
  EXPECT_TRUE(ArchiveMerges(ListArchiveCodes(tree_only)).empty());
  // The root's two children swapped (the LeftChild and RightChild fields of
  // the last record): still a tree, but not the one the counts give.
  const std::size_t root = kHeaderSize + kRecordSize * (counted.nodes.size() - 1);
  std::swap(archive[root + 2], archive[root + 4]);
  std::swap(archive[root + 3], archive[root + 5]);
  MemorySource swapped(archive);
  EXPECT_TRUE(ArchiveMerges(CountArchiveCodes(swapped)).empty());
}

TEST(MergeHistoryTest, AnEmptySourceHasNoMerges) { EXPECT_TRUE(BuildOf({}).steps.empty()); }

}  // namespace
}  // namespace vorsel::codec
