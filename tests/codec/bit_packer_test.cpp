/*
 * Packs random codes of 1 to 64 bits twice, once with BitPacker and once as a string of 0 and 1
 * characters that PackPlainly turns into bytes. Both ways must give the same bytes, a partly
 * filled last one included.
 */
#include "bit_packer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace vorsel::codec {
namespace {

// Packs a bit string the plain way: eight characters to a byte, the rest
// right-aligned in a last byte.
std::vector<std::uint8_t> PackPlainly(const std::string& bits) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  for (; i + 8 <= bits.size(); i += 8)
    out.push_back(std::uint8_t(std::stoi(bits.substr(i, 8), nullptr, 2)));
  // The leftover bits sit at the low end: 1111000010 gives F0 and then 02.
  if (i < bits.size()) out.push_back(std::uint8_t(std::stoi(bits.substr(i), nullptr, 2)));
  return out;
}

TEST(BitPackerTest, PacksCodesOfEveryLengthLikeTheBitString) {
  fixtures::Random random(99);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::uint8_t> out(64 * 200 / 8 + 16);
    BitPacker packer(out.data());
    std::string bits;
    const int codes = 1 + int(random.Below(200));
    for (int c = 0; c < codes; ++c) {
      const unsigned length = 1 + unsigned(random.Below(64));
      // Shifting a 64-bit value by 64 is undefined, so a code of full length takes the draw as it
      // is.
      const std::uint64_t code =
          length == 64 ? random.Next() : random.Next() & ((1ull << length) - 1);
      packer.PutLong(code, length);
      for (int b = int(length) - 1; b >= 0; --b) bits += (code >> b) & 1 ? '1' : '0';
    }
    std::vector<std::uint8_t> packed(out.data(), packer.out());
    if (packer.pending_bits() != 0) packed.push_back(packer.PartialByte());
    ASSERT_EQ(packed, PackPlainly(bits)) << "round " << round;
    // Whole bytes must have gone out, which leaves 0 to 7 bits pending.
    EXPECT_EQ(packer.pending_bits(), bits.size() % 8);
  }
}

}  // namespace
}  // namespace vorsel::codec
