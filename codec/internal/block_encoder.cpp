#include "block_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "byte_map.h"

namespace vorsel::codec {
namespace {

// A value that did not occur when the source was counted gets a length no
// group of codes can take, which sends it to the checked path.
constexpr std::uint32_t kNotCoded = 255;

}  // namespace

// The codes in the form the hot loop wants: left-aligned in 64 bits, so a
// put is one shift and one or, with the lengths in a table of their own.
struct BlockEncoder::ByteCodes {
  std::array<std::uint64_t, kByteValues> left_aligned{};
  std::array<std::uint32_t, kByteValues> length{};
};

// The codes of every pair of bytes, indexed by the two bytes as they lie in
// memory (first byte low): one load and one put for two source bytes. A
// pair that has no code or whose codes exceed 56 bits gets kNotCoded.
static_assert(std::endian::native == std::endian::little,
              "pairs are indexed by two bytes loaded as one little-endian word");

// Every entry's length is written; a code only where the length is not
// kNotCoded, which is never read.
struct BlockEncoder::PairCodes {
  std::unique_ptr<std::uint64_t[]> left_aligned =
      std::make_unique_for_overwrite<std::uint64_t[]>(1 << 16);
  std::unique_ptr<std::uint8_t[]> length = std::make_unique_for_overwrite<std::uint8_t[]>(1 << 16);
};

// Codes of one length L ≤ 8 as bytes: the code of every value that has
// one, kNoFixedCode for the others (a code of at most 7 bits leaves bit 7
// free; with 8 bits every value has a code).
struct BlockEncoder::FixedCodes {
  unsigned length = 0;
  std::array<std::uint8_t, kByteValues> code{};
};

namespace {

constexpr std::uint8_t kNoFixedCode = 0xFF;

// Puts the code of one byte and flushes; false when the byte has no code.
template <typename Codes>
inline bool PutChecked(const Codes& codes, std::uint8_t byte, BitPacker& packer) {
  if (codes.length[byte] == kNotCoded) return false;
  packer.PutLeftAligned(codes.left_aligned[byte], codes.length[byte]);
  packer.FlushBits();
  return true;
}

// Four codes between two flushes when they fit, which for all but the
// rarest bytes they do.
template <typename Codes>
bool EncodeInGroups(const std::uint8_t* data, std::size_t size, const Codes& codes,
                    BitPacker& packer_out) {
  // A local packer: its byte stores could alias the caller's, which would
  // keep it in memory through the loop.
  BitPacker packer = packer_out;
  bool all_coded = true;
  std::size_t i = 0;
  for (; all_coded && i + 4 <= size; i += 4) {
    const std::uint8_t b0 = data[i], b1 = data[i + 1], b2 = data[i + 2], b3 = data[i + 3];
    const std::uint32_t l0 = codes.length[b0], l1 = codes.length[b1], l2 = codes.length[b2],
                        l3 = codes.length[b3];
    if (l0 + l1 + l2 + l3 <= kGroupBits) {
      packer.PutLeftAligned(codes.left_aligned[b0], l0);
      packer.PutLeftAligned(codes.left_aligned[b1], l1);
      packer.PutLeftAligned(codes.left_aligned[b2], l2);
      packer.PutLeftAligned(codes.left_aligned[b3], l3);
      packer.FlushBits();
    } else {
      for (int k = 0; k < 4 && all_coded; ++k) all_coded = PutChecked(codes, data[i + k], packer);
    }
  }
  for (; all_coded && i < size; ++i) all_coded = PutChecked(codes, data[i], packer);
  packer_out = packer;
  return all_coded;
}

// Three pairs (six bytes) between two flushes when they fit. Four (one load
// for eight bytes) coded text no faster and executables a fifth slower:
// their four pairs pass 56 bits often, which sends them to the checked path.
template <typename Pairs, typename Codes>
bool EncodeInPairs(const std::uint8_t* data, std::size_t size, const Pairs& pairs,
                   const Codes& codes, BitPacker& packer_out) {
  // Locals: the packer's byte stores could alias the tables' vectors.
  BitPacker packer = packer_out;
  const std::uint8_t* const pair_length = pairs.length.get();
  const std::uint64_t* const pair_code = pairs.left_aligned.get();
  constexpr std::size_t kStep = 6;
  bool all_coded = true;
  std::size_t i = 0;
  // The eight-byte load reads two bytes past the step.
  for (; all_coded && i + 8 <= size; i += kStep) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    const std::uint32_t p0 = word & 0xFFFF, p1 = (word >> 16) & 0xFFFF, p2 = (word >> 32) & 0xFFFF;
    const std::uint32_t l0 = pair_length[p0], l1 = pair_length[p1], l2 = pair_length[p2];
    if (l0 + l1 + l2 <= kGroupBits) {
      packer.PutLeftAligned(pair_code[p0], l0);
      packer.PutLeftAligned(pair_code[p1], l1);
      packer.PutLeftAligned(pair_code[p2], l2);
      packer.FlushBits();
    } else {
      for (std::size_t k = 0; k < kStep && all_coded; ++k)
        all_coded = PutChecked(codes, data[i + k], packer);
    }
  }
  for (; all_coded && i < size; ++i) all_coded = PutChecked(codes, data[i], packer);
  packer_out = packer;
  return all_coded;
}

// Eight codes of one length L ≤ 7 make 8 × L ≤ 56 bits, one put. Codes of
// 8 bits keep every piece of the data part on a byte boundary, so there the
// output is the source mapped byte by byte.
template <typename Fixed, typename Codes>
bool EncodeFixedLength(const std::uint8_t* data, std::size_t size, const Fixed& fixed,
                       const Codes& codes, BitPacker& packer_out) {
  BitPacker packer = packer_out;
  const unsigned length = fixed.length;
  if (length == 8) {
    MapBytes(fixed.code, data, packer.out(), size);
    packer.set_out(packer.out() + size);
    packer_out = packer;
    return true;
  }
  const std::uint8_t* const code = fixed.code.data();
  bool all_coded = true;
  std::size_t i = 0;
  for (; all_coded && i + 8 <= size; i += 8) {
    std::uint64_t group = 0;
    unsigned seen = 0;
    for (int k = 0; k < 8; ++k) {
      const std::uint8_t c = code[data[i + k]];
      seen |= c;
      group = group << length | c;
    }
    if ((seen & 0x80) == 0) {
      packer.Put(group, 8 * length);
      packer.FlushBits();
    } else {
      for (int k = 0; k < 8 && all_coded; ++k) all_coded = PutChecked(codes, data[i + k], packer);
    }
  }
  for (; all_coded && i < size; ++i) all_coded = PutChecked(codes, data[i], packer);
  packer_out = packer;
  return all_coded;
}

bool EncodeLongCodes(const std::uint8_t* data, std::size_t size, const CoderTables& tables,
                     BitPacker& packer) {
  for (std::size_t i = 0; i < size; ++i) {
    const Code& code = tables.CodeTable()[data[i]];
    if (code.length == 0) return false;
    packer.PutLong(code.bits, code.length);
  }
  return true;
}

}  // namespace

BlockEncoder::BlockEncoder(const CoderTables& tables)
    : BlockEncoder(tables, ChooseEncoderLoop(tables)) {}

BlockEncoder::BlockEncoder(const CoderTables& tables, EncoderLoop loop)
    : tables_(tables), loop_(loop) {
  if (loop_ == EncoderLoop::kLongCodes) return;
  auto bytes = std::make_unique<ByteCodes>();
  for (int v = 0; v < kByteValues; ++v) {
    const Code& code = tables.CodeTable()[v];
    bytes->length[v] = code.length == 0 ? kNotCoded : code.length;
    if (code.length != 0) bytes->left_aligned[v] = code.bits << (64 - code.length);
  }
  if (loop_ == EncoderLoop::kFixedLength) {
    auto fixed = std::make_unique<FixedCodes>();
    for (int v = 0; v < kByteValues; ++v) {
      const Code& code = tables.CodeTable()[v];
      fixed->code[v] = code.length == 0 ? kNoFixedCode : static_cast<std::uint8_t>(code.bits);
      if (code.length != 0) fixed->length = code.length;
    }
    fixed_ = std::move(fixed);
  }
  if (loop_ == EncoderLoop::kPairs) {
    auto pairs = std::make_unique<PairCodes>();
    for (int first = 0; first < kByteValues; ++first) {
      for (int second = 0; second < kByteValues; ++second) {
        const int index = first | second << 8;
        const std::uint32_t a = bytes->length[first], b = bytes->length[second];
        if (a == kNotCoded || b == kNotCoded || a + b > kGroupBits) {
          pairs->length[index] = kNotCoded;
          continue;
        }
        pairs->length[index] = static_cast<std::uint8_t>(a + b);
        pairs->left_aligned[index] = bytes->left_aligned[first] | bytes->left_aligned[second] >> a;
      }
    }
    pairs_ = std::move(pairs);
  }
  bytes_ = std::move(bytes);
}

BlockEncoder::~BlockEncoder() = default;

bool BlockEncoder::Encode(const std::uint8_t* data, std::size_t size, BitPacker& packer) const {
  switch (loop_) {
    case EncoderLoop::kFixedLength:
      return EncodeFixedLength(data, size, *fixed_, *bytes_, packer);
    case EncoderLoop::kPairs:
      return EncodeInPairs(data, size, *pairs_, *bytes_, packer);
    case EncoderLoop::kGroups:
      return EncodeInGroups(data, size, *bytes_, packer);
    case EncoderLoop::kLongCodes:
      return EncodeLongCodes(data, size, tables_, packer);
  }
  return false;
}

}  // namespace vorsel::codec
