/*
 * Turns the flat node array of a listing into nested tree items. setListing() starts at the root
 * index, makes an item per node reached and hangs it under its parent's item, following the child
 * indexes. Without a root the view is left empty.
 */
#include "ui/code_table/code_tree.h"

#include <QHeaderView>
#include <QLocale>
#include <vector>

#include "codec/byte_value_text.h"
#include "codec/code_listing_csv.h"
#include "ui/state/russian_format.h"

namespace vorsel::ui {
namespace {

enum Column { kNode, kWeight, kPrefix };

QString nodeName(const codec::CodeTreeNode& node) {
  // A value of -1 marks an internal node, which is named by its position; any other value is the
  // byte of a leaf.
  if (node.value == -1) return QStringLiteral("узел %1").arg(node.position);
  return QStringLiteral("лист %1 (%2)")
      .arg(node.value)
      .arg(QString::fromStdString(codec::ByteValueText(static_cast<std::uint8_t>(node.value))));
}

}  // namespace

CodeTree::CodeTree(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(3);
  setHeaderLabels({QStringLiteral("Узел"), QStringLiteral("Вес"), QStringLiteral("Префикс")});
  header()->setSectionResizeMode(kNode, QHeaderView::ResizeToContents);
  setUniformRowHeights(true);
}

void CodeTree::setListing(const codec::CodeListing& listing) {
  clear();
  if (listing.root == codec::kNoChild) return;
  const QLocale locale = russianLocale();
  const auto make_item = [&](const codec::CodeTreeNode& node) {
    auto* item = new QTreeWidgetItem;
    item->setText(kNode, nodeName(node));
    item->setText(kWeight,
                  listing.counted ? locale.toString(qulonglong(node.weight)) : QStringLiteral("—"));
    item->setTextAlignment(kWeight, Qt::AlignRight | Qt::AlignVCenter);
    // Only the root has an empty prefix, also when it is a lone leaf, so the cell gets a word
    // instead of staying blank.
    item->setText(kPrefix, node.prefix.length == 0
                               ? QStringLiteral("(корень)")
                               : QString::fromStdString(codec::CodeBitsText(node.prefix)));
    return item;
  };
  // Depth first with an explicit stack: a tree of 256 leaves can be 255
  // levels deep. The bit 1 is listed before the bit 0.
  QTreeWidgetItem* root = make_item(listing.nodes[listing.root]);
  addTopLevelItem(root);
  std::vector<std::pair<int, QTreeWidgetItem*>> pending = {{listing.root, root}};
  while (!pending.empty()) {
    // Copied rather than bound by reference, because pop_back() destroys the entry.
    const auto [at, item] = pending.back();
    pending.pop_back();
    const codec::CodeTreeNode& node = listing.nodes[at];
    // One test is enough for a leaf: a node is taken to have both children or neither, and both
    // indexes are used below.
    if (node.one_child == codec::kNoChild) continue;
    // The order of addChild() fixes the order on screen; the stack only decides which subtree is
    // filled first.
    for (const int child : {node.one_child, node.zero_child}) {
      QTreeWidgetItem* child_item = make_item(listing.nodes[child]);
      item->addChild(child_item);
      pending.push_back({child, child_item});
    }
  }
  // Expansion is kept by the view, so it is set only now, with the root added and its children in
  // place.
  root->setExpanded(true);
  for (int i = 0; i < root->childCount(); ++i) root->child(i)->setExpanded(true);
}

}  // namespace vorsel::ui
