#include <gtest/gtest.h>

#include "block_size.h"
#include "codec/codec_error.h"
#include "codec/coder_tables.h"
#include "reference_decoder.h"
#include "test_support.h"

namespace vorsel::codec {
namespace {

using fixtures::CompressBytes;
using fixtures::DecompressBytes;
using fixtures::Random;

std::vector<std::uint8_t> RandomBytes(Random& random, std::size_t size, int alphabet) {
  std::vector<std::uint8_t> out(size);
  for (auto& byte : out) byte = std::uint8_t(random.Below(alphabet));
  return out;
}

TEST(RoundTripTest, SizesAroundBlockAndBufferEdges) {
  Random random(1);
  const std::size_t sizes[] = {0,
                               1,
                               2,
                               255,
                               256,
                               257,
                               511,
                               512,
                               513,
                               4095,
                               4096,
                               kBlockSize - 1,
                               kBlockSize,
                               kBlockSize + 1,
                               2 * kBlockSize + 17};
  for (const std::size_t size : sizes) {
    for (const int alphabet : {1, 2, 17, 256}) {
      SCOPED_TRACE(::testing::Message() << size << " bytes over " << alphabet << " values");
      const auto source = RandomBytes(random, size, alphabet);
      const auto archive = CompressBytes(source);
      ASSERT_EQ(DecompressBytes(archive), source);
    }
  }
}

TEST(RoundTripTest, SourcesInMemoryGiveTheArchiveOfReadsIntoBlocks) {
  // One thread counts and codes a source in memory where it lies, and any
  // other source through blocks of its own: every encoder loop (codes of
  // one length, groups, pairs) at the blocks' edges must give the same bytes.
  Random random(19);
  const std::size_t sizes[] = {
      1, 9, kBlockSize - 1, kBlockSize, kBlockSize + 1, 3 * kBlockSize + 5};
  for (const std::size_t size : sizes) {
    for (const int alphabet : {2, 17, 256}) {
      const auto source = alphabet == 17 ? fixtures::SkewedBytes(size, random.Next())
                                         : RandomBytes(random, size, alphabet);
      MemorySource in_place(source);
      fixtures::MisreportedSource in_blocks(source, source.size());
      ASSERT_TRUE(in_place.InMemory());
      ASSERT_FALSE(in_blocks.InMemory());
      MemorySink from_memory, from_blocks;
      Compress(in_place, from_memory, {}, 1);
      Compress(in_blocks, from_blocks, {}, 1);
      EXPECT_EQ(from_memory.bytes(), from_blocks.bytes())
          << size << " bytes of " << alphabet << " values";
    }
  }
}

TEST(RoundTripTest, DataPartsAroundTheReadersBlockEdge) {
  // All 256 values equally often give 8-bit codes, so the data part is as
  // long as the source: these sizes put the archive's last byte on, before
  // and after the reader's block boundary.
  for (const std::size_t size :
       {kBlockSize - 16, kBlockSize - 1, kBlockSize, kBlockSize + 1, kBlockSize + 16}) {
    std::vector<std::uint8_t> source(size / 256 * 256);
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = std::uint8_t(i * 7);
    const auto archive = CompressBytes(source);
    ASSERT_EQ(DecompressBytes(archive), source) << size;
  }
}

TEST(RoundTripTest, BitTotalsOnMultiplesOf8And120) {
  // Two one-bit codes: n bytes make n bits.
  for (const std::size_t bits : {8u, 120u, 240u, 960u, 119u, 121u, 1024u}) {
    std::vector<std::uint8_t> source(bits);
    for (std::size_t i = 0; i < bits; ++i) source[i] = i % 3 ? 'a' : 'b';
    const auto archive = CompressBytes(source);
    EXPECT_EQ(archive[3], bits % 8) << bits;
    EXPECT_EQ(archive.size(), 6 + 24 + (bits + 7) / 8) << bits;
    EXPECT_EQ(DecompressBytes(archive), source) << bits;
  }
}

TEST(RoundTripTest, CodesLongerThanTheFastTablesAndTheFourCodeGroups) {
  // Fibonacci counts make a chain: 30 values give codes of up to 29 bits.
  std::vector<std::uint8_t> source;
  std::uint64_t a = 1, b = 1;
  for (int v = 0; v < 30; ++v) {
    source.insert(source.end(), a, std::uint8_t(v));
    const std::uint64_t next = a + b;
    a = b;
    b = next;
  }
  Random random(3);
  for (std::size_t i = source.size() - 1; i > 0; --i)
    std::swap(source[i], source[random.Below(i + 1)]);

  MemorySource input(source);
  CoderTables tables;
  tables.CountFrequencies(input);
  tables.SortRange(0, 255);
  tables.BuildTree();
  tables.AssignCodes();
  unsigned longest = 0;
  for (const Code& code : tables.CodeTable()) longest = std::max(longest, code.length);
  EXPECT_EQ(longest, 29u);

  const auto archive = CompressBytes(source);
  EXPECT_EQ(DecompressBytes(archive), source);
  EXPECT_EQ(fixtures::ReferenceDecode(archive), source);
}

TEST(RoundTripTest, LongDataPartsWithShortCodesTakeTheWiderTable) {
  // A data part of several MiB whose commonest codes are short makes the
  // decoder resolve 14 bits per lookup; damage near its end must still be
  // found or decoded exactly as the reference does.
  Random random(11);
  std::vector<std::uint8_t> source(3 << 20);
  for (auto& byte : source) {
    const std::uint64_t r = random.Below(60);
    byte = std::uint8_t('a' + r * r / 60);
  }
  auto archive = CompressBytes(source);
  ASSERT_GT(archive.size(), std::size_t{1} << 20);
  EXPECT_EQ(DecompressBytes(archive), source);
  for (int mutation = 0; mutation < 20; ++mutation) {
    auto damaged = archive;
    damaged[damaged.size() - 1 - random.Below(4096)] ^= std::uint8_t(1u << random.Below(8));
    std::optional<std::vector<std::uint8_t>> fast;
    try {
      fast = DecompressBytes(damaged);
    } catch (const CodecError&) {
    }
    ASSERT_EQ(fast, fixtures::ReferenceDecode(damaged)) << mutation;
  }
}

TEST(RoundTripTest, RandomSourcesAgreeWithTheReference) {
  Random random(42);
  for (int round = 0; round < 200; ++round) {
    const auto source = RandomBytes(random, random.Below(3000), 1 + int(random.Below(256)));
    const auto archive = CompressBytes(source);
    ASSERT_EQ(fixtures::ReferenceDecode(archive), source) << round;
    ASSERT_EQ(DecompressBytes(archive), source) << round;
  }
}

}  // namespace
}  // namespace vorsel::codec
