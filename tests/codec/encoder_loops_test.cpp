// Each encoder loop packs a block exactly as the code table says, and each
// is the one chosen for the tables it serves. The long-codes loop serves
// trees deeper than a group's 56 bits, which only sources of about 10^11
// bytes grow; it takes any tables, so here it packs ordinary ones, and the
// bit packer's test puts codes of every length up to 64 through its put.
#include <gtest/gtest.h>

#include "block_encoder.h"
#include "codec/coder_tables.h"
#include "test_support.h"

namespace vorsel::codec {
namespace {

using fixtures::Random;

CoderTables TablesOf(const std::vector<std::uint8_t>& source) {
  CoderTables tables;
  MemorySource in(source);
  tables.CountFrequencies(in, {}, 1);
  tables.SortRange(0, 255);
  tables.BuildTree();
  tables.AssignCodes();
  return tables;
}

// The codes of `source` one bit at a time, as the archive's data part
// holds them; the partial last byte left-aligned, as the packer keeps it.
std::vector<std::uint8_t> PackedOneBitAtATime(const CoderTables& tables,
                                              const std::vector<std::uint8_t>& source) {
  std::vector<std::uint8_t> out;
  unsigned bits = 0;
  for (const std::uint8_t byte : source) {
    const Code& code = tables.CodeTable()[byte];
    for (unsigned i = code.length; i-- > 0;) {
      if (bits % 8 == 0) out.push_back(0);
      out.back() |= static_cast<std::uint8_t>(((code.bits >> i) & 1) << (7 - bits % 8));
      ++bits;
    }
  }
  return out;
}

std::vector<std::uint8_t> Encoded(const BlockEncoder& encoder,
                                  const std::vector<std::uint8_t>& source) {
  std::vector<std::uint8_t> out(8 * source.size() + 16, 0);
  BitPacker packer(out.data());
  EXPECT_TRUE(encoder.Encode(source.data(), source.size(), packer));
  const std::size_t whole = static_cast<std::size_t>(packer.out() - out.data());
  if (packer.pending_bits() != 0)
    out[whole] = static_cast<std::uint8_t>(packer.PartialByte() << (8 - packer.pending_bits()));
  out.resize(whole + (packer.pending_bits() != 0));
  return out;
}

TEST(EncoderLoopTest, EveryLoopPacksAsTheCodeTableSays) {
  Random random(23);
  std::vector<std::uint8_t> random_bytes(5000);
  for (auto& byte : random_bytes) byte = static_cast<std::uint8_t>(random.Next());
  struct Case {
    const char* name;
    std::vector<std::uint8_t> source;
    EncoderLoop chosen;
  };
  const Case cases[] = {
      {"every value equally often", fixtures::EveryValueEquallyOften(4096),
       EncoderLoop::kFixedLength},
      {"skewed, short", fixtures::SkewedBytes(5000, 3), EncoderLoop::kGroups},
      {"random, short", random_bytes, EncoderLoop::kGroups},
      {"skewed, long", fixtures::SkewedBytes(std::size_t{1} << 18, 4), EncoderLoop::kPairs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CoderTables tables = TablesOf(c.source);
    const std::vector<std::uint8_t> expected = PackedOneBitAtATime(tables, c.source);
    const BlockEncoder chosen(tables);
    EXPECT_EQ(chosen.loop(), c.chosen);
    EXPECT_EQ(Encoded(chosen, c.source), expected);
    const BlockEncoder long_codes(tables, EncoderLoop::kLongCodes);
    EXPECT_EQ(long_codes.loop(), EncoderLoop::kLongCodes);
    EXPECT_EQ(Encoded(long_codes, c.source), expected);
  }
}

TEST(EncoderLoopTest, AByteWithoutACodeIsRefusedByEveryLoop) {
  const std::vector<std::uint8_t> source = fixtures::SkewedBytes(5000, 6);
  const CoderTables tables = TablesOf(source);
  int uncoded = 0;
  while (tables.CodeTable()[uncoded].length != 0) ++uncoded;
  const std::vector<std::uint8_t> stray = {source[0], static_cast<std::uint8_t>(uncoded)};
  const BlockEncoder chosen(tables);
  const BlockEncoder long_codes(tables, EncoderLoop::kLongCodes);
  for (const BlockEncoder* encoder : {&chosen, &long_codes}) {
    std::vector<std::uint8_t> out(64);
    BitPacker packer(out.data());
    EXPECT_FALSE(encoder->Encode(stray.data(), stray.size(), packer));
  }
}

}  // namespace
}  // namespace vorsel::codec
