#include "interleaved_walks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "bit_packer.h"
#include "lookup_table.h"
#include "tree_step.h"

#if defined(__GNUC__) || defined(__clang__)
#define VORSEL_ALWAYS_INLINE [[gnu::always_inline]] inline
#else
#define VORSEL_ALWAYS_INLINE inline
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VORSEL_X86_BMI2 1
#endif

namespace vorsel::codec {
namespace {

constexpr int kLookupsPerLoad = 4;  // 4 × 14 bits fit the 57 a load gives

// Where one of the interleaved walks stands, held in registers.
struct Cursor {
  std::uint64_t at;
  std::uint8_t* out;
};

struct LongCode {
  unsigned bits;
  std::uint8_t symbol;
};

// A code longer than the table, walked bit by bit from the root at `at`.
// It returns its result rather than move a cursor, so that the cursors stay
// in registers.
LongCode WalkLongCode(const DecoderTree& tree, const std::uint8_t* bytes, std::uint64_t at) {
  int node = tree.RootNode;
  for (unsigned bits = 1;; ++bits, ++at) {
    const Step step = TakeStep(tree, node, (bytes[at >> 3] >> (7 - (at & 7))) & 1);
    if (step.leaf) return {bits, static_cast<std::uint8_t>(tree.Symbol[step.node])};
    node = step.node;
  }
}

template <int kLookupBits>
VORSEL_ALWAYS_INLINE void WalkGroup(const WalkTables& tables, const std::uint8_t* bytes,
                                    Cursor& walk) {
  // The four lookups see at most the first 56 bits of the window, so its
  // lowest bit is free: a 1 there, moved up with the window, tells at the
  // end how far it went. An entry that resolves nothing takes no bits and
  // adds no symbol, so the lookups after it find it again: one test after
  // the group finds it.
  std::uint64_t window = (LoadBigEndian64(bytes + (walk.at >> 3)) << (walk.at & 7)) | 1;
  const std::uint32_t* const table = tables.table;
  std::uint32_t entry = 0;
  for (int j = 0; j < kLookupsPerLoad; ++j) {
    entry = table[window >> (64 - kLookupBits)];
    const std::uint32_t symbols = entry >> 8;
    std::memcpy(walk.out, &symbols, sizeof symbols);
    walk.out += EntryCount(entry);
    window <<= EntryBits(entry);
  }
  walk.at += static_cast<unsigned>(std::countr_zero(window));
  if (EntryCount(entry) == 0) [[unlikely]] {
    const LongCode code = WalkLongCode(*tables.tree, bytes, walk.at);
    *walk.out++ = code.symbol;
    walk.at += code.bits;
  }
}

// One round: a group of lookups for every walk, each named by a constant
// index so that the compiler keeps every cursor in registers.
template <int kLookupBits, bool kMarking, std::size_t kWalks, std::size_t... k>
VORSEL_ALWAYS_INLINE void WalkRound(const WalkTables& tables, const std::uint8_t* bytes,
                                    std::uint64_t base_bit, const WalkCursor* lanes,
                                    std::array<Cursor, kWalks>& walk, std::index_sequence<k...>) {
  if constexpr (kMarking) {
    ((lanes[k].marks->Mark(walk[k].at + base_bit), WalkGroup<kLookupBits>(tables, bytes, walk[k])),
     ...);
  } else {
    (WalkGroup<kLookupBits>(tables, bytes, walk[k]), ...);
  }
}

// The bits left to the walk nearest its end, and whether some walk is
// still within its marks' window.
template <std::size_t kWalks, std::size_t... k>
VORSEL_ALWAYS_INLINE std::uint64_t LeastRoom(std::uint64_t base_bit, const WalkCursor* lanes,
                                             const std::array<Cursor, kWalks>& walk,
                                             bool& in_window, std::index_sequence<k...>) {
  in_window = ((walk[k].at + base_bit < lanes[k].marks->end()) || ...);
  return std::min({(lanes[k].end - walk[k].at)...});
}

template <int kWalks, int kLookupBits>
VORSEL_ALWAYS_INLINE void WalkTogether(const WalkTables& tables, const std::uint8_t* bytes,
                                       std::uint64_t base_bit, WalkCursor* lanes) {
  constexpr auto kAll = std::make_index_sequence<kWalks>{};
  std::array<Cursor, kWalks> walk;
  for (int k = 0; k < kWalks; ++k) walk[k] = {lanes[k].at, lanes[k].out};
  // Bits that one group of lookups may take at most: four lookups, or three
  // and a code longer than the table.
  const std::uint64_t group_bits = std::uint64_t(kLookupsPerLoad - 1) * kLookupBits +
                                   std::uint64_t(std::max(kLookupBits, tables.longest_code));
  for (bool marking = true;;) {
    bool in_window = false;
    // Rounds in which no walk can reach its end.
    std::uint64_t rounds = LeastRoom(base_bit, lanes, walk, in_window, kAll) / group_bits;
    if (rounds == 0) break;
    marking = marking && in_window;
    if (marking) {
      for (rounds = std::min<std::uint64_t>(rounds, 64); rounds != 0; --rounds)
        WalkRound<kLookupBits, true>(tables, bytes, base_bit, lanes, walk, kAll);
    } else {
      for (; rounds != 0; --rounds)
        WalkRound<kLookupBits, false>(tables, bytes, base_bit, lanes, walk, kAll);
    }
  }
  for (int k = 0; k < kWalks; ++k) {
    lanes[k].at = walk[k].at;
    lanes[k].out = walk[k].out;
  }
}

template <int kLookupBits>
VORSEL_ALWAYS_INLINE void WalkWithTable(const WalkTables& tables, const std::uint8_t* bytes,
                                        std::uint64_t base_bit, WalkCursor* walks, int count) {
  switch (count) {
    case 2:
      return WalkTogether<2, kLookupBits>(tables, bytes, base_bit, walks);
    case 3:
      return WalkTogether<3, kLookupBits>(tables, bytes, base_bit, walks);
    case 4:
      return WalkTogether<4, kLookupBits>(tables, bytes, base_bit, walks);
    case 5:
      return WalkTogether<5, kLookupBits>(tables, bytes, base_bit, walks);
    case 6:
      return WalkTogether<6, kLookupBits>(tables, bytes, base_bit, walks);
    case 7:
      return WalkTogether<7, kLookupBits>(tables, bytes, base_bit, walks);
    default:
      return WalkTogether<8, kLookupBits>(tables, bytes, base_bit, walks);
  }
}

// The shift of every lookup is a constant of the loop.
VORSEL_ALWAYS_INLINE void WalkAny(const WalkTables& tables, const std::uint8_t* bytes,
                                  std::uint64_t base_bit, WalkCursor* walks, int count) {
  switch (tables.lookup_bits) {
    case 14:
      return WalkWithTable<14>(tables, bytes, base_bit, walks, count);
    case 13:
      return WalkWithTable<13>(tables, bytes, base_bit, walks, count);
    default:
      return WalkWithTable<12>(tables, bytes, base_bit, walks, count);
  }
}

void WalkPlain(const WalkTables& tables, const std::uint8_t* bytes, std::uint64_t base_bit,
               WalkCursor* walks, int count) {
  WalkAny(tables, bytes, base_bit, walks, count);
}

#ifdef VORSEL_X86_BMI2
// The same loop with shifts that take their count from any register and
// leave their source alone: a third fewer instructions per lookup.
[[gnu::target("bmi,bmi2")]] void WalkBmi2(const WalkTables& tables, const std::uint8_t* bytes,
                                          std::uint64_t base_bit, WalkCursor* walks, int count) {
  WalkAny(tables, bytes, base_bit, walks, count);
}
#endif

}  // namespace

bool HasBmi2() {
#ifdef VORSEL_X86_BMI2
  return __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
#else
  return false;
#endif
}

void WalkInterleaved(const WalkTables& tables, const std::uint8_t* bytes, std::uint64_t base_bit,
                     WalkCursor* walks, int count) {
#ifdef VORSEL_X86_BMI2
  if (tables.bmi2) return WalkBmi2(tables, bytes, base_bit, walks, count);
#endif
  WalkPlain(tables, bytes, base_bit, walks, count);
}

}  // namespace vorsel::codec
