// The merges of one tree build, in the order BuildTree makes them, so that a
// viewer can show the forest after each one. They are taken from the build
// itself through its MergeObserver, never worked out a second time.
// A recorder is filled on the thread that runs BuildTree and read after it.
#pragma once

#include <vector>

#include "codec/coder_tables.h"

namespace vorsel::codec {

// One merge. Nodes are named by their position in the finished table (the
// node records' order).
struct MergeStep {
  int one = kNoChild;      // the lighter node, joined on the bit 1
  int zero = kNoChild;     // the other, joined on the bit 0
  int created = kNoChild;  // the new node
  // The unmerged nodes after this merge, lightest first: the roots of the
  // forest, the last merge leaving only the root.
  std::vector<int> roots;
};

// Records the merges of BuildTree calls through Observer(); Steps() names
// them by the positions of the finished table. One recorder per build.
class MergeRecorder {
 public:
  MergeObserver Observer();
  // The merges in order; call it after BuildTree, on the same tables.
  std::vector<MergeStep> Steps(const CoderTables& tables) const;

 private:
  // As the build sees them: the joined nodes by position (they never move
  // again), the new node and the roots by Symbol, which moves with them.
  struct Seen {
    int one;
    int zero;
    int created_symbol;
    std::vector<int> root_symbols;
  };
  std::vector<Seen> seen_;
};

}  // namespace vorsel::codec
