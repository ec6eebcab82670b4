// Runs on several threads write the same archive bytes as one thread, and
// restore the same bytes, whatever the thread count and the data.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "codec/codec.h"
#include "codec/codec_error.h"
#include "codec/coder_tables.h"
#include "codec/source_pieces.h"
#include "reference_decoder.h"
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
      {"a last piece of one byte", SkewedBytes((1 << 20) + 1, 4)},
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

std::optional<std::vector<std::uint8_t>> DecompressOrRefuse(
    const std::vector<std::uint8_t>& archive, unsigned threads) {
  try {
    return DecompressWith(archive, threads);
  } catch (const CodecError& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kBadArchive) << error.what();
    return std::nullopt;
  }
}

TEST(ThreadsTest, RunsOfATwoBitCodeLongerThanTheWindowRestore) {
  // A zero byte of a 2-bit code, in a run of 4 Mbit: a walk that starts
  // an odd number of bits into the run reads codes of zeros too, so it never
  // falls into step there, and its chunk is decoded again from the walk
  // before. One extra byte of an odd code length before the run moves the
  // run's phase against the chunks, so one of the two sources has walks
  // out of step.
  for (const int extra : {0, 1}) {
    std::vector<std::uint8_t> source = SkewedBytes(8 << 20, 6);
    std::fill(source.begin() + (1 << 20), source.begin() + (1 << 20) + 2'000'000, 0);
    source[(1 << 20) - 1] = static_cast<std::uint8_t>(extra ? 'q' : 'e');
    MemorySource input(source);
    CoderTables tables;
    tables.CountFrequencies(input, {}, 1);
    tables.SortRange(0, 255);
    tables.BuildTree();
    tables.AssignCodes();
    ASSERT_EQ(tables.CodeTable()[0].length, 2u);
    ASSERT_EQ(tables.CodeTable()['q'].length % 2, tables.CodeTable()['e'].length % 2 ? 0u : 1u);
    const std::vector<std::uint8_t> archive = CompressWith(source, 1);
    for (const unsigned threads : {2u, 5u, 16u})
      EXPECT_EQ(DecompressWith(archive, threads), source) << extra << " " << threads;
  }
}

TEST(ThreadsTest, DamagedLongArchivesDecodeOrAreRefusedAsByTheReference) {
  // Damage in the data part leaves a whole tree, which several threads
  // decode; damage in the records mostly does not, which one thread decodes.
  Random random(12);
  const std::vector<std::uint8_t> archive = CompressWith(SkewedBytes(1 << 20, 7), 1);
  const std::size_t records_end = 6 + 8 * std::size_t(archive[4] << 8 | archive[5]);
  for (int mutation = 0; mutation < 24; ++mutation) {
    std::vector<std::uint8_t> damaged = archive;
    switch (mutation % 4) {
      case 0:  // a bit of the data part
        damaged[records_end + random.Below(damaged.size() - records_end)] ^=
            std::uint8_t(1u << random.Below(8));
        break;
      case 1:  // a byte of the records
        damaged[6 + random.Below(records_end - 6)] = std::uint8_t(random.Below(256));
        break;
      case 2:  // the file cut short
        damaged.resize(records_end + random.Below(damaged.size() - records_end));
        break;
      default:  // another count of bits in the last byte
        damaged[3] = std::uint8_t(random.Below(10));
    }
    const auto expected = fixtures::ReferenceDecode(damaged);
    for (const unsigned threads : {1u, 2u, 3u, 8u})
      ASSERT_EQ(DecompressOrRefuse(damaged, threads), expected)
          << "mutation " << mutation << ", " << threads << " threads";
  }
}

}  // namespace
}  // namespace vorsel::codec
