/*
 * Turns a decoder tree into tables indexed by the next `lookup_bits` bits, the earliest bit
 * highest. The three-symbol table replays every pattern through the tree bit by bit. The
 * six-symbol table instead chains entries of the first-code table, which a single tree walk fills
 * by ranges. The builders keep no state between calls.
 */
#include "lookup_table.h"

#include <algorithm>

#include "tree_step.h"

namespace vorsel::codec {

std::vector<std::uint32_t> BuildLookupTable(const DecoderTree& tree, int lookup_bits) {
  std::vector<std::uint32_t> table(std::size_t{1} << lookup_bits);
  for (std::uint32_t pattern = 0; pattern < table.size(); ++pattern) {
    std::uint32_t symbols = 0;
    int count = 0;
    int consumed = 0;
    int node = tree.RootNode;
    for (int i = 0; i < lookup_bits && count < kSymbolsPerEntry; ++i) {
      const Step step = TakeStep(tree, node, (pattern >> (lookup_bits - 1 - i)) & 1);
      // Symbols completed before a missing child stay in the entry; only the step that fails is
      // left to the slower walk.
      if (step.node == kNoChild) break;
      node = step.node;
      if (step.leaf) {
        symbols |= std::uint32_t{static_cast<std::uint8_t>(tree.Symbol[node])} << (8 * count);
        ++count;
        // Moves only at a leaf, so the bits of a code cut off by the pattern's end are not counted
        // as taken.
        consumed = i + 1;
        node = tree.RootNode;
      }
    }
    table[pattern] = std::uint32_t(count) << 30 | symbols << 6 | std::uint32_t(consumed);
  }
  return table;
}

std::vector<std::uint16_t> BuildFirstCodes(const DecoderTree& tree, int lookup_bits) {
  // One walk over the tree, each leaf filling the range of patterns it
  // begins.
  std::vector<std::uint16_t> first(std::size_t{1} << lookup_bits, 0);
  struct Pending {
    int node;
    int depth;
    std::uint32_t code;
  };
  std::vector<Pending> pending = {{tree.RootNode, 0, 0}};
  while (!pending.empty()) {
    const Pending at = pending.back();
    pending.pop_back();
    if (at.depth == lookup_bits) continue;
    for (const unsigned bit : {0u, 1u}) {
      const Step step = TakeStep(tree, at.node, bit);
      if (step.node == kNoChild) continue;
      const std::uint32_t code = at.code << 1 | bit;
      const int depth = at.depth + 1;
      if (step.leaf) {
        // With 14 lookup bits, code 101 (depth 3) fills 2048 entries from 5 << 11 = 10240. A
        // leaf's depth is at least 1, so even symbol 0 gives a nonzero entry.
        const std::uint32_t from = code << (lookup_bits - depth);
        std::fill(first.begin() + from, first.begin() + from + (1u << (lookup_bits - depth)),
                  static_cast<std::uint16_t>(depth << 8 | (tree.Symbol[step.node] & 0xFF)));
      } else {
        pending.push_back({step.node, depth, code});
      }
    }
  }
  return first;
}

std::vector<std::uint64_t> BuildWideLookupTable(const DecoderTree& tree, int lookup_bits) {
  constexpr int kWideSymbols = 6;
  const std::uint32_t patterns = std::uint32_t{1} << lookup_bits;
  const std::vector<std::uint16_t> first = BuildFirstCodes(tree, lookup_bits);
  // Then every pattern takes first codes while they fit in its bits.
  std::vector<std::uint64_t> table(patterns);
  const std::uint32_t mask = patterns - 1;
  for (std::uint32_t pattern = 0; pattern < patterns; ++pattern) {
    std::uint64_t entry = 0;
    int count = 0;
    int consumed = 0;
    std::uint32_t rest = pattern;
    while (count < kWideSymbols) {
      const int length = first[rest] >> 8;
      // The shift below brings in zeros that are not input, and they may look like a code; the
      // length check rejects it. With codes 0, 10, 11 and pattern 011, lengths 1 and 2 use all
      // three bits, and the 0 found next is refused.
      if (length == 0 || consumed + length > lookup_bits) break;
      entry |= std::uint64_t{first[rest] & 0xFFu} << (8 * count);
      ++count;
      consumed += length;
      rest = (rest << length) & mask;
    }
    table[pattern] = count == 0 ? kUnresolved
                                : entry << 8 | std::uint64_t(consumed) | std::uint64_t(count) << 56;
  }
  return table;
}

}  // namespace vorsel::codec
