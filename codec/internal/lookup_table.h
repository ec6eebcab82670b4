// The decoder's fast table: whole symbols for every pattern of a few bits.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/archive_reader.h"

namespace vorsel::codec {

// Symbols one table entry holds at most.
inline constexpr int kSymbolsPerEntry = 3;

// For every pattern of `lookup_bits` (at most 14), the symbols that a walk
// from the root over those bits completes (up to three) and the bits that
// they take. An entry is 32 bits: bits 0..3 hold the bits consumed and bits
// 4..5 are zero, so that a shift by the entry itself (which takes its low
// six bits) skips them; bits 6..29 the symbols, first in the lowest byte;
// bits 30..31 the symbol count, which one shift gives. A count of 0 (and
// then no bits) sends the decoder to the bit-by-bit walk: a code longer
// than the pattern, or a step into a missing child, which that walk
// reports.
std::vector<std::uint32_t> BuildLookupTable(const DecoderTree& tree, int lookup_bits);

// The first code of every pattern of `lookup_bits` (at most 14), as
// (length << 8 | symbol); 0 when that code is longer than the pattern or
// steps into a missing child.
std::vector<std::uint16_t> BuildFirstCodes(const DecoderTree& tree, int lookup_bits);

// The interleaved walks' table: for every pattern of `lookup_bits` (at most
// 14), the bits taken in the low byte of a 64-bit entry, up to six symbols
// in bytes 1..6 and their count in byte 7. A walk loads the entry once and
// shifts its window by the entry itself, as x86's shifts take only the low
// six bits of their count: the step from one lookup to the next waits on
// the load and one shift only. The symbols are stored from the entry
// rotated by a byte, off that path, and the count is one shift. An entry
// that resolves nothing (a code longer than the pattern) has count and bits
// 0 and bit 7 of its low byte set (kUnresolved), which the shift does not
// see. Entries of 32 bits with three symbols (a table half the size)
// restored skewed data a fifth slower and text no faster.
std::vector<std::uint64_t> BuildWideLookupTable(const DecoderTree& tree, int lookup_bits);

inline constexpr std::uint64_t kUnresolved = 0x80;

inline unsigned WideEntryBits(std::uint64_t entry) { return entry & 63; }
inline unsigned WideEntryCount(std::uint64_t entry) { return static_cast<unsigned>(entry >> 56); }
// The symbols from the lowest byte on; the bytes past the count do not count.
inline std::uint64_t WideEntrySymbols(std::uint64_t entry) { return entry >> 8 | entry << 56; }

inline unsigned EntryCount(std::uint32_t entry) { return entry >> 30; }
inline unsigned EntryBits(std::uint32_t entry) { return entry & 63; }
// The symbols in the low three bytes; the top byte holds the count, which a
// store of all four bytes leaves past the symbols, where the next store or
// the output's slack takes it.
inline std::uint32_t EntrySymbols(std::uint32_t entry) { return entry >> 6; }

}  // namespace vorsel::codec
