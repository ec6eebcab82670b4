// The coder's tables and the three steps that fill them for a compression:
// count the byte values, build the Huffman tree in place, assign the codes.
//
// The tree lives in a table of 512 positions. After the initial sort the
// byte values that occur sit at the top of positions 0..255, lightest first;
// every merge writes a new node at `NodeEnd` (256, 257, ...) and sorts it
// into the unmerged range with a stable sort, so the whole shape of the tree,
// and with it every archive byte, follows from the counts alone.
//
// One CoderTables serves one run at a time, on the thread that calls its
// steps (its passes' workers are that run's own); errors are CodecError.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "codec/byte_source.h"
#include "codec/progress.h"
#include "codec/thread_count.h"

namespace vorsel::codec {

inline constexpr int kTablePositions = 512;
inline constexpr int kByteValues = 256;
// Marks a missing child, and so a leaf.
inline constexpr int kNoChild = -1;
// The writer packs codes through a 64-bit buffer; a tree that deep needs a
// source of more than 10^13 bytes, which is refused before anything is written.
inline constexpr int kMaxCodeLength = 64;

// Four parallel columns; a sort moves all four entries of a position together.
struct NodeTable {
  // Counts are 64-bit so that sources of 2^31 bytes and more are coded.
  std::array<std::int64_t, kTablePositions> Weight;
  // Child that the bit 1 leads to, or kNoChild.
  std::array<std::int32_t, kTablePositions> LeftChild;
  // Child that the bit 0 leads to, or kNoChild.
  std::array<std::int32_t, kTablePositions> RightChild;
  // A leaf's byte value; for an internal node the position it was created at.
  std::array<std::int32_t, kTablePositions> Symbol;
};

// A code as an integer: its `length` low bits, the first step from the root
// in the most significant of them. An empty code has length 0.
struct Code {
  std::uint64_t bits = 0;
  std::uint32_t length = 0;
};

class CoderTables;
struct PieceCountTable;

// Told of each merge of BuildTree once the new node has been sorted into the
// unmerged range: the two nodes joined now sit, frozen, at
// `first_unmerged` − 2 (bit 1) and − 1 (bit 0), the new node was created at
// `node_end` − 1 (its Symbol), and the unmerged range is `first_unmerged` to
// `node_end` − 1. It lets the window show the build without a second model.
using MergeObserver =
    std::function<void(const CoderTables& tables, int first_unmerged, int node_end)>;

class CoderTables {
 public:
  CoderTables() { ResetTables(); }

  // Every position to weight 0, no children, Symbol = position; all codes
  // empty; LeafCount 0.
  void ResetTables();
  // Adds the count of every byte value of `source` (read from its start) to
  // Weight, then sets LeafCount and FrequencyTable. Reports progress over the
  // source's length, from the calling thread; throws CodecError on a read
  // error or a cancel. With two threads or more, a source of several pieces
  // (1 MiB each, or fewer bytes for a short source) is counted piece by
  // piece in parallel, and the pieces' counts are kept for a parallel
  // EncodeArchive.
  void CountFrequencies(ByteSource& source, const Progress& progress = {},
                        unsigned threads = kEveryCore);
  // Stable ascending sort of positions lo..hi (both included) by Weight.
  void SortRange(int lo, int hi);
  // Merges the two lightest unmerged nodes until one is left. Requires the
  // initial SortRange(0, 255). A source with a single byte value gets the
  // weight-0 entry at position 254 as a second leaf, so that its one value
  // has the code "0" and every reader can restore it. `observer`, when set,
  // is told of every merge.
  void BuildTree(const MergeObserver& observer = {});
  // Fills CodeTable from the tree. Throws CodecError{kTooLarge} when a code
  // would be longer than kMaxCodeLength.
  void AssignCodes();

  // The number of code bits of the data part: sum of count × code length.
  std::uint64_t EncodedBitCount() const;
  // The number of node records the archive gets: NodeEnd − 256 + LeafCount.
  int NodeCount() const { return node_end_ - 256 + leaf_count_; }
  // The first position of the tree, 256 − LeafCount; the root is NodeEnd − 1.
  int FirstTreePosition() const { return 256 - leaf_count_; }

  const NodeTable& nodes() const { return nodes_; }
  const std::array<std::uint64_t, kByteValues>& FrequencyTable() const { return frequencies_; }
  const std::array<Code, kByteValues>& CodeTable() const { return codes_; }
  int LeafCount() const { return leaf_count_; }
  int NodeEnd() const { return node_end_; }
  std::uint64_t SourceBytes() const { return source_bytes_; }

 private:
  // Writes the code of the leaf at `position` into CodeTable[Symbol].
  void TraceToRoot(int position, const std::array<std::int32_t, kTablePositions>& parent,
                   const std::array<std::uint8_t, kTablePositions>& bit_to_parent);
  void ExchangeNodes(int a, int b);
  // LeafCount and FrequencyTable from the counts in Weight.
  void CountLeaves();
  // Counts all of `source`, `total` bytes long, block by block.
  void CountOnThisThread(ByteSource& source, const Progress& progress, std::uint64_t total);

  NodeTable nodes_;
  std::array<std::uint64_t, kByteValues> frequencies_{};
  std::array<Code, kByteValues> codes_{};
  int leaf_count_ = 0;
  int node_end_ = 256;
  int first_leaf_ = 256;
  std::uint64_t source_bytes_ = 0;
  // The counts of every piece when the source was counted in parallel, else
  // none; shared by copies, as nothing changes them once counted. The
  // codec's parallel passes fill and read them (internal/parallel_passes.h).
  std::shared_ptr<const PieceCountTable> piece_counts_;
  friend class ParallelPasses;
};

}  // namespace vorsel::codec
