#include "tree_shape.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vorsel::codec {

TreeShape InspectTree(const DecoderTree& tree) {
  TreeShape shape;
  if (tree.RootNode < 0 || tree.RootNode >= kTablePositions) {
    shape.fault = Reason::kRootOutside;
    return shape;
  }
  const auto fault = [&](Reason reason, int node) {
    shape.fault = reason;
    shape.fault_node = node;
    shape.shortest_code = shape.longest_code = 0;
    return shape;
  };
  // Depth first with an explicit stack (a tree can be 255 levels deep).
  // The reader has kept every child inside the table, and a tree reaches
  // each node once, so a second visit means a cycle or a shared node.
  std::vector<std::pair<int, int>> pending = {{tree.RootNode, 0}};  // node, depth
  shape.reached[tree.RootNode] = true;
  shape.shortest_code = kTablePositions;
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    const int one = tree.LeftChild[node];
    const int zero = tree.RightChild[node];
    if ((one == kNoChild) != (zero == kNoChild)) return fault(Reason::kOneChild, node);
    if (one == kNoChild) {
      shape.shortest_code = std::min(shape.shortest_code, depth);
      shape.longest_code = std::max(shape.longest_code, depth);
      continue;
    }
    for (const int child : {one, zero}) {
      if (shape.reached[child]) return fault(Reason::kReachedTwice, child);
      shape.reached[child] = true;
      pending.push_back({child, depth + 1});
    }
  }
  // A root that is a leaf has no code for its value: a walk's first step
  // goes into a missing child.
  shape.whole = shape.longest_code > 0;
  if (!shape.whole) shape.shortest_code = 0;
  return shape;
}

}  // namespace vorsel::codec
