// A Huffman forest drawn as nodes and links: leaves as boxes with their
// character and count, internal nodes as ellipses with their weight, each
// link marked with its bit. It can mark the path from the root to one node
// (the leaf the user picked) and fill a few nodes (the merge just shown).
#pragma once

#include <QGraphicsScene>
#include <vector>

#include "codec/code_listing.h"
#include "ui/code_table/tree_layout.h"

class QAbstractGraphicsShapeItem;
class QGraphicsLineItem;

namespace vorsel::ui {

class TreeScene : public QGraphicsScene {
  Q_OBJECT

 public:
  explicit TreeScene(QObject* parent = nullptr);

  // Draws the trees under `roots` (indices into listing.nodes) side by side,
  // replacing what was drawn; no roots draws nothing.
  void showForest(const codec::CodeListing& listing, const std::vector<int>& roots);
  // Marks the links and nodes from the root down to `node`; kNoChild clears.
  void markPath(int node);
  // Fills `nodes` in the colour of a fresh merge; the others go back.
  void fillNodes(const std::vector<int>& nodes);

  const TreeLayout& layout() const { return layout_; }
  const codec::CodeListing& listing() const { return listing_; }

 signals:
  // A press on a drawn node: its index in listing().nodes.
  void nodePressed(int node);

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

 private:
  void paintNode(int node);

  codec::CodeListing listing_;
  TreeLayout layout_;
  // Per node index; null where the node is not drawn.
  std::vector<QAbstractGraphicsShapeItem*> shapes_;
  // Per node index: the link from its parent, or null for a root.
  std::vector<QGraphicsLineItem*> links_;
  std::vector<int> parent_;
  std::vector<bool> on_path_;
  std::vector<bool> filled_;
};

}  // namespace vorsel::ui
