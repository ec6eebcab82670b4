#include "codec/merge_history.h"

#include <array>

namespace vorsel::codec {

MergeObserver MergeRecorder::Observer() {
  return [this](const CoderTables& tables, int first_unmerged, int node_end) {
    const NodeTable& nodes = tables.nodes();
    Seen merge{first_unmerged - 2, first_unmerged - 1, node_end - 1, {}};
    for (int p = first_unmerged; p < node_end; ++p) merge.root_symbols.push_back(nodes.Symbol[p]);
    seen_.push_back(std::move(merge));
  };
}

std::vector<MergeStep> MergeRecorder::Steps(const CoderTables& tables) const {
  // A leaf's Symbol is its byte value (below 256), an internal node's the
  // position it was created at (256 and up), so within the tree every
  // Symbol names one node.
  std::array<int, kTablePositions> position_of;
  position_of.fill(kNoChild);
  for (int p = tables.FirstTreePosition(); p < tables.NodeEnd(); ++p)
    position_of[tables.nodes().Symbol[p]] = p;
  std::vector<MergeStep> steps;
  for (const Seen& merge : seen_) {
    MergeStep step{merge.one, merge.zero, position_of[merge.created_symbol], {}};
    for (const int symbol : merge.root_symbols) step.roots.push_back(position_of[symbol]);
    steps.push_back(std::move(step));
  }
  return steps;
}

}  // namespace vorsel::codec
