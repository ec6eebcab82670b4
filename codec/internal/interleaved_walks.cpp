#include "interleaved_walks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

#include "bit_packer.h"
#include "lookup_table.h"
#include "processor_features.h"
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

VORSEL_ALWAYS_INLINE void WalkGroup(const std::uint64_t* table, const DecoderTree& tree,
                                    const std::uint8_t* bytes, int shift, Cursor& walk) {
  // The four lookups see at most the first 56 bits of the window, so its
  // lowest bit is free: a 1 there, moved up with the window, tells at the
  // end how far it went. An entry that resolves nothing takes no bits and
  // adds no symbol, so the lookups after it find it again: one test after
  // the group finds it.
  std::uint64_t window = (LoadBigEndian64(bytes + (walk.at >> 3)) << (walk.at & 7)) | 1;
  unsigned count = 0;
  for (int j = 0; j < kLookupsPerLoad; ++j) {
    const std::uint64_t* const cell = table + (window >> shift);
    std::memcpy(walk.out, cell, sizeof *cell);
    // The count and the bits, each loaded as a byte of its own.
    const auto* const fields = reinterpret_cast<const std::uint8_t*>(cell);
    count = fields[6];
    walk.out += count;
    window <<= fields[7];
  }
  walk.at += static_cast<unsigned>(std::countr_zero(window));
  if (count == 0) [[unlikely]] {
    const LongCode code = WalkLongCode(tree, bytes, walk.at);
    *walk.out++ = code.symbol;
    walk.at += code.bits;
  }
}

// What every loop of one span needs, in locals: the symbol stores go
// through byte pointers, which could alias anything in memory and would
// force reloads in the loop.
struct LoopConstants {
  explicit LoopConstants(const WalkTables& tables)
      : table(tables.table),
        tree(*tables.tree),
        shift(64 - tables.lookup_bits),
        // Four lookups, or three and a code longer than the table.
        group_bits(std::uint64_t(kLookupsPerLoad - 1) * tables.lookup_bits +
                   std::uint64_t(std::max(tables.lookup_bits, tables.longest_code))) {}

  const std::uint64_t* table;
  const DecoderTree& tree;
  int shift;
  std::uint64_t group_bits;
};

// Rounds that every walk can take before it nears its end.
std::uint64_t RoundsLeft(const LoopConstants& loop, const WalkCursor* walks, int count) {
  std::uint64_t room = std::numeric_limits<std::uint64_t>::max();
  for (int k = 0; k < count; ++k) room = std::min(room, walks[k].end - walks[k].at);
  return room / loop.group_bits;
}

// The rounds while some walk is within its marks' window, each group's
// start marked. The windows are short beside the walks, so this loop keeps
// its cursors in memory and is built once.
void WalkMarked(const LoopConstants& loop, const std::uint8_t* bytes, std::uint64_t base_bit,
                WalkCursor* walks, int count) {
  for (;;) {
    bool in_window = false;
    for (int k = 0; k < count; ++k) in_window |= walks[k].at + base_bit < walks[k].marks->end();
    const std::uint64_t rounds = std::min<std::uint64_t>(RoundsLeft(loop, walks, count), 64);
    if (!in_window || rounds == 0) return;
    for (std::uint64_t r = 0; r < rounds; ++r) {
      for (int k = 0; k < count; ++k) {
        walks[k].marks->Mark(walks[k].at + base_bit);
        Cursor walk{walks[k].at, walks[k].out};
        WalkGroup(loop.table, loop.tree, bytes, loop.shift, walk);
        walks[k].at = walk.at;
        walks[k].out = walk.out;
      }
    }
  }
}

// One round: a group of lookups for every walk, each named by a constant
// index so that the compiler keeps every cursor in registers.
template <std::size_t kWalks, std::size_t... k>
VORSEL_ALWAYS_INLINE void WalkRound(const LoopConstants& loop, const std::uint8_t* bytes,
                                    std::array<Cursor, kWalks>& walk, std::index_sequence<k...>) {
  (WalkGroup(loop.table, loop.tree, bytes, loop.shift, walk[k]), ...);
}

template <int kWalks>
VORSEL_ALWAYS_INLINE void WalkTogether(const WalkTables& tables, const std::uint8_t* bytes,
                                       WalkCursor* walks) {
  const LoopConstants loop(tables);
  std::array<Cursor, kWalks> walk;
  for (int k = 0; k < kWalks; ++k) walk[k] = {walks[k].at, walks[k].out};
  for (;;) {
    std::uint64_t rounds = std::numeric_limits<std::uint64_t>::max();
    for (int k = 0; k < kWalks; ++k)
      rounds = std::min(rounds, (walks[k].end - walk[k].at) / loop.group_bits);
    if (rounds == 0) break;
    for (; rounds != 0; --rounds) WalkRound(loop, bytes, walk, std::make_index_sequence<kWalks>{});
  }
  for (int k = 0; k < kWalks; ++k) {
    walks[k].at = walk[k].at;
    walks[k].out = walk[k].out;
  }
}

void WalkPlain(const WalkTables& tables, const std::uint8_t* bytes, WalkCursor* walks, int count) {
  switch (count) {
    case 2:
      return WalkTogether<2>(tables, bytes, walks);
    case 3:
      return WalkTogether<3>(tables, bytes, walks);
    case 4:
      return WalkTogether<4>(tables, bytes, walks);
    case 5:
      return WalkTogether<5>(tables, bytes, walks);
    case 6:
      return WalkTogether<6>(tables, bytes, walks);
    case 7:
      return WalkTogether<7>(tables, bytes, walks);
    default:
      return WalkTogether<8>(tables, bytes, walks);
  }
}

#ifdef VORSEL_X86_BMI2
// The loop of the readers' walk count again, with shifts that take their
// count from any register and leave their source alone: a fifth fewer
// instructions per lookup; and with the window loaded and swapped in one
// instruction, which made text restore 7 % faster (1,708-1,722 against
// 1,817-1,882 MB/s, one thread, 100 MB, fastest of 9 in 3 alternating rounds;
// executables and skewed data within 2 %).
[[gnu::target("bmi,bmi2,movbe")]] void WalkBmi2(const WalkTables& tables, const std::uint8_t* bytes,
                                                WalkCursor* walks) {
  WalkTogether<kSpanWalks>(tables, bytes, walks);
}
#endif

}  // namespace

WalkLoop FastestWalkLoop() {
#ifdef VORSEL_X86_BMI2
  const ProcessorFeatures& usable = UsableProcessorFeatures();
  if (usable.bmi2 && usable.movbe) return WalkLoop::kBmi2Movbe;
#endif
  return WalkLoop::kPlain;
}

void WalkInterleaved(const WalkTables& tables, const std::uint8_t* bytes, std::uint64_t base_bit,
                     WalkCursor* walks, int count) {
  WalkMarked(LoopConstants(tables), bytes, base_bit, walks, count);
#ifdef VORSEL_X86_BMI2
  if (tables.loop == WalkLoop::kBmi2Movbe && count == kSpanWalks)
    return WalkBmi2(tables, bytes, walks);
#endif
  WalkPlain(tables, bytes, walks, count);
}

}  // namespace vorsel::codec
