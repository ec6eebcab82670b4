// The loops each processor level takes. ctest runs the loop suites once per
// level, with VORSEL_TEST_FEATURES_OFF naming what that level turns off; this
// test asks the processor itself and checks that every chooser honours the
// level, so that a run meant for the plain loops cannot quietly take the
// fast ones (or the other way round).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "byte_map.h"
#include "codec/archive_reader.h"
#include "interleaved_walks.h"
#include "processor_features.h"
#include "span_decoder.h"
#include "test_support.h"
#include "tree_shape.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#define VORSEL_TEST_X86 1
#endif

namespace vorsel::codec {
namespace {

bool TurnedOff(std::string_view feature) {
  const char* const off = std::getenv("VORSEL_TEST_FEATURES_OFF");
  std::string_view words = off ? off : "";
  while (!words.empty()) {
    const std::size_t comma = words.find(',');
    if (words.substr(0, comma) == feature) return true;
    words = comma == std::string_view::npos ? std::string_view() : words.substr(comma + 1);
  }
  return false;
}

struct Expected {
  ByteMapPath byte_map = ByteMapPath::kScalar;
  WalkLoop walk = WalkLoop::kPlain;
};

Expected LoopsOfThisLevel() {
  Expected expected;
#ifdef VORSEL_TEST_X86
  if (__builtin_cpu_supports("avx2") && !TurnedOff("avx2")) expected.byte_map = ByteMapPath::kAvx2;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  const bool movbe = __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_MOVBE) != 0;
  const bool bmi2 = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  if (bmi2 && movbe && !TurnedOff("bmi2") && !TurnedOff("movbe"))
    expected.walk = WalkLoop::kBmi2Movbe;
#endif
  return expected;
}

TEST(ProcessorLevelTest, EveryChooserTakesTheLoopsOfThisLevel) {
  const Expected expected = LoopsOfThisLevel();
  const char* const off = std::getenv("VORSEL_TEST_FEATURES_OFF");
  SCOPED_TRACE(std::string("features off: ") + (off ? off : "none"));
  EXPECT_EQ(FastestByteMapPath(), expected.byte_map);
  EXPECT_EQ(CanTakeByteMapPath(ByteMapPath::kAvx2), expected.byte_map == ByteMapPath::kAvx2);
  EXPECT_EQ(FastestWalkLoop(), expected.walk);

  // The decoder a restore builds takes the same loop.
  const auto archive = fixtures::CompressBytes(fixtures::SkewedBytes(1 << 16, 5));
  MemorySource source(archive);
  const DecoderTree tree = ReadNodeTable(source);
  const SpanDecoder decoder(tree, InspectTree(tree), 13);
  EXPECT_EQ(decoder.walk_loop(), expected.walk);
}

void SetFeaturesOff(const char* words) {
#ifdef _WIN32
  _putenv_s("VORSEL_TEST_FEATURES_OFF", words);
#else
  ::setenv("VORSEL_TEST_FEATURES_OFF", words, 1);
#endif
}

TEST(ProcessorLevelTest, AnUnknownFeatureIsRefusedNotIgnored) {
  // Asked in a child started afresh, whose environment alone names the
  // unknown word and which has asked nothing yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetFeaturesOff("avx2,sse9");
        try {
          UsableProcessorFeatures();
        } catch (const std::invalid_argument& error) {
          std::fputs(error.what(), stderr);
          std::exit(3);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "names \"sse9\"");
}

}  // namespace
}  // namespace vorsel::codec
