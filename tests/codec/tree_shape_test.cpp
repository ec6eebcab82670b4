// The shape of a tree as a walk from its root finds it, which both the
// restore and the code listing go by, and the lookup width it chooses.
#include "tree_shape.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "speed_choices.h"

namespace vorsel::codec {
namespace {

// One inner node for TreeOf to set; kNoChild in either child slot makes a node that lacks that
// child.
struct Link {
  int node;
  int one;   // LeftChild
  int zero;  // RightChild
};

// Builds a tree by hand. Both child tables start full of kNoChild, so a position that no link
// names stays a leaf: root 256 with the link {256, 254, 255} is one inner node over leaves 254 and
// 255. The root is stored unchecked, which lets the cases pass 512 or -1, but link.node is used as
// a subscript and has to lie inside the table.
DecoderTree TreeOf(int root, std::initializer_list<Link> links) {
  DecoderTree tree;
  tree.LeftChild.fill(kNoChild);
  tree.RightChild.fill(kNoChild);
  for (int p = 0; p < kTablePositions; ++p) tree.Symbol[p] = p;
  for (const Link& link : links) {
    tree.LeftChild[link.node] = link.one;
    tree.RightChild[link.node] = link.zero;
  }
  tree.RootNode = root;
  return tree;
}

// A fault leaves whole false and both code lengths at 0, yet the positions already met stay
// marked: with node 256 lacking a child below root 257, leaf 253 is still among the reached.
TEST(TreeShapeTest, TheWalkFromTheRootGivesTheShapeOrTheFirstFault) {
  struct Case {
    const char* name;
    DecoderTree tree;
    std::optional<Reason> fault;
    // 0 without a fault and also for a root outside the table, so it means something only together
    // with fault.
    int fault_node;
    // Not the same as having no fault: a root that is itself a leaf has none and still is not
    // whole.
    bool whole;
    int shortest;
    int longest;
    // In rising order, as the loop below collects them; a position reached twice is listed once.
    std::vector<int> reached;
  };
  const Case cases[] = {
      {"two leaves", TreeOf(256, {{256, 254, 255}}), std::nullopt, 0, true, 1, 1, {254, 255, 256}},
      {"three leaves, a level apart",
       TreeOf(257, {{257, 256, 253}, {256, 254, 255}}),
       std::nullopt,
       0,
       true,
       1,
       2,
       {253, 254, 255, 256, 257}},
      {"a root that is a leaf", TreeOf(255, {}), std::nullopt, 0, false, 0, 0, {255}},
      {"a root outside the table", TreeOf(512, {}), Reason::kRootOutside, 0, false, 0, 0, {}},
      {"no root", TreeOf(-1, {}), Reason::kRootOutside, 0, false, 0, 0, {}},
      {"a node with one child",
       TreeOf(256, {{256, 255, kNoChild}}),
       Reason::kOneChild,
       256,
       false,
       0,
       0,
       {256}},
      {"a deeper node with one child",
       TreeOf(257, {{257, 256, 253}, {256, kNoChild, 254}}),
       Reason::kOneChild,
       256,
       false,
       0,
       0,
       {253, 256, 257}},
      {"a leaf reached twice",
       TreeOf(256, {{256, 255, 255}}),
       Reason::kReachedTwice,
       255,
       false,
       0,
       0,
       {255, 256}},
      {"the root as its own child",
       TreeOf(256, {{256, 256, 255}}),
       Reason::kReachedTwice,
       256,
       false,
       0,
       0,
       {256}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TreeShape shape = InspectTree(c.tree);
    EXPECT_EQ(shape.fault, c.fault);
    EXPECT_EQ(shape.fault_node, c.fault_node);
    EXPECT_EQ(shape.whole, c.whole);
    EXPECT_EQ(shape.shortest_code, c.shortest);
    EXPECT_EQ(shape.longest_code, c.longest);
    std::vector<int> reached;
    for (int p = 0; p < kTablePositions; ++p) {
      if (shape.reached[p]) reached.push_back(p);
    }
    EXPECT_EQ(reached, c.reached);
  }
}

// The first shape meets all the conditions for 14 bits, and each of the other calls breaks just
// one, so a result of 12 points at that condition.
TEST(TreeShapeTest, OnlyLongDataPartsOfAWholeTreeWithShortCodesTakeTheWiderTable) {
  const TreeShape short_codes = InspectTree(TreeOf(256, {{256, 254, 255}}));
  TreeShape not_whole = short_codes;
  not_whole.whole = false;
  TreeShape long_codes = short_codes;
  long_codes.shortest_code = kShortCodeBits + 1;
  EXPECT_EQ(ChooseLookupBits(short_codes, kWideLookupDataBytes), 14);
  // One byte under the limit already gives the narrower table: the limit itself counts as long.
  EXPECT_EQ(ChooseLookupBits(short_codes, kWideLookupDataBytes - 1), 12);
  EXPECT_EQ(ChooseLookupBits(not_whole, kWideLookupDataBytes), 12);
  EXPECT_EQ(ChooseLookupBits(long_codes, kWideLookupDataBytes), 12);
}

}  // namespace
}  // namespace vorsel::codec
