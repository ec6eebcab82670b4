#include "ui/code_table/tree_layout.h"

#include <algorithm>

namespace vorsel::ui {
namespace {

// Room between two boxes of one level, and between two levels (where the
// edges and their bits go), as shares of the box.
constexpr qreal kGapShare = 0.25;
constexpr qreal kLevelShare = 1.2;

}  // namespace

TreeLayout layOutForest(const codec::CodeListing& listing, const std::vector<int>& roots,
                        QSizeF box) {
  TreeLayout layout;
  layout.box = box;
  layout.placed.assign(listing.nodes.size(), false);
  layout.centres.assign(listing.nodes.size(), QPointF());
  const qreal slot = box.width() * (1 + kGapShare);
  const qreal level = box.height() * (1 + kLevelShare);

  int next_slot = 0;
  // Depth first with an explicit stack (a tree can be 64 levels deep); the
  // order of visits, reversed, puts every child before its parent.
  std::vector<int> visited;
  for (const int root : roots) {
    std::vector<std::pair<int, int>> pending = {{root, 0}};
    while (!pending.empty()) {
      const auto [at, depth] = pending.back();
      pending.pop_back();
      const codec::CodeTreeNode& node = listing.nodes[at];
      layout.placed[at] = true;
      layout.centres[at].setY(depth * level + box.height() / 2);
      visited.push_back(at);
      if (node.one_child == codec::kNoChild) {
        layout.centres[at].setX(next_slot++ * slot + box.width() / 2);
        continue;
      }
      pending.push_back({node.zero_child, depth + 1});
      pending.push_back({node.one_child, depth + 1});
    }
  }
  for (auto at = visited.rbegin(); at != visited.rend(); ++at) {
    const codec::CodeTreeNode& node = listing.nodes[*at];
    if (node.one_child == codec::kNoChild) continue;
    layout.centres[*at].setX(
        (layout.centres[node.one_child].x() + layout.centres[node.zero_child].x()) / 2);
  }
  qreal deepest = 0;
  for (const int at : visited) deepest = std::max(deepest, layout.centres[at].y());
  const qreal margin = box.width() * kGapShare / 2;
  layout.bounds =
      QRectF(-margin, -margin, next_slot * slot, deepest + box.height() / 2 + 2 * margin);
  return layout;
}

}  // namespace vorsel::ui
