// The code table of a source and of its archive: rows, tree, totals, CSV.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "codec/byte_value_text.h"
#include "codec/code_listing.h"
#include "codec/code_listing_csv.h"
#include "codec/codec_error.h"
#include "test_support.h"

namespace vorsel::codec {
namespace {

using fixtures::Bytes;
using fixtures::CompressBytes;
using fixtures::FromHex;

CodeListing OfSource(const std::vector<std::uint8_t>& bytes) {
  MemorySource source(bytes);
  return ListSourceCodes(source);
}

// With `count` the weights and counts are worked out from the archive's data; without it the tree
// is listed from the records and its weights stay 0. The name given to the source is the path that
// a CodecError reports.
CodeListing OfArchive(const std::vector<std::uint8_t>& archive, bool count) {
  MemorySource source(archive, "test.HUF");
  return count ? CountArchiveCodes(source) : ListArchiveCodes(source);
}

// Every byte value occurs exactly `times` times, so all weights are equal and each code is 8 bits
// long.
std::vector<std::uint8_t> AllValues(int times) {
  std::vector<std::uint8_t> bytes;
  for (int t = 0; t < times; ++t) {
    for (int v = 0; v < 256; ++v) bytes.push_back(static_cast<std::uint8_t>(v));
  }
  return bytes;
}

std::vector<std::uint8_t> SkewedText() {
  fixtures::Random random(15);
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 20000; ++i) {
    // Ten values with weights 1..10, so that codes of several lengths tie.
    const std::uint64_t pick = random.Below(55);
    // Walks through the weights until `left` falls inside one, so value v is chosen by v + 1 of
    // the 55 picks (1 + 2 + ... + 10). A pick of 0 gives value 0; a pick of 3 leaves 2 at value 1,
    // then 0 at value 2, and stops there. The last pick, 54, gives value 9, the letter j.
    int value = 0;
    for (std::uint64_t left = pick; left > static_cast<std::uint64_t>(value); ++value)
      left -= value + 1;
    bytes.push_back(static_cast<std::uint8_t>('a' + value));
  }
  return bytes;
}

TEST(CodeListingTest, AbracadabraGetsTheCompressorsCodes) {
  const CodeListing listing = OfSource(Bytes("abracadabra"));
  struct Expected {
    char value;
    std::uint64_t count;
    const char* code;
  };
  const Expected expected[] = {
      {'a', 5, "1"}, {'b', 2, "001"}, {'c', 1, "011"}, {'d', 1, "010"}, {'r', 2, "000"}};
  // Stops the test on a wrong size, since the loop below indexes both lists by the same number.
  ASSERT_EQ(listing.rows.size(), std::size(expected));
  for (std::size_t i = 0; i < listing.rows.size(); ++i) {
    SCOPED_TRACE(expected[i].value);
    EXPECT_EQ(listing.rows[i].value, expected[i].value);
    EXPECT_EQ(listing.rows[i].count, expected[i].count);
    EXPECT_EQ(CodeBitsText(listing.rows[i].code), expected[i].code);
  }
  // The tree of the records 251..259: root 259 leads by 1 to the leaf a and
  // by 0 to 258, whose 1 leads to 255 (c, d) and whose 0 to 256 (b, r).
  ASSERT_EQ(listing.nodes.size(), 9u);
  // The root and the children are indices into `nodes`, while `position` is the number stored in
  // the archive's record. With 9 nodes an index stays below 9, although the root's position is
  // 259.
  const CodeTreeNode& root = listing.nodes[listing.root];
  EXPECT_EQ(root.position, 259);
  EXPECT_EQ(root.weight, 11u);
  EXPECT_EQ(root.prefix.length, 0u);
  const CodeTreeNode& zero = listing.nodes[root.zero_child];
  EXPECT_EQ(zero.position, 258);
  EXPECT_EQ(zero.weight, 6u);
  EXPECT_EQ(CodeBitsText(zero.prefix), "0");
  const CodeTreeNode& c_and_d = listing.nodes[zero.one_child];
  EXPECT_EQ(c_and_d.position, 255);
  EXPECT_EQ(c_and_d.weight, 2u);
  EXPECT_EQ(CodeBitsText(c_and_d.prefix), "01");
  EXPECT_EQ(listing.nodes[c_and_d.zero_child].value, 'd');
  EXPECT_EQ(listing.nodes[root.one_child].value, 'a');
  // 6 bytes of header, 9 records of 8 bytes and 3 bytes of data. The codes take 5 * 1 + 2 * 3 + 3
  // + 3 + 2 * 3 = 23 bits, which round up to 3 bytes.
  EXPECT_EQ(listing.archive_bytes, 81u);
}

// Lists each source three ways: straight from its bytes, from its archive with counting, and from
// its archive without. The tree must be the same in all three; only the weights may differ.
TEST(CodeListingTest, AnArchiveListsTheTableOfItsSource) {
  const std::pair<const char*, std::vector<std::uint8_t>> sources[] = {
      {"abracadabra", Bytes("abracadabra")},
      {"one value", Bytes("aaaa")},
      {"all values", AllValues(3)},
      {"skewed text", SkewedText()},
      {"empty", {}},
  };
  for (const auto& [name, bytes] : sources) {
    SCOPED_TRACE(name);
    const CodeListing source = OfSource(bytes);
    const std::vector<std::uint8_t> archive = CompressBytes(bytes);
    const CodeListing counted = OfArchive(archive, true);
    const CodeListing uncounted = OfArchive(archive, false);
    EXPECT_TRUE(counted.counted);
    EXPECT_FALSE(uncounted.counted);
    EXPECT_EQ(counted.archive_bytes, archive.size());
    // The listing of a source works out the archive's size without writing it, so it must match
    // what the compressor really produced.
    EXPECT_EQ(source.archive_bytes, archive.size());

    ASSERT_EQ(counted.rows.size(), source.rows.size());
    for (std::size_t i = 0; i < source.rows.size(); ++i) {
      EXPECT_EQ(counted.rows[i].value, source.rows[i].value);
      EXPECT_EQ(counted.rows[i].count, source.rows[i].count);
      EXPECT_EQ(CodeBitsText(counted.rows[i].code), CodeBitsText(source.rows[i].code));
    }
    ASSERT_EQ(counted.nodes.size(), source.nodes.size());
    ASSERT_EQ(uncounted.nodes.size(), source.nodes.size());
    EXPECT_EQ(counted.root, source.root);
    for (std::size_t i = 0; i < source.nodes.size(); ++i) {
      const CodeTreeNode& want = source.nodes[i];
      for (const CodeTreeNode* got : {&counted.nodes[i], &uncounted.nodes[i]}) {
        EXPECT_EQ(got->position, want.position);
        EXPECT_EQ(got->one_child, want.one_child);
        EXPECT_EQ(got->zero_child, want.zero_child);
        EXPECT_EQ(got->value, want.value);
        EXPECT_EQ(CodeBitsText(got->prefix), CodeBitsText(want.prefix));
      }
      EXPECT_EQ(counted.nodes[i].weight, want.weight);
      // The records hold no weights, so a listing that skips the data has none to report.
      EXPECT_EQ(uncounted.nodes[i].weight, 0u);
    }
  }
}

TEST(CodeListingTest, TotalsOfOneTwoAndAllValues) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    int distinct;
    double entropy;
    double average;
    std::uint64_t archive;
    std::uint64_t bound;
    std::optional<double> efficiency;
  };
  // The archive sizes are written as header + records * 8 + data. For ten equal bytes that is 6 +
  // 3 * 8 + 2, as 10 bits need 2 bytes, and the 3 records are two leaves and a root. The bound is
  // the entropy times the source length in whole bytes: "aabc" needs 4 * 1.5 = 6 bits, so 1 byte.
  // Efficiency is entropy over average length, and an empty source has none because there is no
  // average to divide by.
  const Case cases[] = {
      // One value codes as one bit a byte beside a weight-0 second leaf.
      {"one value", Bytes("aaaaaaaaaa"), 1, 0.0, 1.0, 6 + 3 * 8 + 2, 0, 0.0},
      {"two values", Bytes("abab"), 2, 1.0, 1.0, 6 + 3 * 8 + 1, 1, 1.0},
      {"all values", AllValues(2), 256, 8.0, 8.0, 6 + 511 * 8 + 512, 512, 1.0},
      // a: 1/2, b and c: 1/4 each; codes 1, 01, 00 meet the entropy exactly.
      {"three values", Bytes("aabc"), 3, 1.5, 1.5, 6 + 5 * 8 + 1, 1, 1.0},
      {"empty", {}, 0, 0.0, 0.0, 6, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CodeTotals totals = OfSource(c.bytes).Totals();
    EXPECT_EQ(totals.distinct_values, c.distinct);
    EXPECT_EQ(totals.source_bytes, c.bytes.size());
    EXPECT_DOUBLE_EQ(totals.entropy, c.entropy);
    EXPECT_DOUBLE_EQ(totals.average_length, c.average);
    EXPECT_EQ(totals.archive_bytes, c.archive);
    EXPECT_EQ(totals.header_bytes + totals.record_bytes + totals.data_bytes, c.archive);
    EXPECT_EQ(totals.order0_bound_bytes, c.bound);
    EXPECT_EQ(totals.efficiency.has_value(), c.efficiency.has_value());
    // Reading an empty optional is undefined, and the EXPECT above does not stop the test, so both
    // sides are checked first.
    if (c.efficiency && totals.efficiency) {
      EXPECT_DOUBLE_EQ(*totals.efficiency, *c.efficiency);
    }
  }
}

TEST(CodeListingTest, CsvReadsBackAsTheRows) {
  const CodeListing listing = OfSource(SkewedText());
  std::istringstream csv(CodeListingCsv(listing));
  std::string line;
  ASSERT_TRUE(std::getline(csv, line));
  EXPECT_EQ(line, "value,count,share,length,code");
  double shares = 0;
  // Reads one line for each row, in the order of the rows, so a missing or reordered line fails
  // here.
  for (const CodeRow& row : listing.rows) {
    ASSERT_TRUE(std::getline(csv, line));
    std::istringstream fields(line);
    std::string value, count, share, length, code;
    std::getline(fields, value, ',');
    std::getline(fields, count, ',');
    std::getline(fields, share, ',');
    std::getline(fields, length, ',');
    std::getline(fields, code, ',');
    // Reading the last field runs into the end of the line only if there is no further comma, so
    // this catches a sixth field.
    EXPECT_TRUE(fields.eof()) << line;
    EXPECT_EQ(std::stoi(value), row.value);
    EXPECT_EQ(std::stoull(count), row.count);
    EXPECT_EQ(std::stoul(length), row.code.length);
    EXPECT_EQ(code, CodeBitsText(row.code));
    EXPECT_EQ(code.size(), row.code.length);
    shares += std::stod(share);
  }
  EXPECT_FALSE(std::getline(csv, line));
  // The shares are percentages printed as text, so their sum is compared with some room for
  // rounding.
  EXPECT_NEAR(shares, 100.0, 0.01);
}

TEST(CodeListingTest, CancelStopsTheCount) {
  const std::vector<std::uint8_t> bytes = AllValues(20000);
  const std::vector<std::uint8_t> archive = CompressBytes(bytes);
  // A progress callback that returns false asks the count to stop, which reaches the caller as a
  // CodecError of the kind kCancelled.
  const Progress stop = [](std::uint64_t, std::uint64_t) { return false; };
  MemorySource source(bytes);
  MemorySource archive_source(archive);
  // Naming std::function for both lambdas gives the braced list a single element type; two bare
  // lambdas have different types and could not be looped over.
  for (const auto& run :
       {std::function<void()>([&] { ListSourceCodes(source, stop); }),
        std::function<void()>([&] { CountArchiveCodes(archive_source, stop); })}) {
    try {
      run();
      ADD_FAILURE() << "the count went on";
    } catch (const CodecError& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kCancelled);
    }
  }
}

TEST(CodeListingTest, RecordsThatAreNoTreeAreRefused) {
  // The archive of "ab" (leaves 254, 255 under the root 256), with one
  // record changed each time.
  const std::string head = "48 55 46 02 00 03  02 2A 01 2B 01 2B 01 8D  02 2B 01 2B 01 2B 01 8E ";
  // A record is four big-endian 16-bit fields, each stored as value + 300: position, child by 1,
  // child by 0, value. So 02 2A is 554 - 300 = 254, 01 2B is 299 - 300 = -1 for no child, and 01
  // 8D is 397 - 300 = 97, the letter a. The first three cases change the children of the root,
  // 256; the last gives both leaves the value 97.
  const std::pair<const char*, std::string> cases[] = {
      {"a node with one child", head + "02 2C 02 2A 01 2B 02 2C  02"},
      {"a node reached twice", head + "02 2C 02 2A 02 2A 02 2C  02"},
      {"the root as its own child", head + "02 2C 02 2C 02 2B 02 2C  02"},
      {"a byte value on two leaves",
       "48 55 46 02 00 03  02 2A 01 2B 01 2B 01 8D  02 2B 01 2B 01 2B 01 8D "
       "02 2C 02 2A 02 2B 02 2C  02"},
  };
  for (const auto& [name, hex] : cases) {
    SCOPED_TRACE(name);
    try {
      OfArchive(FromHex(hex), false);
      ADD_FAILURE() << "accepted";
    } catch (const CodecError& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kBadArchive);
      EXPECT_EQ(error.path(), "test.HUF");
    }
  }
}

// The records of a comb 255 levels deep, and no data: the node at depth d
// (position 510 - d) leads by 1 to the leaf of the value d and by 0 a level
// deeper; the deepest leads by 0 to the leaf of 255. A hand-made archive's
// tree, which a restore follows as any other.
std::vector<std::uint8_t> CombArchive() {
  // The last two bytes are the number of records, 0x01FF = 511: 256 leaves and 255 inner nodes.
  // The zero before them is the bit count of the last data byte, as there is no data.
  std::vector<std::uint8_t> archive = {'H', 'U', 'F', 0, 0x01, 0xFF};
  // Stores a field as value + 300 with the high byte first, which keeps -1 positive: it becomes
  // 299, or 01 2B.
  const auto field = [&](int value) {
    archive.push_back(static_cast<std::uint8_t>((value + 300) >> 8));
    archive.push_back(static_cast<std::uint8_t>((value + 300) & 0xFF));
  };
  for (int leaf = 0; leaf < 256; ++leaf) {
    for (const int value : {leaf, -1, -1, leaf}) field(value);
  }
  // Position 510 is the root at depth 0 and 256 the deepest node at depth 254. Depth 3, for
  // example, is position 507, with the leaf 3 by 1 and position 506 by 0.
  for (int position = 256; position <= 510; ++position) {
    const int depth = 510 - position;
    for (const int value : {position, depth, depth < 254 ? position - 1 : 255, position})
      field(value);
  }
  return archive;
}

TEST(CodeListingTest, CodesLongerThan64BitsKeepTheirLengthButNotTheirBits) {
  const CodeListing listing = OfArchive(CombArchive(), false);
  ASSERT_EQ(listing.rows.size(), 256u);
  for (const CodeRow& row : listing.rows) {
    SCOPED_TRACE(row.value);
    // Value v lies below v zeros and a one, so its code has v + 1 bits: 64 for the value 63, the
    // last whose bits are kept. The value 255 ends the comb by a zero instead and has 255 bits, as
    // many as the value 254.
    const std::uint32_t length = row.value < 255 ? row.value + 1u : 255u;
    EXPECT_EQ(row.code.length, length);
    EXPECT_EQ(BitsKept(row.code), length <= 64);
    EXPECT_EQ(CodeBitsText(row.code),
              length <= 64 ? std::string(row.value, '0') + "1" : std::string());
  }
}

// The expected characters are those of Windows-1251. Control bytes, the space and the no-break
// space have names instead, and 0x98, which has no character in that code page, gives an empty
// text.
TEST(ByteValueTextTest, CharactersAndNames) {
  const std::pair<int, const char*> cases[] = {
      {0, "NUL"},     {10, "LF"},  {31, "US"},  {32, "SP"},  {'a', "a"},  {127, "DEL"}, {0x98, ""},
      {0xA0, "NBSP"}, {0xA8, "Ё"}, {0xB9, "№"}, {0xC0, "А"}, {0xFF, "я"}, {0x88, "€"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(ByteValueText(static_cast<std::uint8_t>(value)), text) << value;
}

}  // namespace
}  // namespace vorsel::codec
