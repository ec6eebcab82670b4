#include "span_decoder.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "bit_packer.h"
#include "byte_map.h"
#include "lookup_table.h"
#include "tree_step.h"

namespace vorsel::codec {
namespace {

// Bits at the start of each later sub-chunk in which the walk before it
// may fall into step. Text does within a few dozen bits; a long run of one
// short code may hold two walks apart for as long as it lasts, and then the
// sub-chunk is decoded again from the true walk. The marked rounds run at
// a third of the speed of the others: 2 Kbit took 3 % of a 1 MB restore
// where 8 Kbit took 11 %, and neither redid a sub-chunk of the bench's
// files.
constexpr std::uint64_t kStepWindowBits = std::uint64_t{1} << 11;
// Sub-chunks shorter than this are not worth their walk's start.
constexpr std::uint64_t kLeastSubChunkBits = std::uint64_t{1} << 14;
// A lookup stores four symbol bytes, of which up to three count.
constexpr std::size_t kStoreSlack = 16;
// The widest table of the interleaved walks: 2^13 entries of 8 bytes.
// Measured against 12 and 14 bits (one thread, 30 MB, restore speed over
// huff0's): 13 bits gave text 0.76-0.79 against 0.57-0.76, skewed data
// 1.45-1.58 against 1.21-1.45, executables 0.56-0.57 against 0.56-0.63.
// Measured again with the window loaded by MOVBE (one thread, 100 MB,
// fastest of 9 restores in alternating rounds): 12 bits within 3 % of 13,
// 14 bits 2-11 % slower on text and executables.
constexpr int kWideLookupBits = 13;

}  // namespace

std::size_t SpanOutput::size() const {
  std::size_t total = 0;
  for (int k = 0; k < count; ++k) total += pieces[k].size;
  return total;
}

SpanDecoder::SpanDecoder(const DecoderTree& tree, const TreeShape& shape, int lookup_bits,
                         int walks)
    : tree_(tree),
      walks_(std::clamp(walks, 1, kMaxSpanWalks)),
      shortest_code_(shape.shortest_code),
      longest_code_(shape.longest_code),
      wide_table_(BuildWideLookupTable(tree, std::min(lookup_bits, kWideLookupBits))),
      tables_{wide_table_.data(), std::min(lookup_bits, kWideLookupBits), &tree, shape.longest_code,
              FastestWalkLoop()},
      first_codes_(BuildFirstCodes(tree, tables_.lookup_bits)) {
  if (shape.shortest_code != shape.longest_code) return;
  fixed_length_ = shape.longest_code;
  for (int group = 0; group < 1 << fixed_length_; ++group) {
    int node = tree.RootNode;
    for (int i = fixed_length_ - 1; i >= 0; --i) node = TakeStep(tree, node, (group >> i) & 1).node;
    group_symbol_[group] = static_cast<std::uint8_t>(tree.Symbol[node]);
  }
}

std::size_t SpanDecoder::OutputCapacity(std::uint64_t bits) const {
  // Each region holds its sub-chunk's symbols and the walk that bridges to
  // the next one: at most a window and two codes' bits more.
  // The rounding of each region's share takes one byte more each, and a
  // code finished at the start one.
  const std::uint64_t per_region =
      (kStepWindowBits + 2 * std::uint64_t(longest_code_)) / shortest_code_ + 3 + kStoreSlack;
  return static_cast<std::size_t>(bits / shortest_code_ + kMaxSpanWalks * per_region + 1);
}

int SpanDecoder::StepOneBit(const std::uint8_t* bytes, std::uint64_t& at, int node,
                            std::uint8_t*& out) const {
  // The tree is whole, so every step reaches a node.
  const Step step = TakeStep(tree_, node, BitAt(bytes, at));
  ++at;
  if (!step.leaf) return step.node;
  *out++ = static_cast<std::uint8_t>(tree_.Symbol[step.node]);
  return tree_.RootNode;
}

int SpanDecoder::WalkAlone(const std::uint8_t* bytes, std::uint64_t base_bit, WalkCursor& lane,
                           int node, Marks* marks) const {
  const std::uint64_t* const table = wide_table_.data();
  const int lookup_bits = tables_.lookup_bits;
  const int shift = 64 - lookup_bits;
  std::uint64_t at = lane.at;
  std::uint8_t* out = lane.out;
  const std::uint64_t end = lane.end;
  while (at < end) {
    if (node != tree_.RootNode) {
      node = StepOneBit(bytes, at, node, out);
      continue;
    }
    if (marks) marks->Mark(at + base_bit);
    if (at + lookup_bits > end) {
      node = StepOneBit(bytes, at, node, out);
      continue;
    }
    const std::uint64_t window = LoadBigEndian64(bytes + (at >> 3)) << (at & 7);
    const std::uint64_t entry = table[window >> shift];
    if (WideEntryCount(entry) == 0) {
      node = StepOneBit(bytes, at, node, out);
      continue;
    }
    const std::uint64_t symbols = WideEntrySymbols(entry);
    std::memcpy(out, &symbols, sizeof symbols);
    out += WideEntryCount(entry);
    at += WideEntryBits(entry);
  }
  lane.at = at;
  lane.out = out;
  return node;
}

std::size_t SpanDecoder::CountCodes(const std::uint8_t* bytes, std::uint64_t from,
                                    std::uint64_t to) const {
  const int lookup_bits = tables_.lookup_bits;
  std::size_t codes = 0;
  int node = tree_.RootNode;
  for (std::uint64_t at = from; at < to;) {
    if (node == tree_.RootNode && at + lookup_bits <= to) {
      if (const std::uint16_t code = FirstCode(LoadBigEndian64(bytes + (at >> 3)) << (at & 7))) {
        at += code >> 8;
        ++codes;
        continue;
      }
    }
    const Step step = TakeStep(tree_, node, BitAt(bytes, at));
    ++at;
    node = step.leaf ? tree_.RootNode : step.node;
    codes += step.leaf;
  }
  return codes;
}

SpanOutput SpanDecoder::MapGroups(const std::uint8_t* bytes, std::uint64_t base_bit,
                                  WalkState& state, std::uint64_t to, std::uint8_t* out,
                                  Marks* marks) const {
  std::uint64_t at = state.position - base_bit;
  const std::uint64_t end = to - base_bit;
  std::uint8_t* next = out;
  int node = state.node;
  while (node != tree_.RootNode && at < end) node = StepOneBit(bytes, at, node, next);
  if (marks && at < end) marks->Mark(at + base_bit);
  const std::size_t groups = static_cast<std::size_t>((end - at) / fixed_length_);
  if (fixed_length_ == 8 && at % 8 == 0)
    MapBytes(group_symbol_, bytes + at / 8, next, groups);
  else
    codec::MapGroups(fixed_length_, group_symbol_, bytes, at, groups, next);
  next += groups;
  at += std::uint64_t(groups) * fixed_length_;
  while (at < end) node = StepOneBit(bytes, at, node, next);
  state = {to, node};
  SpanOutput output;
  output.pieces[0] = {0, static_cast<std::size_t>(next - out)};
  output.count = 1;
  return output;
}

SpanOutput SpanDecoder::Decode(const std::uint8_t* bytes, std::uint64_t base_bit, WalkState& state,
                               std::uint64_t to, std::uint8_t* out, Marks* marks) const {
  if (fixed_length_ != 0) return MapGroups(bytes, base_bit, state, to, out, marks);
  std::uint64_t at = state.position - base_bit;
  const std::uint64_t end = to - base_bit;
  std::uint8_t* next = out;
  int node = state.node;
  // A code begun before the span is finished first, so every walk starts
  // at the root.
  while (node != tree_.RootNode && at < end) node = StepOneBit(bytes, at, node, next);

  const int walks = static_cast<int>(
      std::clamp<std::uint64_t>((end - at) / kLeastSubChunkBits, 1, std::uint64_t(walks_)));
  const std::uint64_t bits = end - at;
  std::array<std::uint64_t, kMaxSpanWalks + 1> cut{};
  std::array<std::uint8_t*, kMaxSpanWalks> region{};
  std::array<WalkCursor, kMaxSpanWalks> lanes{};
  std::array<Marks, kMaxSpanWalks> lane_marks;
  Marks no_marks;
  std::uint8_t* region_start = next;
  for (int k = 0; k <= walks; ++k) cut[k] = at + bits * k / walks;
  for (int k = 0; k < walks; ++k) {
    region[k] = region_start;
    const std::uint64_t length = cut[k + 1] - cut[k];
    region_start += (length + kStepWindowBits + 2 * std::uint64_t(longest_code_)) / shortest_code_ +
                    2 + kStoreSlack;
    Marks* lane_mark = &no_marks;
    if (k == 0 && marks) lane_mark = marks;
    if (k != 0) {
      lane_marks[k].Reset(cut[k] + base_bit, std::min(kStepWindowBits, length));
      lane_mark = &lane_marks[k];
    }
    lanes[k] = {cut[k], cut[k + 1], region[k], lane_mark};
  }
  if (walks > 1) WalkInterleaved(tables_, bytes, base_bit, lanes.data(), walks);

  // Each walk goes on alone to its end, which may lie inside a code.
  std::array<int, kMaxSpanWalks> end_node{};
  for (int k = 0; k < walks; ++k)
    end_node[k] =
        WalkAlone(bytes, base_bit, lanes[k], tree_.RootNode, k == 0 ? marks : &lane_marks[k]);

  SpanOutput output;
  output.count = walks;
  output.pieces[0] = {0, static_cast<std::size_t>(lanes[0].out - out)};
  node = end_node[0];
  for (int k = 1; k < walks; ++k) {
    // The true walk goes on from the end of sub-chunk k − 1, one code at a
    // time, into that sub-chunk's region, until it stands on a code start
    // that walk k marked.
    WalkCursor bridge{cut[k], cut[k + 1],
                      out + output.pieces[k - 1].offset + output.pieces[k - 1].size, nullptr};
    std::uint8_t* const bridge_start = bridge.out;
    const Marks& window = lane_marks[k];
    bool in_step = false;
    while (bridge.at + base_bit < window.end()) {
      if (node == tree_.RootNode && window.Has(bridge.at + base_bit)) {
        in_step = true;
        break;
      }
      do {
        node = StepOneBit(bytes, bridge.at, node, bridge.out);
      } while (node != tree_.RootNode && bridge.at < bridge.end);
    }
    output.pieces[k - 1].size += static_cast<std::size_t>(bridge.out - bridge_start);
    if (in_step) {
      const std::size_t dropped = CountCodes(bytes, cut[k], bridge.at);
      output.pieces[k] = {static_cast<std::size_t>(region[k] - out) + dropped,
                          static_cast<std::size_t>(lanes[k].out - region[k]) - dropped};
      node = end_node[k];
    } else {
      // Never in step within the window: the rest of sub-chunk k is decoded
      // on from the true walk, over walk k's symbols.
      WalkCursor rest{bridge.at, cut[k + 1], region[k], nullptr};
      ++output.redone;
      node = WalkAlone(bytes, base_bit, rest, node, nullptr);
      output.pieces[k] = {static_cast<std::size_t>(region[k] - out),
                          static_cast<std::size_t>(rest.out - region[k])};
    }
  }
  state = {to, node};
  return output;
}

std::size_t SpanDecoder::DecodeContiguous(const std::uint8_t* bytes, std::uint64_t base_bit,
                                          WalkState& state, std::uint64_t to, std::uint8_t* out,
                                          Marks* marks) const {
  const SpanOutput output = Decode(bytes, base_bit, state, to, out, marks);
  std::size_t size = 0;
  for (int k = 0; k < output.count; ++k) {
    const SpanPiece piece = output.pieces[k];
    if (piece.offset != size) std::memmove(out + size, out + piece.offset, piece.size);
    size += piece.size;
  }
  return size;
}

}  // namespace vorsel::codec
