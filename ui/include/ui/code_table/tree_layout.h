// Where each node of a Huffman forest is drawn. Leaves stand side by side, a
// slot each, in the order of their roots and, within a tree, the bit 1
// before the bit 0; every internal node stands centred over its two
// children, one level above them. Two nodes of one level cover disjoint runs
// of leaf slots, so their centres are at least a slot apart and boxes
// narrower than a slot never overlap, whatever the shape of the tree.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

#include "codec/code_listing.h"

namespace vorsel::ui {

struct TreeLayout {
  // The size of every node's box.
  QSizeF box;
  // Per index of the listing's nodes: whether it is drawn, and its centre.
  std::vector<bool> placed;
  std::vector<QPointF> centres;
  // Every box, with a margin of half a gap.
  QRectF bounds;

  QRectF boxOf(int node) const {
    return {centres[node] - QPointF(box.width(), box.height()) / 2, box};
  }
};

// Lays out the trees under `roots` (indices into listing.nodes) from left to
// right, each root on the top level.
TreeLayout layOutForest(const codec::CodeListing& listing, const std::vector<int>& roots,
                        QSizeF box);

}  // namespace vorsel::ui
