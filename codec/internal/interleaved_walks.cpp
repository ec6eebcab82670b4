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
    const Step step = TakeStep(tree, node, BitAt(bytes, at));
    if (step.leaf) return {bits, static_cast<std::uint8_t>(tree.Symbol[step.node])};
    node = step.node;
  }
}

// Four lookups from one load of the walk's window; returns the last entry,
// which is kUnresolved when the group stopped at a code longer than the
// table.
VORSEL_ALWAYS_INLINE std::uint64_t WalkGroup(const std::uint64_t* table, const std::uint8_t* bytes,
                                             int shift, Cursor& walk) {
  // The four lookups see at most the first 56 bits of the window, so its
  // lowest bit is free: a 1 there, moved up with the window, tells at the
  // end how far it went. An entry that resolves nothing takes no bits and
  // adds no symbol, so the lookups after it find it again, and the walk
  // stands at the start of the long code when the group ends.
  std::uint64_t window = (LoadBigEndian64(bytes + (walk.at >> 3)) << (walk.at & 7)) | 1;
  std::uint64_t entry = 0;
  for (int j = 0; j < kLookupsPerLoad; ++j) {
    entry = table[window >> shift];
    window <<= WideEntryBits(entry);
    const std::uint64_t symbols = WideEntrySymbols(entry);
    std::memcpy(walk.out, &symbols, sizeof symbols);
    walk.out += WideEntryCount(entry);
  }
  walk.at += static_cast<unsigned>(std::countr_zero(window));
  return entry;
}

// After a round in which some lookup resolved nothing: every walk that
// stands before a code longer than the table walks that code bit by bit.
[[gnu::noinline]] void WalkLongCodesAt(const std::uint64_t* table, const DecoderTree& tree,
                                       const std::uint8_t* bytes, int shift, Cursor* walks,
                                       int count) {
  for (int k = 0; k < count; ++k) {
    Cursor& walk = walks[k];
    const std::uint64_t window = LoadBigEndian64(bytes + (walk.at >> 3)) << (walk.at & 7);
    if ((table[window >> shift] & kUnresolved) == 0) continue;
    const LongCode code = WalkLongCode(tree, bytes, walk.at);
    *walk.out++ = code.symbol;
    walk.at += code.bits;
  }
}

// The same on a copy of the cursors, so that the round's own never have
// their address taken and stay in registers.
template <std::size_t kWalks>
VORSEL_ALWAYS_INLINE std::array<Cursor, kWalks> WalkLongCodes(const std::uint64_t* table,
                                                              const DecoderTree& tree,
                                                              const std::uint8_t* bytes, int shift,
                                                              std::array<Cursor, kWalks> walks) {
  WalkLongCodesAt(table, tree, bytes, shift, walks.data(), static_cast<int>(kWalks));
  return walks;
}

// What every loop of one span needs, in locals: the symbol stores go
// through byte pointers, which could alias anything in memory and would
// force reloads in the loop.
struct LoopConstants {
  explicit LoopConstants(const WalkTables& tables)
      : table(tables.table),
        tree(*tables.tree),
        shift(64 - tables.lookup_bits),
        // Four lookups, and a code longer than the table after them.
        group_bits(std::uint64_t(kLookupsPerLoad) * tables.lookup_bits +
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
        std::array<Cursor, 1> walk{{{walks[k].at, walks[k].out}}};
        if (WalkGroup(loop.table, bytes, loop.shift, walk[0]) & kUnresolved)
          walk = WalkLongCodes(loop.table, loop.tree, bytes, loop.shift, walk);
        walks[k].at = walk[0].at;
        walks[k].out = walk[0].out;
      }
    }
  }
}

// One round: a group of lookups for every walk, each named by a constant
// index so that the compiler keeps every cursor in registers.
template <std::size_t kWalks, std::size_t... k>
VORSEL_ALWAYS_INLINE std::uint64_t WalkRound(const LoopConstants& loop, const std::uint8_t* bytes,
                                             std::array<Cursor, kWalks>& walk,
                                             std::index_sequence<k...>) {
  return (WalkGroup(loop.table, bytes, loop.shift, walk[k]) | ...);
}

template <int kWalks>
[[gnu::noinline]] void WalkTogether(const WalkTables& tables, const std::uint8_t* bytes,
                                    WalkCursor* walks) {
  const LoopConstants loop(tables);
  std::array<Cursor, kWalks> walk;
  for (int k = 0; k < kWalks; ++k) walk[k] = {walks[k].at, walks[k].out};
  for (;;) {
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max();
    for (int k = 0; k < kWalks; ++k) room = std::min(room, walks[k].end - walk[k].at);
    const std::uint64_t rounds = room / loop.group_bits;
    if (rounds == 0) break;
    for (std::uint64_t r = 0; r < rounds; ++r) {
      if (WalkRound(loop, bytes, walk, std::make_index_sequence<kWalks>{}) & kUnresolved)
          [[unlikely]]
        walk = WalkLongCodes(loop.table, loop.tree, bytes, loop.shift, walk);
    }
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
// The steps of the loop below. A walk's window is loaded and swapped in one
// instruction (MOVBE); a lookup's step to the next waits only on the table
// load and one shift (BMI2's SHLX takes its count from the entry and leaves
// the entry alone), and the symbols are stored from the entry rotated
// (RORX), off that path. The assembly is laid out by hand, an instruction
// a line.
// clang-format off
#define VORSEL_LOAD(at, window)                  \
  "mov %[" at "], %[t]\n\t"                      \
  "shr $3, %[t]\n\t"                             \
  "movbe (%[bytes],%[t]), %[" window "]\n\t"     \
  "mov %[" at "], %[t]\n\t"                      \
  "and $7, %[t]\n\t"                             \
  "shlx %[t], %[" window "], %[" window "]\n\t"  \
  "or $1, %[" window "]\n\t"
#define VORSEL_LOOKUP(window, out)                   \
  "shrx %[shift], %[" window "], %[t]\n\t"           \
  "mov (%[table],%[t],8), %[entry]\n\t"              \
  "shlx %[entry], %[" window "], %[" window "]\n\t"  \
  "rorx $8, %[entry], %[t]\n\t"                      \
  "mov %[t], (%[" out "])\n\t"                       \
  "shr $56, %[entry]\n\t"                            \
  "add %[entry], %[" out "]\n\t"
#define VORSEL_LOOKUPS                                                    \
  VORSEL_LOOKUP("w0", "out0") VORSEL_LOOKUP("w1", "out1")                 \
  VORSEL_LOOKUP("w2", "out2") VORSEL_LOOKUP("w3", "out3")
// The last lookups also gather their entries' kUnresolved bit, as the sign
// of the entries rotated.
#define VORSEL_LAST_LOOKUP(window, out) \
  VORSEL_LOOKUP(window, out)            \
  "or %[t], %[seen]\n\t"
#define VORSEL_END(at, window)                    \
  "tzcnt %[" window "], %[" window "]\n\t"        \
  "add %[" window "], %[" at "]\n\t"
// clang-format on

// The rounds of four walks with a table of kLookupBits, written out. The
// walks take their lookups in turn, not a group each, so that the four
// chains of loads are side by side in the processor's window: the
// compiler's build, a group a walk, kept three output pointers on the
// stack, loaded each entry three times and waited on the table loads one
// walk after another. The windows and the output pointers stay in
// registers, the bit positions (read and written once a group) in memory.
// Against the compiler's build (one thread, in memory, fastest of 9, three
// interleaved rounds, load 30-50): text 1,130-1,208 MB/s against
// 1,082-1,103, executables 955-992 against 855-887, a BMP photo 626-657
// against 573-602; four groups a round without the lookups in turn gained
// nothing, eight walks of the compiler's build lost 18 %.
// Returns early, after the round that met it, when a lookup resolved
// nothing: every cursor is then where its last group left it.
template <int kLookupBits>
[[gnu::target("bmi,bmi2,movbe")]] void WalkRoundsBmi2(const std::uint64_t* table,
                                                      const std::uint8_t* bytes,
                                                      std::array<Cursor, kSpanWalks>& walk,
                                                      std::uint64_t rounds) {
  static_assert(kSpanWalks == 4 && kLookupsPerLoad == 4,
                "the loop is written out for four walks of four lookups");
  std::uint64_t at0 = walk[0].at, at1 = walk[1].at, at2 = walk[2].at, at3 = walk[3].at;
  std::uint8_t* out0 = walk[0].out;
  std::uint8_t* out1 = walk[1].out;
  std::uint8_t* out2 = walk[2].out;
  std::uint8_t* out3 = walk[3].out;
  std::uint64_t w0, w1, w2, w3, entry, t, seen = 0;
  // clang-format off
  asm volatile(
      "1:\n\t"
      VORSEL_LOAD("at0", "w0") VORSEL_LOAD("at1", "w1")
      VORSEL_LOAD("at2", "w2") VORSEL_LOAD("at3", "w3")
      VORSEL_LOOKUPS VORSEL_LOOKUPS VORSEL_LOOKUPS
      VORSEL_LAST_LOOKUP("w0", "out0") VORSEL_LAST_LOOKUP("w1", "out1")
      VORSEL_LAST_LOOKUP("w2", "out2") VORSEL_LAST_LOOKUP("w3", "out3")
      VORSEL_END("at0", "w0") VORSEL_END("at1", "w1")
      VORSEL_END("at2", "w2") VORSEL_END("at3", "w3")
      "test %[seen], %[seen]\n\t"
      "js 2f\n\t"
      "decq %[rounds]\n\t"
      "jnz 1b\n\t"
      "2:\n\t"
      : [at0] "+m"(at0), [at1] "+m"(at1), [at2] "+m"(at2), [at3] "+m"(at3), [out0] "+r"(out0),
        [out1] "+r"(out1), [out2] "+r"(out2), [out3] "+r"(out3), [rounds] "+m"(rounds),
        [w0] "=&r"(w0), [w1] "=&r"(w1), [w2] "=&r"(w2), [w3] "=&r"(w3), [entry] "=&r"(entry),
        [t] "=&r"(t), [seen] "+r"(seen)
      : [table] "r"(table), [bytes] "r"(bytes), [shift] "r"(std::uint64_t{64 - kLookupBits})
      : "cc", "memory");
  // clang-format on
  walk[0] = {at0, out0};
  walk[1] = {at1, out1};
  walk[2] = {at2, out2};
  walk[3] = {at3, out3};
}
#undef VORSEL_END
#undef VORSEL_LAST_LOOKUP
#undef VORSEL_LOOKUPS
#undef VORSEL_LOOKUP
#undef VORSEL_LOAD

// The walks of one span on this loop, with the long codes between.
template <int kLookupBits>
[[gnu::target("bmi,bmi2,movbe")]] void WalkBmi2(const WalkTables& tables, const std::uint8_t* bytes,
                                                WalkCursor* walks) {
  const LoopConstants loop(tables);
  std::array<Cursor, kSpanWalks> walk;
  for (int k = 0; k < kSpanWalks; ++k) walk[k] = {walks[k].at, walks[k].out};
  for (;;) {
    // One division per entry: the loop leaves at every code longer than
    // the table.
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max();
    for (int k = 0; k < kSpanWalks; ++k) room = std::min(room, walks[k].end - walk[k].at);
    const std::uint64_t rounds = room / loop.group_bits;
    if (rounds == 0) break;
    WalkRoundsBmi2<kLookupBits>(loop.table, bytes, walk, rounds);
    walk = WalkLongCodes(loop.table, loop.tree, bytes, loop.shift, walk);
  }
  for (int k = 0; k < kSpanWalks; ++k) {
    walks[k].at = walk[k].at;
    walks[k].out = walk[k].out;
  }
}
#endif

// The fastest build of the loop for `count` walks.
void WalkFast(const WalkTables& tables, const std::uint8_t* bytes, WalkCursor* walks, int count) {
#ifdef VORSEL_X86_BMI2
  if (tables.loop == WalkLoop::kBmi2Movbe && count == kSpanWalks) {
    if (tables.lookup_bits == 13) return WalkBmi2<13>(tables, bytes, walks);
    if (tables.lookup_bits == 12) return WalkBmi2<12>(tables, bytes, walks);
  }
#endif
  WalkPlain(tables, bytes, walks, count);
}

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
  const LoopConstants loop(tables);
  WalkMarked(loop, bytes, base_bit, walks, count);
  WalkFast(tables, bytes, walks, count);
  // Walks drift apart, as their codes differ in length: those with room
  // for more groups when the first nears its end go on together, fewer at
  // a time, rather than each alone (one walk's lookups wait on each other).
  for (;;) {
    std::array<WalkCursor, kMaxSpanWalks> open;
    std::array<int, kMaxSpanWalks> from;
    int left = 0;
    for (int k = 0; k < count; ++k) {
      if (walks[k].end - walks[k].at < loop.group_bits) continue;
      from[left] = k;
      open[left++] = walks[k];
    }
    if (left < 2) return;
    WalkPlain(tables, bytes, open.data(), left);
    for (int k = 0; k < left; ++k) walks[from[k]] = open[k];
  }
}

}  // namespace vorsel::codec
