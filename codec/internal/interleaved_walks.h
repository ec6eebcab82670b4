// The span decoder's hot loop: several walks through one lookup table,
// advanced in turn, one group of lookups each, so that their loads overlap.
#pragma once

#include <cstdint>

#include "codec/archive_reader.h"
#include "walk_marks.h"

namespace vorsel::codec {

// Walks a span is cut into, at most.
inline constexpr int kMaxSpanWalks = 8;
// The count the readers use; measured on text, executables and skewed data
// (three to six walks are within a few per cent of each other; eight were
// 1-11 % slower on text and executables, one thread, 100 MB).
inline constexpr int kSpanWalks = 4;

// One walk: bits [at, end) of the bytes, counted from their first byte,
// into `out`; `marks` takes the code starts of its window.
struct WalkCursor {
  std::uint64_t at;
  std::uint64_t end;
  std::uint8_t* out;
  Marks* marks;
};

// The builds of the loop of kSpanWalks walks.
enum class WalkLoop {
  kPlain,      // any processor
  kBmi2Movbe,  // BMI2's shifts and MOVBE's swapping load
};

// The fastest loop the processor has, less what the tests turned off
// (processor_features.h).
WalkLoop FastestWalkLoop();

// What every walk of one span shares.
struct WalkTables {
  const std::uint64_t* table;  // BuildWideLookupTable
  int lookup_bits;             // at most 14
  const DecoderTree* tree;     // whole
  int longest_code;
  WalkLoop loop;
};

// Advances the walks (2..8, all at the root) together until all but one
// of them are too near their ends for another group (those that still have
// room go on together, fewer at a time, as the first ones near their
// ends), leaving each at the root after a whole code. While some walk is within its marks' window,
// the start of every group is marked (as position base_bit + at).
void WalkInterleaved(const WalkTables& tables, const std::uint8_t* bytes, std::uint64_t base_bit,
                     WalkCursor* walks, int count);

}  // namespace vorsel::codec
