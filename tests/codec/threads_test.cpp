// Runs on several threads write the same archive bytes as one thread, and
// restore the same bytes, whatever the thread count and the data.
#include <gtest/gtest.h>

#include <set>

#include "codec/codec.h"
#include "codec/coder_tables.h"
#include "codec/source_pieces.h"
#include "test_support.h"

namespace vorsel::codec {
namespace {

using fixtures::Random;

std::vector<std::uint8_t> CompressWith(const std::vector<std::uint8_t>& source, unsigned threads) {
  MemorySource input(source);
  MemorySink output;
  Compress(input, output, {}, threads);
  return output.bytes();
}

std::vector<std::uint8_t> DecompressWith(const std::vector<std::uint8_t>& archive,
                                         unsigned threads) {
  MemorySource input(archive);
  MemorySink output;
  Decompress(input, output, {}, threads);
  return output.bytes();
}

// Bytes drawn with skewed odds, so that codes of many lengths occur.
std::vector<std::uint8_t> SkewedBytes(std::size_t size, std::uint64_t seed) {
  Random random(seed);
  std::vector<std::uint8_t> out(size);
  for (auto& byte : out) {
    const std::uint64_t r = random.Below(1000);
    byte = std::uint8_t(r < 300 ? 'e' : r < 500 ? ' ' : r < 900 ? 'a' + r % 26 : r % 256);
  }
  return out;
}

std::vector<std::uint8_t> EveryValueEquallyOften(std::size_t size) {
  std::vector<std::uint8_t> out(size);
  for (std::size_t i = 0; i < size; ++i) out[i] = std::uint8_t(i * 7);
  return out;
}

struct Source {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

std::vector<Source> Sources() {
  return {
      {"skewed, 17 pieces", SkewedBytes((16 << 16) + 12345, 1)},
      {"skewed, 3 MiB", SkewedBytes(3 << 20, 2)},
      {"shorter than one piece", SkewedBytes(1000, 3)},
      {"two pieces, the second of one byte", SkewedBytes((1 << 17) + 1, 4)},
      {"all codes 8 bits", EveryValueEquallyOften(1 << 21)},
      {"one value", std::vector<std::uint8_t>(1 << 20, 'x')},
  };
}

TEST(ThreadsTest, ArchivesAndRestoresAreTheSameForEveryThreadCount) {
  for (const Source& source : Sources()) {
    SCOPED_TRACE(source.name);
    const std::vector<std::uint8_t> one_thread = CompressWith(source.bytes, 1);
    ASSERT_EQ(DecompressWith(one_thread, 1), source.bytes);
    // 64 threads are more than the pieces of every source here.
    for (const unsigned threads : {2u, 3u, 7u, 64u}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads");
      EXPECT_EQ(CompressWith(source.bytes, threads), one_thread);
      EXPECT_EQ(DecompressWith(one_thread, threads), source.bytes);
    }
  }
}

TEST(ThreadsTest, PiecesMeetAtEveryBitPhase) {
  // The fixture is only worth its name if its pieces start at all 8 phases.
  const std::vector<std::uint8_t> source = SkewedBytes(64 << 16, 5);
  MemorySource input(source);
  CoderTables tables;
  tables.CountFrequencies(input, {}, 2);
  tables.SortRange(0, 255);
  tables.BuildTree();
  tables.AssignCodes();
  std::set<std::uint64_t> phases;
  std::uint64_t offset = 0;
  for (const PieceCounts& piece : tables.PieceCountTable()) {
    phases.insert(offset % 8);
    for (int v = 0; v < kByteValues; ++v) offset += piece[v] * tables.CodeTable()[v].length;
  }
  ASSERT_EQ(phases.size(), 8u);
  EXPECT_EQ(CompressWith(source, 5), CompressWith(source, 1));
}

}  // namespace
}  // namespace vorsel::codec
