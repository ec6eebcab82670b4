#include "codec/coder_tables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "block_size.h"
#include "codec/codec_error.h"
#include "codec/thread_count.h"
#include "pair_counter.h"
#include "parallel_count.h"
#include "parallel_passes.h"
#include "source_pieces.h"
#include "speed_choices.h"
#include "worker_team.h"

namespace vorsel::codec {
void CoderTables::ResetTables() {
  for (int p = 0; p < kTablePositions; ++p) {
    nodes_.Weight[p] = 0;
    nodes_.LeftChild[p] = kNoChild;
    nodes_.RightChild[p] = kNoChild;
    nodes_.Symbol[p] = p;
  }
  codes_.fill(Code{});
  leaf_count_ = 0;
  source_bytes_ = 0;
  piece_counts_.reset();
}

void CoderTables::CountFrequencies(ByteSource& source, const Progress& progress, unsigned threads) {
  WorkerTeam team(CompressionWorkers(source.Length(), threads));
  ParallelPasses::CountFrequencies(*this, source, progress, team);
}

void ParallelPasses::CountFrequencies(CoderTables& tables, ByteSource& source,
                                      const Progress& progress, WorkerTeam& team) {
  const std::uint64_t total = source.Length();
  ReportProgress(progress, 0, total);
  source.Seek(0);
  const SourcePieces pieces(total);
  // No piece counts (no worker could start) leave the count to this thread.
  std::vector<PieceCounts> counts;
  if (pieces.count() > 1) counts = CountPiecesInParallel(source, pieces, team, progress);
  if (counts.empty()) {
    tables.CountOnThisThread(source, progress, total);
    return;
  }
  for (const PieceCounts& piece : counts) {
    for (int v = 0; v < kByteValues; ++v) tables.nodes_.Weight[v] += piece[v];
  }
  tables.piece_counts_ =
      std::make_shared<const PieceCountTable>(PieceCountTable{std::move(counts)});
  tables.source_bytes_ = total;
  tables.CountLeaves();
}

std::span<const PieceCounts> ParallelPasses::PieceCountsOf(const CoderTables& tables) {
  if (!tables.piece_counts_) return {};
  return tables.piece_counts_->pieces;
}

void CoderTables::CountOnThisThread(ByteSource& source, const Progress& progress,
                                    std::uint64_t total) {
  ByteBlock block(BlockSizeFor(total));
  std::uint64_t done = 0;
  // The first block decides whether pairs count faster for the rest.
  std::unique_ptr<PairCounter> pairs;
  for (;;) {
    // A source in memory is counted where it lies.
    const std::span<const std::uint8_t> bytes = source.InMemory()
                                                    ? source.ViewAt(done, block.span())
                                                    : block.span().first(source.Read(block.span()));
    const std::size_t count = bytes.size();
    if (pairs) {
      pairs->Count(bytes.data(), count, nodes_.Weight);
    } else {
      // The lanes count at most one block, so 32 bits never overflow.
      LaneCounts lanes{};
      CountBlock(bytes.data(), count, lanes);
      for (int v = 0; v < kByteValues; ++v) {
        for (const auto& lane : lanes) nodes_.Weight[v] += lane[v];
      }
    }
    done += count;
    ReportProgress(progress, done, total);
    if (count < block.size()) break;
    if (!pairs && block.size() == kBlockSize && CountInPairs(nodes_.Weight.data(), done))
      pairs = std::make_unique<PairCounter>();
  }
  if (pairs) pairs->Fold(nodes_.Weight);
  source_bytes_ = done;
  CountLeaves();
}

void CoderTables::CountLeaves() {
  for (int v = 0; v < kByteValues; ++v) {
    if (nodes_.Weight[v] != 0) ++leaf_count_;
    frequencies_[v] = static_cast<std::uint64_t>(nodes_.Weight[v]);
  }
}

void CoderTables::ExchangeNodes(int a, int b) {
  std::swap(nodes_.Weight[a], nodes_.Weight[b]);
  std::swap(nodes_.LeftChild[a], nodes_.LeftChild[b]);
  std::swap(nodes_.RightChild[a], nodes_.RightChild[b]);
  std::swap(nodes_.Symbol[a], nodes_.Symbol[b]);
}

void CoderTables::SortRange(int lo, int hi) {
  // Insertion sort: stable, and linear for BuildTree's ranges, which are
  // sorted but for the one new node at the high end.
  for (int i = lo + 1; i <= hi; ++i) {
    for (int j = i; j > lo && nodes_.Weight[j] < nodes_.Weight[j - 1]; --j) ExchangeNodes(j, j - 1);
  }
}

void CoderTables::BuildTree(const MergeObserver& observer) {
  // A lone byte value would be a root without a code, and its archive would
  // restore to nothing. The weight-0 entry below it becomes a second leaf, so
  // the one merge gives the real value (the heavier, at 255) the code "0".
  if (leaf_count_ == 1) leaf_count_ = 2;

  first_leaf_ = 256 - leaf_count_;
  node_end_ = 256;
  while (node_end_ - first_leaf_ > 1) {
    nodes_.Weight[node_end_] = nodes_.Weight[first_leaf_] + nodes_.Weight[first_leaf_ + 1];
    nodes_.LeftChild[node_end_] = first_leaf_;
    nodes_.RightChild[node_end_] = first_leaf_ + 1;
    first_leaf_ += 2;
    SortRange(first_leaf_, node_end_);
    ++node_end_;
    if (observer) observer(*this, first_leaf_, node_end_);
  }
}

void CoderTables::AssignCodes() {
  // Parent links of the tree's positions, so that a trace climbs in one step
  // per level instead of searching the child columns.
  std::array<std::int32_t, kTablePositions> parent;
  std::array<std::uint8_t, kTablePositions> bit_to_parent{};
  parent.fill(kNoChild);
  for (int i = FirstTreePosition(); i < node_end_; ++i) {
    if (nodes_.LeftChild[i] != kNoChild) {
      parent[nodes_.LeftChild[i]] = i;
      bit_to_parent[nodes_.LeftChild[i]] = 1;
      parent[nodes_.RightChild[i]] = i;
      bit_to_parent[nodes_.RightChild[i]] = 0;
    }
  }
  for (int k = 0; k < node_end_; ++k) {
    if (nodes_.Weight[k] != 0 && nodes_.LeftChild[k] == kNoChild)
      TraceToRoot(k, parent, bit_to_parent);
  }
}

void CoderTables::TraceToRoot(int position, const std::array<std::int32_t, kTablePositions>& parent,
                              const std::array<std::uint8_t, kTablePositions>& bit_to_parent) {
  // Climbing from the leaf meets the code's bits last first, so each one goes
  // in above those found before it.
  Code code;
  for (int at = position; parent[at] != kNoChild; at = parent[at]) {
    if (code.length == kMaxCodeLength) throw CodecError(Reason::kCodesTooLong, "", kMaxCodeLength);
    code.bits |= std::uint64_t{bit_to_parent[at]} << code.length;
    ++code.length;
  }
  codes_[nodes_.Symbol[position]] = code;
}

std::uint64_t CoderTables::EncodedBitCount() const {
  std::uint64_t bits = 0;
  for (int v = 0; v < kByteValues; ++v) bits += frequencies_[v] * codes_[v].length;
  return bits;
}

}  // namespace vorsel::codec
