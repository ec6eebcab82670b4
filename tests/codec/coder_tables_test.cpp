/*
 * Checks the tables a compressor builds from a source: byte counts, the sorted leaves, the code
 * tree and the codes. TablesFor runs the steps in the order they depend on each other, all on the
 * arrays of one CoderTables object, and the tests compare those arrays with tables worked out by
 * hand. Exact positions and codes are compared, so a change in how equal weights are ordered fails
 * here even if the codes stay equally short.
 */
#include "codec/coder_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "test_support.h"

namespace vorsel::codec {
namespace {

using fixtures::Bytes;

// Sorting needs the counts, the tree needs the leaves in rising order of weight, and the codes
// need the finished tree, so the calls cannot change places.
CoderTables TablesFor(const std::vector<std::uint8_t>& source) {
  MemorySource input(source);
  CoderTables tables;
  tables.ResetTables();
  tables.CountFrequencies(input);
  tables.SortRange(0, 255);
  tables.BuildTree();
  tables.AssignCodes();
  return tables;
}

// Writes the lowest `length` bits from the highest down, which keeps leading zeros: bits 1 with
// length 3 gives "001". A length of 0 gives an empty text.
std::string CodeText(const Code& code) {
  std::string text;
  for (int i = int(code.length) - 1; i >= 0; --i) text += (code.bits >> i) & 1 ? '1' : '0';
  return text;
}

TEST(CoderTablesTest, ResetGivesEveryPositionItsOwnSymbolAndNoChildren) {
  CoderTables tables = TablesFor(Bytes("abracadabra"));
  // The tables have been through a full run, so this reset has real weights, children and moved
  // symbols to undo.
  tables.ResetTables();
  for (int p = 0; p < kTablePositions; ++p) {
    EXPECT_EQ(tables.nodes().Weight[p], 0);
    EXPECT_EQ(tables.nodes().LeftChild[p], kNoChild);
    EXPECT_EQ(tables.nodes().RightChild[p], kNoChild);
    EXPECT_EQ(tables.nodes().Symbol[p], p);
  }
  EXPECT_EQ(tables.LeafCount(), 0);
}

TEST(CoderTablesTest, CountsAbracadabraAndDoesNotCarryOverBetweenRuns) {
  const auto source = Bytes("abracadabra");
  MemorySource input(source);
  CoderTables tables;
  // The second run counts the same source again; counts left from the first would make the letter
  // a 10 instead of 5.
  for (int run = 0; run < 2; ++run) {
    tables.ResetTables();
    tables.CountFrequencies(input);
    EXPECT_EQ(tables.LeafCount(), 5);
    const std::map<int, std::uint64_t> expected = {
        {'a', 5}, {'b', 2}, {'c', 1}, {'d', 1}, {'r', 2}};
    for (int v = 0; v < kByteValues; ++v) {
      const auto it = expected.find(v);
      EXPECT_EQ(tables.FrequencyTable()[v], it == expected.end() ? 0u : it->second) << v;
    }
  }
}

TEST(CoderTablesTest, CountsLongSourcesExactlyWhateverTheirSpread) {
  // Past the first block, sources with few common byte pairs are counted by
  // pairs; the counts must not depend on the method.
  fixtures::Random random(17);
  struct Case {
    const char* name;
    int alphabet;
  };
  for (const Case& c : {Case{"text-like", 20}, Case{"one value", 1}, Case{"random", 256}}) {
    SCOPED_TRACE(c.name);
    // 3145741 bytes, an odd number, so the source cannot be split into byte pairs without a
    // remainder.
    std::vector<std::uint8_t> source(3 * (1 << 20) + 13);
    // An alphabet of 20 gives the values 231 to 250; with 256 the subtraction wraps round, so that
    // 251 to 255 occur too.
    for (auto& byte : source) byte = std::uint8_t(250 - random.Below(c.alphabet));
    std::array<std::uint64_t, kByteValues> expected{};
    for (const std::uint8_t byte : source) ++expected[byte];
    MemorySource input(source);
    CoderTables tables;
    tables.CountFrequencies(input);
    EXPECT_EQ(tables.FrequencyTable(), expected);
    EXPECT_EQ(tables.SourceBytes(), source.size());
  }
}

TEST(CoderTablesTest, BuildsTheAbracadabraTreeInPlace) {
  const CoderTables tables = TablesFor(Bytes("abracadabra"));
  struct Row {
    int position;
    std::int64_t weight;
    int left, right, symbol;
  };
  // After the sort the leaves c, d, b, r, a fill 251 to 255. Joining c and d makes a node of
  // weight 2, which goes behind b and r of the same weight to 255 and pushes a up; joining b and
  // r, weight 4, pushes it on to 257. The symbols 256 to 259 number the inner nodes in the order
  // they are made.
  const Row rows[] = {
      {251, 1, -1, -1, 'c'}, {252, 1, -1, -1, 'd'},   {253, 2, -1, -1, 'b'},
      {254, 2, -1, -1, 'r'}, {255, 2, 251, 252, 256}, {256, 4, 253, 254, 257},
      {257, 5, -1, -1, 'a'}, {258, 6, 255, 256, 258}, {259, 11, 257, 258, 259},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.position);
    EXPECT_EQ(tables.nodes().Weight[row.position], row.weight);
    EXPECT_EQ(tables.nodes().LeftChild[row.position], row.left);
    EXPECT_EQ(tables.nodes().RightChild[row.position], row.right);
    EXPECT_EQ(tables.nodes().Symbol[row.position], row.symbol);
  }
  EXPECT_EQ(tables.NodeEnd(), 260);
  // The values that do not occur stay below, in ascending order.
  EXPECT_EQ(tables.nodes().Symbol[0], 0);
  EXPECT_EQ(tables.nodes().Symbol[96], 96);
  // The 251 absent values fill the positions 0 to 250. The values 97 to 100, a to d, have moved
  // up, so 101 follows 96.
  EXPECT_EQ(tables.nodes().Symbol[97], 101);
  EXPECT_EQ(tables.nodes().Symbol[250], 255);
}

std::vector<std::uint8_t> FromCounts(const std::map<int, int>& counts) {
  std::vector<std::uint8_t> source;
  for (const auto& [value, count] : counts) {
    source.insert(source.end(), count, static_cast<std::uint8_t>(value));
  }
  return source;
}

TEST(CoderTablesTest, AssignsCodesWithTheStableTieBreaks) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> source;
    std::map<int, std::string> codes;
  };
  // The left child adds a 1 and the right a 0. In "abc" the node of a and b, weight 2, goes behind
  // c, weight 1, so c is on the left with the code 1 and the pair below 0 gets 01 and 00.
  const Case cases[] = {
      {"abracadabra",
       Bytes("abracadabra"),
       {{'a', "1"}, {'b', "001"}, {'r', "000"}, {'c', "011"}, {'d', "010"}}},
      {"ab", Bytes("ab"), {{'a', "1"}, {'b', "0"}}},
      {"abb", Bytes("abb"), {{'a', "1"}, {'b', "0"}}},
      {"ba keeps the byte order on equal counts", Bytes("ba"), {{'a', "1"}, {'b', "0"}}},
      {"abc", Bytes("abc"), {{'a', "01"}, {'b', "00"}, {'c', "1"}}},
      {"counts 1 1 2 3 5",
       FromCounts({{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 5}}),
       {{0, "0001"}, {1, "0000"}, {2, "001"}, {3, "01"}, {4, "1"}}},
      {"1069 bytes",
       FromCounts({{'a', 1066}, {'b', 2}, {'c', 1}}),
       {{'a', "0"}, {'b', "10"}, {'c', "11"}}},
      {"one value gets the code 0", Bytes("aaaa"), {{'a', "0"}}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CoderTables tables = TablesFor(c.source);
    for (int v = 0; v < kByteValues; ++v) {
      const auto it = c.codes.find(v);
      // Values that do not occur must have no code. For "aaaa" this covers the value 255 too,
      // which serves as the second leaf with weight 0.
      EXPECT_EQ(CodeText(tables.CodeTable()[v]), it == c.codes.end() ? "" : it->second) << v;
    }
  }
}

TEST(CoderTablesTest, AllValuesEquallyOftenGetEightBitCodesCountingDown) {
  std::vector<std::uint8_t> source;
  for (int v = 0; v < 256; ++v) source.push_back(static_cast<std::uint8_t>(v));
  const CoderTables tables = TablesFor(source);
  EXPECT_EQ(tables.LeafCount(), 256);
  EXPECT_EQ(tables.NodeEnd(), 511);
  for (int v = 0; v < kByteValues; ++v) {
    EXPECT_EQ(tables.CodeTable()[v].length, 8u);
    // The value 0 gets eight ones and 255 eight zeros. With 256 leaves and 255 inner nodes the
    // positions run to 510, hence the end of 511.
    EXPECT_EQ(tables.CodeTable()[v].bits, std::uint64_t(255 - v));
  }
}

TEST(CoderTablesTest, LoneValueGetsTheEntryBelowItAsASecondLeaf) {
  const CoderTables tables = TablesFor(Bytes("aaaa"));
  EXPECT_EQ(tables.LeafCount(), 2);
  EXPECT_EQ(tables.NodeEnd(), 257);
  // The leaf of weight 0 sorts first and is the left child, so the letter a is on the right and
  // its code is a single 0.
  EXPECT_EQ(tables.nodes().LeftChild[256], 254);
  EXPECT_EQ(tables.nodes().RightChild[256], 255);
  EXPECT_EQ(tables.nodes().Symbol[255], 'a');
  EXPECT_EQ(tables.nodes().Weight[254], 0);
}

TEST(CoderTablesTest, SortRangeIsStableAndIgnoresEmptyRanges) {
  const auto source = Bytes("ccbbba");
  MemorySource input(source);
  CoderTables tables;
  tables.CountFrequencies(input);
  // A range that ends before it starts and one of a single entry must both leave the table as it
  // was.
  tables.SortRange(5, 4);
  tables.SortRange(99, 99);
  EXPECT_EQ(tables.nodes().Symbol[99], 99);
  tables.SortRange(0, 255);
  // a(1) c(2) b(3); the weight-0 values first, in byte order.
  EXPECT_EQ(tables.nodes().Symbol[253], 'a');
  EXPECT_EQ(tables.nodes().Symbol[254], 'c');
  EXPECT_EQ(tables.nodes().Symbol[255], 'b');
  EXPECT_EQ(tables.nodes().Symbol[252], 255);
  EXPECT_EQ(tables.nodes().Symbol[0], 0);
}

}  // namespace
}  // namespace vorsel::codec
