// The ".HUF" archive, byte for byte:
//
//   offset 0  "HUF" signature; a reader checks only that the three bytes add
//             up to 227
//   offset 3  TailBitCount: code bits held by the last data byte, 1..7, or 0
//             when the bit total is a multiple of 8 (a reader takes 8 as 0)
//   offset 4  NodeCount, 16-bit big-endian: 2 × LeafCount − 1, 0 when empty
//   offset 6  NodeCount records of four 16-bit big-endian fields: position,
//             LeftChild, RightChild, Symbol, each stored plus 300 (the bias
//             keeps −1, a missing child, storable as 299)
//   then      the data part: the codes of all source bytes, packed most
//             significant bit first; a partial last byte holds its bits
//             right-aligned, so its high bits are zero
//
// Records cover the tree's positions 256 − LeafCount .. NodeEnd − 1 in table
// order, so the last record is the root. There is no length, name or checksum.
// Constants only: nothing here runs, so every thread may read them.
#pragma once

#include <cstdint>

namespace vorsel::codec {

inline constexpr std::uint8_t kSignature[3] = {'H', 'U', 'F'};
inline constexpr int kSignatureSum = 'H' + 'U' + 'F';  // 227
inline constexpr int kHeaderSize = 6;
inline constexpr int kRecordSize = 8;
inline constexpr int kRecordBias = 300;
inline constexpr int kMaxNodeCount = 511;

// True when the first three bytes of a file pass the reader's signature test.
inline bool HasArchiveSignature(const std::uint8_t* first_three) {
  return first_three[0] + first_three[1] + first_three[2] == kSignatureSum;
}

}  // namespace vorsel::codec
