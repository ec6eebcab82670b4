// The interleaved walks of one thread restore every span exactly as the
// reference decoder does, whatever the walk count, the cuts and the bit
// phase at which a span starts.
#include "span_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "codec/archive_format.h"
#include "reference_decoder.h"
#include "speed_choices.h"
#include "test_support.h"

namespace vorsel::codec {
namespace {

using fixtures::CompressBytes;
using fixtures::EveryValueEquallyOften;
using fixtures::Random;
using fixtures::ReferenceDecode;
using fixtures::SkewedBytes;

// A run of zero bytes, whose code is 2 bits, far longer than the window in
// which a walk may fall into step.
std::vector<std::uint8_t> RunOfATwoBitCode() {
  std::vector<std::uint8_t> out = SkewedBytes(1 << 19, 2);
  std::fill(out.begin() + (1 << 17), out.begin() + (1 << 17) + 150'000, 0);
  return out;
}

std::vector<std::uint8_t> TwoValues(std::size_t size) {
  Random random(3);
  std::vector<std::uint8_t> out(size);
  for (auto& byte : out) byte = random.Below(2) ? 'a' : 'b';
  return out;
}

// Counts that grow like the Fibonacci numbers give codes up to 24 bits,
// longer than either lookup table.
std::vector<std::uint8_t> CodesLongerThanTheTable() {
  std::vector<std::uint8_t> out;
  std::uint64_t a = 1, b = 1;
  for (int value = 0; value < 25; ++value) {
    out.insert(out.end(), a, std::uint8_t(value));
    b = a + b;
    a = b - a;
  }
  Random random(4);
  for (std::size_t i = out.size() - 1; i > 0; --i) std::swap(out[i], out[random.Below(i + 1)]);
  return out;
}

// The data part of an archive as the readers hold it: the last byte's bits
// moved to its top, eight zero bytes after.
struct DataPart {
  DecoderTree tree;
  TreeShape shape;
  std::vector<std::uint8_t> bytes;
  std::uint64_t bits = 0;
};

DataPart ReadDataPart(const std::vector<std::uint8_t>& archive) {
  DataPart part;
  MemorySource source(archive);
  part.tree = ReadNodeTable(source);
  part.shape = InspectTree(part.tree);
  const std::size_t start = kHeaderSize + std::size_t(part.tree.NodeCount) * kRecordSize;
  part.bytes.assign(archive.begin() + std::ptrdiff_t(start), archive.end());
  const int tail = part.tree.TailBitCount % 8 == 0 ? 8 : part.tree.TailBitCount;
  part.bits = (part.bytes.size() - 1) * 8 + tail;
  part.bytes.back() = std::uint8_t(part.bytes.back() << (8 - tail));
  part.bytes.resize(part.bytes.size() + 8, 0);
  return part;
}

struct Restored {
  std::vector<std::uint8_t> bytes;
  int redone = 0;
};

// Decodes `part` in spans of `span_bits` (the last one shorter), carrying
// the walk from each span to the next.
Restored DecodeInSpans(const DataPart& part, int walks, std::uint64_t span_bits) {
  const SpanDecoder decoder(part.tree, part.shape, ChooseLookupBits(part.shape, part.bytes.size()),
                            walks);
  Restored restored;
  WalkState state{0, part.tree.RootNode};
  while (state.position < part.bits) {
    const std::uint64_t to = std::min(part.bits, state.position + span_bits);
    std::vector<std::uint8_t> out(decoder.OutputCapacity(to - state.position));
    const SpanOutput output = decoder.Decode(part.bytes.data(), 0, state, to, out.data());
    EXPECT_EQ(state.position, to);
    for (int k = 0; k < output.count; ++k) {
      const auto piece = out.begin() + std::ptrdiff_t(output.pieces[k].offset);
      restored.bytes.insert(restored.bytes.end(), piece,
                            piece + std::ptrdiff_t(output.pieces[k].size));
    }
    restored.redone += output.redone;
  }
  return restored;
}

struct Source {
  const char* name;
  std::vector<std::uint8_t> bytes;
};

std::vector<Source> HardCases() {
  return {
      {"skewed text-like bytes", SkewedBytes(300'000, 1)},
      {"a run of a 2-bit code longer than the window", RunOfATwoBitCode()},
      {"256 equally frequent values", EveryValueEquallyOften(1 << 18)},
      {"one value", std::vector<std::uint8_t>(100'003, 'x')},
      {"two values", TwoValues(100'005)},
      {"codes longer than the lookup table", CodesLongerThanTheTable()},
  };
}

TEST(SpanDecoderTest, EveryWalkCountAndCutRestoresAsTheReference) {
  // A whole data part in one span, and spans of an odd number of bits,
  // which start at every bit phase, inside codes too.
  for (const Source& source : HardCases()) {
    SCOPED_TRACE(source.name);
    const std::vector<std::uint8_t> archive = CompressBytes(source.bytes);
    const DataPart part = ReadDataPart(archive);
    ASSERT_TRUE(part.shape.whole);
    ASSERT_EQ(ReferenceDecode(archive), source.bytes);
    for (int walks = 1; walks <= kMaxSpanWalks; ++walks) {
      for (const std::uint64_t span_bits : {part.bits, std::uint64_t{77'777}}) {
        SCOPED_TRACE(::testing::Message() << walks << " walks, spans of " << span_bits);
        EXPECT_EQ(DecodeInSpans(part, walks, span_bits).bytes, source.bytes);
      }
    }
  }
}

TEST(SpanDecoderTest, WalksThatNeverFallIntoStepAreDecodedAgain) {
  // The fixture is only worth its name if some walk count cuts the run at
  // an odd bit, where a walk reads codes of zeros out of step.
  const std::vector<std::uint8_t> source = RunOfATwoBitCode();
  const DataPart part = ReadDataPart(CompressBytes(source));
  int redone = 0;
  for (int walks = 2; walks <= kMaxSpanWalks; ++walks) {
    const Restored restored = DecodeInSpans(part, walks, part.bits);
    EXPECT_EQ(restored.bytes, source) << walks << " walks";
    redone += restored.redone;
  }
  EXPECT_GT(redone, 0);
}

TEST(SpanDecoderTest, LastBytesOfOneToSevenBitsRestore) {
  const std::vector<std::uint8_t> skewed = SkewedBytes(70'000, 5);
  std::vector<bool> seen(8);
  for (std::size_t size = 60'000; size < 60'100; ++size) {
    const std::vector<std::uint8_t> source(skewed.begin(), skewed.begin() + std::ptrdiff_t(size));
    const std::vector<std::uint8_t> archive = CompressBytes(source);
    const int tail = archive[3];
    if (tail == 0 || seen[tail]) continue;
    seen[tail] = true;
    const DataPart part = ReadDataPart(archive);
    for (int walks = 1; walks <= kMaxSpanWalks; ++walks)
      EXPECT_EQ(DecodeInSpans(part, walks, part.bits).bytes, source)
          << "tail " << tail << ", " << walks << " walks";
  }
  EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), true), 7);
}

}  // namespace
}  // namespace vorsel::codec
