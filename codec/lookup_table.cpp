/*
 * Builds decoder tables by walking the tree from the root for every bit pattern, first bit
 * highest. Each entry packs the symbols completed, their count and the bits they used. Bits of an
 * unfinished last code are not counted as used, so the next lookup must start with them.
 */
#include "lookup_table.h"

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
      if (step.node == kNoChild) break;
      node = step.node;
      if (step.leaf) {
        symbols |= std::uint32_t{static_cast<std::uint8_t>(tree.Symbol[node])} << (8 * count);
        ++count;
        consumed = i + 1;
        node = tree.RootNode;
      }
    }
    // Count in the top 2 bits, symbols from bit 6, used bits in the low 6. A count of 0 means no
    // code ended within the pattern.
    table[pattern] = std::uint32_t(count) << 30 | symbols << 6 | std::uint32_t(consumed);
  }
  return table;
}

std::vector<std::uint64_t> BuildWideLookupTable(const DecoderTree& tree, int lookup_bits) {
  constexpr int kWideSymbols = 6;
  std::vector<std::uint64_t> table(std::size_t{1} << lookup_bits);
  for (std::uint32_t pattern = 0; pattern < table.size(); ++pattern) {
    std::uint64_t entry = 0;
    int count = 0;
    int consumed = 0;
    int node = tree.RootNode;
    for (int i = 0; i < lookup_bits && count < kWideSymbols; ++i) {
      const Step step = TakeStep(tree, node, (pattern >> (lookup_bits - 1 - i)) & 1);
      if (step.node == kNoChild) break;
      node = step.node;
      if (step.leaf) {
        entry |= std::uint64_t{static_cast<std::uint8_t>(tree.Symbol[node])} << (8 * count);
        ++count;
        consumed = i + 1;
        node = tree.RootNode;
      }
    }
    // With 14 bits and codes of 2 bits, the entry fills at 6 symbols and 12 used bits, leaving 2
    // for the next lookup.
    table[pattern] = entry | std::uint64_t(count) << 48 | std::uint64_t(consumed) << 56;
  }
  return table;
}

}  // namespace vorsel::codec
