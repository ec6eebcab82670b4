/*
 * Holds the archive reader against ReferenceDecode, a second decoder that gives no value for an
 * archive it refuses. Archives written out in hex pin single rules, first for what is accepted,
 * then for what is refused. Random runs then feed both decoders valid, damaged and invented
 * archives, with FastDecode turning a refusal into an empty optional so that the two results
 * compare directly. The random generators start from fixed seeds, so a failing round can be
 * repeated.
 */
#include "codec/archive_reader.h"

#include <gtest/gtest.h>

#include "codec/codec_error.h"
#include "reference_decoder.h"
#include "test_support.h"

namespace vorsel::codec {
namespace {

using fixtures::Bytes;
using fixtures::CompressBytes;
using fixtures::DecompressBytes;
using fixtures::FromHex;
using fixtures::Random;
using fixtures::ReferenceDecode;

// The archive of "ab": records for positions 254 (a), 255 (b), root 256.
const char kAb[] =
    "48 55 46 02 00 03  02 2A 01 2B 01 2B 01 8D  02 2B 01 2B 01 2B 01 8E"
    "02 2C 02 2A 02 2B 02 2C  02";

// Only a CodecError counts as a refusal, and its kind must be kBadArchive; other exceptions pass
// through and fail the test.
std::optional<std::vector<std::uint8_t>> FastDecode(const std::vector<std::uint8_t>& archive) {
  try {
    return DecompressBytes(archive);
  } catch (const CodecError& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kBadArchive) << error.what();
    return std::nullopt;
  }
}

TEST(ArchiveReaderTest, AcceptsWhatTheReaderRulesAccept) {
  struct Case {
    const char* name;
    std::string archive_hex;
    std::vector<std::uint8_t> restored;
  };
  // A record is four 16-bit fields, high byte first, stored with 300 added: position, LeftChild,
  // RightChild, symbol. So 02 2A is 554 - 300 = 254, 01 2B is -1 for no child, and 01 8D is 97,
  // the letter a. The root is the first record's position plus NodeCount minus 1, in the first row
  // 254 + 3 - 1 = 256. Its last byte 02 with TailBitCount 2 holds the bits 1 and 0: left to a,
  // then right to b.
  const Case cases[] = {
      {"the signature is tested by its sum only",
       "46 55 48 02 00 03  02 2A 01 2B 01 2B 01 8D  02 2B 01 2B 01 2B 01 8E"
       "02 2C 02 2A 02 2B 02 2C  02",
       Bytes("ab")},
      {"bit 1 follows LeftChild: swapped children swap the output",
       "48 55 46 02 00 03  02 2A 01 2B 01 2B 01 8D  02 2B 01 2B 01 2B 01 8E"
       "02 2C 02 2B 02 2A 02 2C  02",
       Bytes("ba")},
      {"a later record overwrites an earlier one",
       // 252 only moves the root to 252 + 5 − 1 = 256; 254 is named twice.
       "48 55 46 02 00 05  02 28 01 2B 01 2B 01 90  02 2A 01 2B 01 2B 01 90"
       "02 2A 01 2B 01 2B 01 8D  02 2B 01 2B 01 2B 01 8E  02 2C 02 2A 02 2B 02 2C  02",
       Bytes("ab")},
      {"a child that no record names keeps its reset symbol",
       "48 55 46 02 00 01  02 2C 02 2A 02 2B 02 2C  02",
       {254, 255}},
      {"TailBitCount 8 reads like 0",
       "48 55 46 08 00 03  02 2A 01 2B 01 2B 01 8D  02 2B 01 2B 01 2B 01 8E"
       "02 2C 02 2A 02 2B 02 2C  F0",
       Bytes("aaaabbbb")},
      {"a walk that stops between root and leaf is dropped",
       "48 55 46 00 00 05  02 29 01 2B 01 2B 01 8D  02 2A 01 2B 01 2B 01 8E"
       "02 2B 01 2B 01 2B 01 8F  02 2C 02 29 02 2A 02 2C  02 2D 02 2B 02 2C 02 2D  80",
       // 1 → c, then 0 (into node 256) and the data ends.
       Bytes("cbbb")},
      {"no tree and no data", "48 55 46 00 00 00", {}},
      {"a root outside the table with no data to walk",
       "48 55 46 00 00 02  03 2B 01 2B 01 2B 01 8D  02 2B 01 2B 01 2B 01 8E",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto archive = FromHex(c.archive_hex);
    EXPECT_EQ(DecompressBytes(archive), c.restored);
    EXPECT_EQ(ReferenceDecode(archive), c.restored);
  }
}

TEST(ArchiveReaderTest, RefusesDamagedArchives) {
  struct Case {
    const char* name;
    std::string archive_hex;
    const char* detail;
  };
  // The limits are overstepped by one: 03 2C is 812 - 300 = 512, 01 2B as a position is -1, and 01
  // 2A as a child is -2. In the last row the root is 255 + 1 - 1 = 255, a leaf, so the first data
  // bit has no child to follow.
  const Case cases[] = {
      {"header cut short", "48 55 46 02 00", "ends inside its header"},
      {"record cut short", "48 55 46 02 00 03  02 2A 01 2B 01 2B 01 8D  02 2B 01",
       "ends inside its node records"},
      {"bad signature", "48 55 47 00 00 00", "not a HUF archive"},
      {"NodeCount above 511", "48 55 46 00 02 00", "512 node records"},
      {"record position above 511", "48 55 46 00 00 01  03 2C 01 2B 01 2B 01 8D",
       "names position 512"},
      {"record position below 0", "48 55 46 00 00 01  01 2B 01 2B 01 2B 01 8D",
       "names position -1"},
      {"child above 511", "48 55 46 00 00 01  02 2C 03 2C 01 2B 01 8D", "names child 512"},
      {"child below -1", "48 55 46 00 00 01  02 2C 01 2A 01 2B 01 8D", "names child -2"},
      {"TailBitCount above 8", "48 55 46 09 00 00", "claims 9 bits"},
      {"NodeCount 0 with data", "48 55 46 00 00 00  FF", "no root node"},
      {"a root that is a leaf while data follows", "48 55 46 00 00 01  02 2B 01 2B 01 2B 01 8D  00",
       "missing child"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto archive = FromHex(c.archive_hex);
    try {
      DecompressBytes(archive);
      ADD_FAILURE() << "accepted";
    } catch (const CodecError& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kBadArchive);
      EXPECT_NE(std::string(error.what()).find(c.detail), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReferenceDecode(archive), std::nullopt);
  }
}

std::vector<std::uint8_t> RandomSource(Random& random) {
  const std::size_t size = random.Below(4000);
  const int alphabet = 1 + int(random.Below(256));
  std::vector<std::uint8_t> source(size);
  // Squaring a uniform draw skews the counts, so code lengths differ.
  for (auto& byte : source) {
    // The result stays below alphabet and so fits a byte. With alphabet 16 the draws 0 to 3 all
    // give 0, while 14 comes from the draw 15 alone.
    const std::uint64_t r = random.Below(alphabet);
    byte = static_cast<std::uint8_t>(r * r / alphabet);
  }
  return source;
}

TEST(ArchiveReaderTest, AgreesWithTheReferenceOnValidAndMutatedArchives) {
  Random random(20261222);
  for (int round = 0; round < 400; ++round) {
    const auto source = RandomSource(random);
    const auto archive = CompressBytes(source);
    ASSERT_EQ(FastDecode(archive), source) << "round " << round;
    for (int mutation = 0; mutation < 8; ++mutation) {
      // Each mutation starts from the valid archive again, so damage does not add up.
      auto damaged = archive;
      const std::size_t at = random.Below(damaged.size());
      switch (random.Below(3)) {
        case 0:  // flip a bit
          damaged[at] ^= std::uint8_t(1u << random.Below(8));
          break;
        case 1:  // cut the file
          // The position lies below the size, so at least one byte goes, and at 0 nothing is left.
          damaged.resize(at);
          break;
        default:  // overwrite a byte
          damaged[at] = std::uint8_t(random.Below(256));
      }
      ASSERT_EQ(FastDecode(damaged), ReferenceDecode(damaged))
          << "round " << round << " mutation " << mutation;
    }
  }
}

TEST(ArchiveReaderTest, AgreesWithTheReferenceOnCyclicAndOneSidedTrees) {
  // Random records over a few positions make cycles, one-sided nodes and
  // deep walks that no writer produces.
  Random random(7);
  for (int round = 0; round < 2000; ++round) {
    // TailBitCount stays within 0 to 8, since 9 would have the archive refused before its tree
    // mattered.
    std::vector<std::uint8_t> archive = {'H', 'U', 'F', std::uint8_t(random.Below(9))};
    const int node_count = 1 + int(random.Below(6));
    archive.push_back(0);
    archive.push_back(std::uint8_t(node_count));
    // Appends one record field with 300 added, high byte first: -1 becomes 299, or 01 2B.
    const auto field = [&](int value) {
      archive.push_back(std::uint8_t((value + 300) >> 8));
      archive.push_back(std::uint8_t((value + 300) & 0xFF));
    };
    for (int r = 0; r < node_count; ++r) {
      // Positions 0 to 5 and children -1 to 5 overlap, so a node can name itself or a node above
      // it, and a record can overwrite an earlier one.
      field(int(random.Below(6)));
      field(int(random.Below(7)) - 1);
      field(int(random.Below(7)) - 1);
      field(int(random.Below(300)));
    }
    const std::size_t data = random.Below(40);
    for (std::size_t i = 0; i < data; ++i) archive.push_back(std::uint8_t(random.Below(256)));
    ASSERT_EQ(FastDecode(archive), ReferenceDecode(archive)) << "round " << round;
  }
}

TEST(ArchiveReaderTest, ReadNodeTableLeavesTheSourceAtTheDataPart) {
  const auto archive = FromHex(kAb);
  MemorySource input(archive);
  // The table ends after 6 header bytes and 3 records of 8, so the next byte read must be the
  // thirty-first, the single data byte.
  const DecoderTree tree = ReadNodeTable(input);
  EXPECT_EQ(tree.NodeCount, 3);
  EXPECT_EQ(tree.FirstNode, 254);
  EXPECT_EQ(tree.RootNode, 256);
  EXPECT_EQ(tree.TailBitCount, 2);
  std::uint8_t next = 0;
  ASSERT_EQ(input.Read({&next, 1}), 1u);
  EXPECT_EQ(next, 0x02);
}

}  // namespace
}  // namespace vorsel::codec
