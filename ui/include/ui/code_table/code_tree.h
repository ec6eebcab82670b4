// The Huffman tree of a listing as an expandable view: each node with its
// weight and the bits that lead to it from the root, so that a code can be
// followed step by step.
#pragma once

#include <QTreeWidget>

#include "codec/code_listing.h"

namespace vorsel::ui {

class CodeTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit CodeTree(QWidget* parent = nullptr);

  // Replaces the tree; the root and its children start expanded.
  void setListing(const codec::CodeListing& listing);
};

}  // namespace vorsel::ui
