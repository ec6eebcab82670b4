// Archives of the worked examples, byte for byte, and their way back.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace vorsel::codec {
namespace {

using fixtures::Bytes;
using fixtures::CompressBytes;
using fixtures::DecompressBytes;
using fixtures::FromHex;

// One source and its whole archive as hex text; the spaces in the text only group the bytes.
struct Example {
  const char* name;
  std::vector<std::uint8_t> source;
  std::string archive_hex;
};

std::vector<std::uint8_t> Repeated(std::initializer_list<std::pair<char, int>> runs) {
  std::vector<std::uint8_t> out;
  for (const auto& [value, count] : runs) out.insert(out.end(), count, value);
  return out;
}

// Each archive starts with the letters HUF, the number of bits used in a partly filled last code
// byte (0 if there is none) and a two-byte record count, high byte first. Eight-byte records
// follow, then the code bits. A leaf's last field is 300 plus its byte value: 01 8D is 397, so 'a'
// (97). The step to a node's first child is a 1 bit, to the second a 0 bit, and a partial last
// byte keeps its bits at the low end: "abb" is 1 0 0, stored as 04 with a bit count of 3.
const Example kExamples[] = {
    {"abracadabra", Bytes("abracadabra"),
     "48 55 46 07 00 09"
     "02 27 01 2B 01 2B 01 8F  02 28 01 2B 01 2B 01 90  02 29 01 2B 01 2B 01 8E"
     "02 2A 01 2B 01 2B 01 9E  02 2B 02 27 02 28 02 2C  02 2C 02 29 02 2A 02 2D"
     "02 2D 01 2B 01 2B 01 8D  02 2E 02 2B 02 2C 02 2E  02 2F 02 2D 02 2E 02 2F"
     "91 75 11"},
    {"empty", {}, "48 55 46 00 00 00"},
    {"ab", Bytes("ab"),
     "48 55 46 02 00 03  02 2A 01 2B 01 2B 01 8D  02 2B 01 2B 01 2B 01 8E"
     "02 2C 02 2A 02 2B 02 2C  02"},
    {"abb", Bytes("abb"),
     "48 55 46 03 00 03  02 2A 01 2B 01 2B 01 8D  02 2B 01 2B 01 2B 01 8E"
     "02 2C 02 2A 02 2B 02 2C  04"},
    {"abc", Bytes("abc"),
     "48 55 46 05 00 05  02 29 01 2B 01 2B 01 8D  02 2A 01 2B 01 2B 01 8E"
     "02 2B 01 2B 01 2B 01 8F  02 2C 02 29 02 2A 02 2C  02 2D 02 2B 02 2C 02 2D  09"},
    // One value: the weight-0 value 255 below it is the second leaf, and
    // each source byte is one 0 bit.
    {"aaaa", Bytes("aaaa"),
     "48 55 46 04 00 03  02 2A 01 2B 01 2B 02 2B  02 2B 01 2B 01 2B 01 8D"
     "02 2C 02 2A 02 2B 02 2C  00"},
};

TEST(WorkedExamplesTest, ArchivesComeOutByteForByte) {
  for (const Example& example : kExamples) {
    SCOPED_TRACE(example.name);
    EXPECT_EQ(CompressBytes(example.source), FromHex(example.archive_hex));
  }
}

// Decodes the literal bytes, not fresh compressor output, so that matching mistakes in both
// directions cannot cancel out.
TEST(WorkedExamplesTest, ArchivesRestoreTheirSources) {
  for (const Example& example : kExamples) {
    SCOPED_TRACE(example.name);
    EXPECT_EQ(DecompressBytes(FromHex(example.archive_hex)), example.source);
  }
}

TEST(WorkedExamplesTest, ArchiveSizesOfTheLargerSources) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> source;
    std::size_t archive_size;
    int tail_bits;
  };
  // The size is 6 header bytes, 8 per record and the code bits rounded up to bytes: 6 + 3 * 8 +
  // 133 = 163 and 6 + 5 * 8 + 134 = 180.
  const Case cases[] = {
      // Two one-bit codes: 1060 bits.
      {"530 a and 530 b", Repeated({{'a', 530}, {'b', 530}}), 163, 4},
      // Codes 0, 10, 11: 1066 + 4 + 2 = 1072 bits, a multiple of 8.
      {"1066 a, 2 b, 1 c", Repeated({{'a', 1066}, {'b', 2}, {'c', 1}}), 180, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto archive = CompressBytes(c.source);
    EXPECT_EQ(archive.size(), c.archive_size);
    EXPECT_EQ(archive[3], c.tail_bits);
    EXPECT_EQ(DecompressBytes(archive), c.source);
  }
}

TEST(WorkedExamplesTest, AllByteValuesOnceGive511RecordsAndEightBitCodes) {
  std::vector<std::uint8_t> source;
  // The counter is an int because a std::uint8_t would wrap to 0 and never reach 256.
  for (int v = 0; v < 256; ++v) source.push_back(static_cast<std::uint8_t>(v));
  const auto archive = CompressBytes(source);
  // Stops the test on a wrong size, since the checks below index up to the last byte.
  ASSERT_EQ(archive.size(), 6u + 511 * 8 + 256);
  EXPECT_EQ(archive[3], 0);
  EXPECT_EQ(archive[4], 0x01);
  EXPECT_EQ(archive[5], 0xFF);
  // Index fields run from 300 to 810 in table order.
  EXPECT_EQ(archive[6] * 256 + archive[7], 300);
  EXPECT_EQ(archive[6 + 510 * 8] * 256 + archive[7 + 510 * 8], 810);
  // The code of v is 255 − v.
  for (int v = 0; v < 256; ++v) EXPECT_EQ(archive[6 + 511 * 8 + v], 255 - v);
  EXPECT_EQ(DecompressBytes(archive), source);
}

}  // namespace
}  // namespace vorsel::codec
