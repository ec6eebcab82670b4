/*
 * Draws a forest of code tree nodes as shapes joined by links, and recolours them as nodes are
 * picked or filled. showForest rebuilds all items and the vectors beside them, which are indexed
 * by node number in the listing. markPath and fillNodes afterwards change only flags, and
 * paintNode turns both flags into colours, so neither mark wipes out the other. A left press on a
 * node leaves the scene as nodePressed with that node's number.
 */
#include "ui/code_table/tree_scene.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPen>
#include <algorithm>

#include "ui/code_table/node_labels.h"

namespace vorsel::ui {
namespace {

// Which node an item stands for, kept in the item's data.
constexpr int kNodeKey = 0;

const QColor kLeafFill(255, 247, 214);
const QColor kNodeFill(222, 235, 250);
const QColor kMergeFill(255, 196, 140);
const QColor kLine(90, 90, 90);
const QColor kPath(214, 70, 0);

QStringList nodeLines(const codec::CodeListing& listing, const codec::CodeTreeNode& node) {
  // A value of -1 marks an inner node, which has a weight but no name.
  if (node.value == -1) return {weightText(listing, node.weight)};
  return {leafName(static_cast<std::uint8_t>(node.value)), weightText(listing, node.weight)};
}

// Text centred on `centre`, one line under the other.
void addCentredText(QGraphicsItem* parent, const QStringList& lines, QPointF centre,
                    const QFont& font) {
  const QFontMetricsF metrics(font);
  // Starts half the block's height above the centre: two lines of height 10 around y = 50 begin at
  // 40 and 50.
  qreal y = centre.y() - metrics.height() * static_cast<qreal>(lines.size()) / 2;
  for (const QString& line : lines) {
    auto* text = new QGraphicsSimpleTextItem(line, parent);
    text->setFont(font);
    text->setPos(centre.x() - metrics.horizontalAdvance(line) / 2, y);
    text->setAcceptedMouseButtons(Qt::NoButton);
    y += metrics.height();
  }
}

}  // namespace

TreeScene::TreeScene(QObject* parent) : QGraphicsScene(parent) {}

void TreeScene::showForest(const codec::CodeListing& listing, const std::vector<int>& roots) {
  // This deletes the old items, so the pointers in shapes_ and links_ are dead until the
  // assignments below; nothing may repaint in between.
  clear();
  listing_ = listing;
  const std::size_t count = listing.nodes.size();
  shapes_.assign(count, nullptr);
  links_.assign(count, nullptr);
  parent_.assign(count, codec::kNoChild);
  on_path_.assign(count, false);
  filled_.assign(count, false);

  // Every box as wide as the widest text of the whole tree, so that a
  // forest of any step fits the same boxes as the finished tree.
  const QFontMetricsF metrics(font());
  qreal widest = metrics.horizontalAdvance(QStringLiteral("0000"));
  for (const codec::CodeTreeNode& node : listing.nodes) {
    for (const QString& line : nodeLines(listing, node))
      widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  const QSizeF box(widest + metrics.height(), 2.4 * metrics.height());
  layout_ = layOutForest(listing, roots, box);
  // Sends sceneRectChanged, on which a fitting TreeView refits; it needs only the rectangle, so
  // the boxes may follow later.
  setSceneRect(layout_.bounds);

  QFont bit_font = font();
  bit_font.setBold(true);
  // Links run from centre to centre and are added before the shapes, which then cover their ends.
  for (std::size_t at = 0; at < count; ++at) {
    const codec::CodeTreeNode& node = listing.nodes[at];
    if (!layout_.placed[at] || node.one_child == codec::kNoChild) continue;
    const std::pair<int, QString> children[] = {{node.one_child, QStringLiteral("1")},
                                                {node.zero_child, QStringLiteral("0")}};
    for (const auto& [child, bit] : children) {
      // Set only for children of placed nodes, so the roots of the forest keep kNoChild, and
      // markPath stops there.
      parent_[child] = static_cast<int>(at);
      const QPointF from = layout_.centres[at];
      const QPointF to = layout_.centres[child];
      links_[child] = addLine(QLineF(from, to), QPen(kLine, 1));
      // The bit beside the middle of its link, on the link's outer side.
      const QPointF middle = (from + to) / 2;
      const qreal side = to.x() < from.x() ? -metrics.horizontalAdvance(bit) - 4 : 4;
      QGraphicsSimpleTextItem* label = addSimpleText(bit, bit_font);
      label->setPos(middle.x() + side, middle.y() - metrics.height());
      label->setBrush(kLine);
    }
  }
  for (std::size_t at = 0; at < count; ++at) {
    if (!layout_.placed[at]) continue;
    const codec::CodeTreeNode& node = listing.nodes[at];
    const QRectF rect = layout_.boxOf(static_cast<int>(at));
    QAbstractGraphicsShapeItem* shape =
        node.value == -1 ? static_cast<QAbstractGraphicsShapeItem*>(addEllipse(rect))
                         : addRect(rect);
    // Links and bit labels get no such number, which is how mousePressEvent tells them from nodes.
    shape->setData(kNodeKey, static_cast<int>(at));
    shape->setToolTip(nodeToolTip(listing, node));
    addCentredText(shape, nodeLines(listing, node), rect.center(), font());
    shapes_[at] = shape;
    paintNode(static_cast<int>(at));
  }
}

void TreeScene::paintNode(int node) {
  QAbstractGraphicsShapeItem* shape = shapes_[node];
  // Nodes of the listing that are outside the shown forest have no shape.
  if (shape == nullptr) return;
  const bool leaf = listing_.nodes[node].value != -1;
  // The fill mark wins over the leaf and inner node colours; the path shows in the outline, so a
  // node can carry both.
  shape->setBrush(filled_[node] ? kMergeFill : leaf ? kLeafFill : kNodeFill);
  shape->setPen(on_path_[node] ? QPen(kPath, 3) : QPen(kLine, 1));
  // The link to the parent takes the node's own path flag; a root has none.
  if (links_[node] != nullptr)
    links_[node]->setPen(on_path_[node] ? QPen(kPath, 3) : QPen(kLine, 1));
}

void TreeScene::markPath(int node) {
  // Gathers the old path and the new one, so only those nodes are repainted; one on both is merely
  // painted twice.
  std::vector<int> changed;
  for (std::size_t at = 0; at < on_path_.size(); ++at) {
    if (on_path_[at]) changed.push_back(static_cast<int>(at));
  }
  std::fill(on_path_.begin(), on_path_.end(), false);
  // Climbs from the node to its root. kNoChild, or a number beyond the tree, marks nothing and
  // just clears the old path.
  for (int at = node; at != codec::kNoChild && at < static_cast<int>(on_path_.size());
       at = parent_[at]) {
    on_path_[at] = true;
    changed.push_back(at);
  }
  for (const int at : changed) paintNode(at);
}

void TreeScene::fillNodes(const std::vector<int>& nodes) {
  std::fill(filled_.begin(), filled_.end(), false);
  // The numbers must belong to the listing now shown; they are not checked against its size.
  for (const int at : nodes) filled_[at] = true;
  for (std::size_t at = 0; at < filled_.size(); ++at) paintNode(static_cast<int>(at));
}

void TreeScene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  // Items come topmost first, so a text is met before its node's shape.
  for (QGraphicsItem* item : items(event->scenePos())) {
    // The texts inside a node belong to it.
    QGraphicsItem* shape = item->parentItem() != nullptr ? item->parentItem() : item;
    const QVariant node = shape->data(kNodeKey);
    if (node.isValid() && event->button() == Qt::LeftButton) {
      emit nodePressed(node.toInt());
      event->accept();
      return;
    }
  }
  // Elsewhere the view drags the picture.
  event->ignore();
}

}  // namespace vorsel::ui
