// A span of a data part held in memory, decoded by several walks at once on
// one thread.
//
// One walk's table lookups wait on each other: each needs the bit position
// the one before it found. The span is therefore cut into sub-chunks, and a
// walk starts at each cut as if a code began there; their loads interleave
// in one loop, so the processor overlaps them. The first walk is the true
// one. The walk before each cut is carried on, one code at a time, until it
// stands on a code start that the later walk marked: from there the two
// agree, and the later walk's symbols before that point are dropped. A
// sub-chunk that the true walk does not meet within its window is decoded
// on from the true walk with the same fast table.
//
// When every code has one length L (2^L values, such as random bytes), the
// span is a map of L-bit groups to symbols instead, with no walk at all.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codec/archive_reader.h"
#include "interleaved_walks.h"
#include "tree_shape.h"
#include "walk_marks.h"

namespace vorsel::codec {

// A run of restored bytes inside the caller's output buffer.
struct SpanPiece {
  std::size_t offset = 0;
  std::size_t size = 0;
};

// The restored bytes of a span: its pieces, in order, one per walk at most.
struct SpanOutput {
  std::array<SpanPiece, kMaxSpanWalks> pieces{};
  int count = 0;
  // Sub-chunks that the true walk did not meet within their window, and so
  // decoded again.
  int redone = 0;
  std::size_t size() const;
};

class SpanDecoder {
 public:
  // `tree` must be whole (InspectTree gave `shape`) and outlive the
  // decoder, which builds its lookup table of at most `lookup_bits` bits
  // (ChooseLookupBits). `walks` is 1..kMaxSpanWalks. The decoder holds no
  // state between calls: several threads may decode with one at once.
  SpanDecoder(const DecoderTree& tree, const TreeShape& shape, int lookup_bits,
              int walks = kSpanWalks);

  // Bytes of output buffer that a span of `bits` bits may need.
  std::size_t OutputCapacity(std::uint64_t bits) const;

  // Decodes the bits from `state` up to bit `to` exactly, and leaves `state`
  // there (at a node between root and leaf when a code crosses `to`).
  // `bytes` holds the data part from bit `base_bit` (a multiple of 8) on,
  // with 8 readable bytes past the byte of bit `to` − 1. Writes into `out`,
  // which has OutputCapacity(to − state.position) bytes. When `marks` is
  // given, code starts of the walk within its window are marked in it.
  SpanOutput Decode(const std::uint8_t* bytes, std::uint64_t base_bit, WalkState& state,
                    std::uint64_t to, std::uint8_t* out, Marks* marks = nullptr) const;

  // Decode, with the pieces moved together to the front of `out`; returns
  // their size.
  std::size_t DecodeContiguous(const std::uint8_t* bytes, std::uint64_t base_bit, WalkState& state,
                               std::uint64_t to, std::uint8_t* out, Marks* marks = nullptr) const;

  // The build of the interleaved loop that Decode takes.
  WalkLoop walk_loop() const { return tables_.loop; }

  // For walks that go one code at a time: the bits a lookup sees, and the
  // first code of a walk from the root whose next bits are the top of
  // `window`, as its length (bits 8 and up) and symbol (bits 0..7), or 0
  // when that code is longer: one load finds it.
  int lookup_bits() const { return tables_.lookup_bits; }
  std::uint16_t FirstCode(std::uint64_t window) const {
    return first_codes_[window >> (64 - tables_.lookup_bits)];
  }

  // The symbols a walk from the root at bit `from` of `bytes` completes
  // before `to`, which must be a code start of that walk (both relative to
  // `bytes`, which has 8 readable bytes past the byte of bit `to` − 1): one
  // code per lookup where it can.
  std::size_t CountCodes(const std::uint8_t* bytes, std::uint64_t from, std::uint64_t to) const;

 private:
  int WalkAlone(const std::uint8_t* bytes, std::uint64_t base_bit, WalkCursor& walk, int node,
                Marks* marks) const;
  int StepOneBit(const std::uint8_t* bytes, std::uint64_t& at, int node, std::uint8_t*& out) const;
  SpanOutput MapGroups(const std::uint8_t* bytes, std::uint64_t base_bit, WalkState& state,
                       std::uint64_t to, std::uint8_t* out, Marks* marks) const;

  const DecoderTree& tree_;
  int walks_;
  int shortest_code_;
  int longest_code_;
  // The walks' table, of kWideLookupBits at most.
  std::vector<std::uint64_t> wide_table_;
  WalkTables tables_;
  // BuildFirstCodes of the table's bits.
  std::vector<std::uint16_t> first_codes_;
  // Codes of one length: that length, and the symbol of every group of it.
  int fixed_length_ = 0;
  std::array<std::uint8_t, 256> group_symbol_{};
};

}  // namespace vorsel::codec
