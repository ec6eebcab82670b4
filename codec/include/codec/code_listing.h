// The code table of one file, for people to read: which byte values occur,
// how often, which codes they get, the tree those codes come from, and how
// close the result comes to the entropy.
//
// A source is counted and coded exactly as a compression does it (the same
// CoderTables steps, so the same ties and the same codes). An archive gives
// its tree and codes from its node records at once; its counts need the data
// part decoded, which CountArchiveCodes does on request.
//
// The listings are values, returned whole; a failure throws CodecError.
// Progress runs on the calling thread; a listing shares nothing, so several
// may be made at once on different threads.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "codec/archive_reader.h"
#include "codec/byte_source.h"
#include "codec/coder_tables.h"
#include "codec/merge_history.h"
#include "codec/progress.h"

namespace vorsel::codec {

// A listing's code or prefix longer than kMaxCodeLength bits comes only
// from a hand-made archive (a tree up to 255 levels deep, which a restore
// follows as any other): it keeps its true length, but not its bits.
inline bool BitsKept(const Code& code) { return code.length <= kMaxCodeLength; }

// One byte value of the file.
struct CodeRow {
  std::uint8_t value = 0;
  // 0 for an archive whose bytes are not counted yet.
  std::uint64_t count = 0;
  Code code;
};

// One node of the tree. Children are indices into CodeListing::nodes.
struct CodeTreeNode {
  // The node's position in the node table (and in the archive's records).
  int position = 0;
  // A leaf's count, an internal node's sum; 0 until an archive is counted.
  std::uint64_t weight = 0;
  // The bits that lead from the root to this node.
  Code prefix;
  int one_child = kNoChild;   // where the bit 1 leads
  int zero_child = kNoChild;  // where the bit 0 leads
  // A leaf's byte value; −1 for an internal node.
  int value = -1;
};

struct CodeTotals {
  int distinct_values = 0;
  std::uint64_t source_bytes = 0;
  // Bits per byte: the order-0 entropy H of the counts, and the codes' mean.
  double entropy = 0;
  double average_length = 0;
  // The archive's three areas; their sum is archive_bytes.
  std::uint64_t header_bytes = 0;
  std::uint64_t record_bytes = 0;
  std::uint64_t data_bytes = 0;
  std::uint64_t archive_bytes = 0;
  // ⌈source_bytes × H / 8⌉: what any code of one byte at a time needs at
  // least for the data, before it stores its table.
  std::uint64_t order0_bound_bytes = 0;
  // H / average length; none for an empty file, whose codes have no mean.
  std::optional<double> efficiency;
};

struct CodeListing {
  // False for an archive listed without CountArchiveCodes: the counts, the
  // weights and the totals that come from them are not known then.
  bool counted = false;
  // Ascending by value. Once counted, the values that occur (count above
  // 0); an archive not yet counted lists every leaf of its tree.
  std::vector<CodeRow> rows;
  // In table order, as the archive's records are; empty for an empty file.
  std::vector<CodeTreeNode> nodes;
  // Index of the root in `nodes`, or kNoChild when there is no tree.
  int root = kNoChild;
  // The merges that built the tree, in their order, with nodes named by
  // their index in `nodes`. Empty for an archive: its records hold the
  // finished tree, not the build.
  std::vector<MergeStep> merges;
  // The archive's length: the real file's, or what compression would write.
  std::uint64_t archive_bytes = 0;

  // The totals from the rows; only distinct_values and the archive's areas
  // mean anything while `counted` is false.
  CodeTotals Totals() const;
};

// Counts all of `source` and builds its tree and codes as compression does.
// Progress runs over the source's length. Throws CodecError (kIo,
// kCancelled, kTooLarge) as the counting pass and the code assignment do.
CodeListing ListSourceCodes(ByteSource& source, const Progress& progress = {});

// The merges that built a counted archive's tree: compression's own steps
// run on its counts, kept when the tree they build is the archive's, node
// for node. Empty for a listing not counted, and for an archive whose tree
// these counts would not have given (one written by another coder).
std::vector<MergeStep> ArchiveMerges(const CodeListing& counted);

// Reads the tree of the archive `source` from its node records, without
// touching the data part. Throws kBadArchive as ReadNodeTable does, and also
// when the records reachable from the root do not form a tree: a node with
// one child, a node reached twice, or a byte value on two leaves.
CodeListing ListArchiveCodes(ByteSource& source);

// What ListArchiveCodes gives, from a tree that ReadNodeTable has read from
// `source` (named in the errors; its length is taken as it is now).
CodeListing ListTreeCodes(const DecoderTree& tree, const ByteSource& source);

// Decodes the data part of `source` (positioned by ReadNodeTable, which
// read `tree`, the tree of `listing`) and fills in the counts, weights and
// totals: only the values that occur keep their rows. Throws what
// DecodeDataPart throws.
void CountDataPart(CodeListing& listing, const DecoderTree& tree, ByteSource& source,
                   const Progress& progress = {}, unsigned threads = kEveryCore);

// The listing of ListArchiveCodes with the counts, weights and totals, from
// decoding the whole data part (the records are read again, so the tree
// and the counts come from the same bytes). Progress runs over the
// archive's length. Throws what ListArchiveCodes and DecodeDataPart throw.
CodeListing CountArchiveCodes(ByteSource& source, const Progress& progress = {});

}  // namespace vorsel::codec
