// The drawn tree stays readable for every shape the writer can make: no two
// boxes overlap, every child stands below its parent with the bit 1 to the
// left of the bit 0, and the drawing's bounds hold every box.
#include "ui/code_table/tree_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/byte_source.h"
#include "codec/code_listing.h"

namespace vorsel::ui {
namespace {

codec::CodeListing ListingOf(const std::vector<std::uint8_t>& bytes) {
  codec::MemorySource source(bytes);
  return codec::ListSourceCodes(source);
}

std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> EveryValueOnce() {
  std::vector<std::uint8_t> bytes;
  for (int v = 0; v < 256; ++v) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

// Counts 1, 1, 2, 3, 5, ...: a tree as deep as it has leaves less one.
std::vector<std::uint8_t> Fibonacci(int values) {
  std::vector<std::uint8_t> bytes;
  std::uint64_t a = 1, b = 1;
  for (int v = 0; v < values; ++v) {
    bytes.insert(bytes.end(), a, static_cast<std::uint8_t>(v));
    const std::uint64_t next = a + b;
    a = b;
    b = next;
  }
  return bytes;
}

bool Overlap(const QRectF& a, const QRectF& b) {
  return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() &&
         b.top() < a.bottom();
}

TEST(TreeLayoutTest, NoBoxesOverlapAndEveryChildStandsBelowItsParent) {
  const codec::CodeListing abracadabra = ListingOf(Text("abracadabra"));
  struct Case {
    std::string name;
    codec::CodeListing listing;
    std::vector<int> roots;
  };
  std::vector<Case> cases = {
      {"worked example", abracadabra, {abracadabra.root}},
      {"the forest after its first merge", abracadabra, abracadabra.merges.front().roots},
  };
  for (const auto& [name, bytes] :
       {std::pair<std::string, std::vector<std::uint8_t>>{"one value", Text("zzzz")},
        {"256 equal counts", EveryValueOnce()},
        {"Fibonacci counts", Fibonacci(24)}}) {
    codec::CodeListing listing = ListingOf(bytes);
    const int root = listing.root;
    cases.push_back({name, std::move(listing), {root}});
  }
  const QSizeF box(40, 30);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const TreeLayout layout = layOutForest(test.listing, test.roots, box);
    std::vector<int> drawn;
    for (std::size_t at = 0; at < test.listing.nodes.size(); ++at) {
      if (layout.placed[at]) drawn.push_back(static_cast<int>(at));
    }
    // A forest holds every node but those already merged into its roots'
    // parents: here, all of a finished tree.
    if (test.roots.size() == 1) {
      EXPECT_EQ(drawn.size(), test.listing.nodes.size());
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const QRectF a = layout.boxOf(drawn[i]);
      EXPECT_TRUE(layout.bounds.contains(a)) << "node " << drawn[i];
      for (std::size_t j = i + 1; j < drawn.size(); ++j)
        EXPECT_FALSE(Overlap(a, layout.boxOf(drawn[j]))) << drawn[i] << " and " << drawn[j];
      const codec::CodeTreeNode& node = test.listing.nodes[drawn[i]];
      if (node.one_child == codec::kNoChild) continue;
      const QRectF one = layout.boxOf(node.one_child);
      const QRectF zero = layout.boxOf(node.zero_child);
      EXPECT_GT(one.top(), a.bottom());
      EXPECT_GT(zero.top(), a.bottom());
      EXPECT_LT(one.center().x(), a.center().x());
      EXPECT_GT(zero.center().x(), a.center().x());
    }
  }
}

}  // namespace
}  // namespace vorsel::ui
