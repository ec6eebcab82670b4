// Reads a ".HUF" archive back: the node table from its records, then the
// data part walked through that tree.
//
// Every archive that the format's reader rules accept is accepted: records
// are applied in file order (a later one overwrites an earlier one), the root
// is the first record's position + NodeCount − 1, positions that no record
// names keep their reset values, and a walk that stops between the root and
// a leaf at the end of the data is dropped. What those rules leave undefined
// is refused with CodecError{kBadArchive}: a file cut short in its header or
// records, NodeCount above 511, a position or child outside the table,
// TailBitCount above 8, data without a root, a step into a missing child.
//
// ReadNodeTable reads the archive from its start and DecodeDataPart on
// from there (a stream once, in order); both throw CodecError naming it.
// Progress and the sink run on the calling thread only; the workers of a
// parallel restore only read.
#pragma once

#include <array>
#include <cstdint>

#include "codec/byte_sink.h"
#include "codec/byte_source.h"
#include "codec/coder_tables.h"
#include "codec/progress.h"
#include "codec/thread_count.h"

namespace vorsel::codec {

// The tree of an archive as its records left it.
struct DecoderTree {
  std::array<std::int32_t, kTablePositions> LeftChild;
  std::array<std::int32_t, kTablePositions> RightChild;
  std::array<std::int32_t, kTablePositions> Symbol;
  int NodeCount = 0;
  int FirstNode = 0;
  // FirstNode + NodeCount − 1; it may lie outside the table, which matters
  // only when there is data to walk.
  int RootNode = -1;
  // Header byte 3, 0..8.
  int TailBitCount = 0;
};

// Reads the header and the node records of `source` from its start, leaving
// it at the first byte of the data part. Throws kBadArchive (for a bad
// signature too) or kIo.
DecoderTree ReadNodeTable(ByteSource& source);

// Decodes the rest of `source` (positioned by ReadNodeTable) through `tree`
// into `sink` and returns the number of bytes restored. Progress counts the
// archive's bytes. Throws kBadArchive, kIo or kCancelled; a failure found in
// the data part leaves the output of its whole units before the failure in
// `sink` (internal/restore_units.h).
//
// With two threads or more, a long data part whose tree is whole (every
// node reached from the root has both children or none, no node twice) is
// decoded in parallel chunks (internal/parallel_decode.h); any other archive, damaged
// ones included, on one thread, so that the same archives are refused with
// the same errors whatever the thread count.
std::uint64_t DecodeDataPart(const DecoderTree& tree, ByteSource& source, ByteSink& sink,
                             const Progress& progress = {}, unsigned threads = kEveryCore);

}  // namespace vorsel::codec
