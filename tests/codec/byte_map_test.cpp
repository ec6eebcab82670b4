// Codes of one length restore (and compress) as a map of groups, which must
// give what the walk through the tree gives, on every processor path.
#include "byte_map.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>

#include "codec/archive_reader.h"
#include "codec/codec_error.h"
#include "reference_decoder.h"
#include "test_support.h"
#include "tree_shape.h"

namespace vorsel::codec {
namespace {

using fixtures::CompressWith;
using fixtures::DecompressBytes;
using fixtures::Random;
using fixtures::ReferenceDecode;

TEST(ByteMapTest, EveryPathMapsLikeTheTable) {
  // The scalar path is taken here by name, whatever the processor has.
  Random random(1);
  std::array<std::uint8_t, 256> map;
  std::iota(map.begin(), map.end(), 0);
  for (std::size_t i = 255; i > 0; --i) std::swap(map[i], map[random.Below(i + 1)]);
  std::vector<std::uint8_t> in(4096 + 77);
  for (auto& byte : in) byte = std::uint8_t(random.Next());
  std::vector<std::uint8_t> expected(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) expected[i] = map[in[i]];

  int paths = 0;
  for (const ByteMapPath path : {ByteMapPath::kScalar, ByteMapPath::kAvx2}) {
    if (!CanTakeByteMapPath(path)) continue;
    ++paths;
    for (const std::size_t size : {0, 1, 31, 32, 63, 64, 65, 200, 4096 + 77}) {
      SCOPED_TRACE(::testing::Message() << "path " << int(path) << ", " << size << " bytes");
      std::vector<std::uint8_t> out(size + 1, 0xA5);
      MapBytes(map, in.data(), out.data(), size, path);
      EXPECT_TRUE(std::equal(out.begin(), out.begin() + std::ptrdiff_t(size), expected.begin()));
      EXPECT_EQ(out[size], 0xA5) << "a byte past the end was written";
      std::vector<std::uint8_t> in_place(in.begin(), in.begin() + std::ptrdiff_t(size));
      MapBytes(map, in_place.data(), in_place.data(), size, path);
      EXPECT_TRUE(std::equal(in_place.begin(), in_place.end(), expected.begin()));
    }
  }
  EXPECT_GE(paths, 1);
}

// 2^length values, each as often as every other, in a shuffled order: every
// code is `length` bits long.
std::vector<std::uint8_t> EquallyFrequent(int length, std::size_t copies) {
  std::vector<std::uint8_t> out;
  for (std::size_t c = 0; c < copies; ++c)
    for (int v = 0; v < 1 << length; ++v) out.push_back(std::uint8_t(v * 37 + 11));
  Random random{std::uint64_t(length)};
  for (std::size_t i = out.size() - 1; i > 0; --i) std::swap(out[i], out[random.Below(i + 1)]);
  return out;
}

TEST(ByteMapTest, CodesOfEveryLengthCompressAndRestoreAsTheTreeWalk) {
  for (int length = 1; length <= 8; ++length) {
    SCOPED_TRACE(::testing::Message() << length << "-bit codes");
    // An odd count of copies leaves a partial last byte for most lengths;
    // pieces of the parallel passes start at other bit phases.
    const std::vector<std::uint8_t> source = EquallyFrequent(length, 4099);
    const std::vector<std::uint8_t> archive = CompressWith(source, 1);
    MemorySource input(archive);
    const TreeShape shape = InspectTree(ReadNodeTable(input));
    ASSERT_EQ(shape.shortest_code, length);
    ASSERT_EQ(shape.longest_code, length);
    EXPECT_EQ(ReferenceDecode(archive), source);
    EXPECT_EQ(DecompressBytes(archive), source);
    EXPECT_EQ(CompressWith(source, 3), archive);
  }
}

std::optional<std::vector<std::uint8_t>> DecompressOrRefuse(
    const std::vector<std::uint8_t>& archive, unsigned threads) {
  try {
    MemorySource input(archive);
    MemorySink output;
    Decompress(input, output, {}, threads);
    return output.bytes();
  } catch (const CodecError& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kBadArchive) << error.what();
    return std::nullopt;
  }
}

TEST(ByteMapTest, DamagedArchivesOfOneCodeLengthDecodeOrAreRefusedAsByTheReference) {
  // Damage to the data part or the last byte's bit count keeps the tree of
  // one code length, which the map restores; damage to a record mostly
  // breaks it, which the walk through the tree refuses or restores.
  Random random(9);
  for (const int length : {3, 8}) {
    const std::vector<std::uint8_t> archive = CompressWith(EquallyFrequent(length, 2053), 1);
    for (int mutation = 0; mutation < 12; ++mutation) {
      const std::vector<std::uint8_t> damaged = fixtures::DamagedCopy(archive, mutation, random);
      const auto expected = ReferenceDecode(damaged);
      for (const unsigned threads : {1u, 3u})
        ASSERT_EQ(DecompressOrRefuse(damaged, threads), expected)
            << length << "-bit codes, mutation " << mutation << ", " << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace vorsel::codec
