#include "ui/code_table/tree_view.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>

namespace vorsel::ui {
namespace {

constexpr qreal kZoomStep = 1.25;
// A 256-leaf tree fits a screen at about 1:20; deeper than 1:50 shows dust.
constexpr qreal kSmallestZoom = 0.02;
constexpr qreal kLargestZoom = 8;

}  // namespace

TreeView::TreeView(QGraphicsScene* scene, QWidget* parent) : QGraphicsView(scene, parent) {
  setDragMode(QGraphicsView::ScrollHandDrag);
  setRenderHint(QPainter::Antialiasing);
  setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  setResizeAnchor(QGraphicsView::AnchorViewCenter);
  // A new drawing (another step of the build) keeps the fit, or the zoom
  // the user chose.
  connect(scene, &QGraphicsScene::sceneRectChanged, this, [this] {
    if (fitting_) fitNow();
  });
}

void TreeView::fitToWindow() {
  fitting_ = true;
  fitNow();
}

void TreeView::fitNow() {
  resetTransform();
  fitInView(sceneRect(), Qt::KeepAspectRatio);
  if (zoom() > 1) resetTransform();
  centerOn(sceneRect().center());
}

void TreeView::zoomIn() { zoomBy(kZoomStep); }

void TreeView::zoomOut() { zoomBy(1 / kZoomStep); }

void TreeView::zoomBy(qreal factor) {
  fitting_ = false;
  const qreal target = std::clamp(zoom() * factor, kSmallestZoom, kLargestZoom);
  scale(target / zoom(), target / zoom());
}

void TreeView::resizeEvent(QResizeEvent* event) {
  QGraphicsView::resizeEvent(event);
  if (fitting_) fitNow();
}

void TreeView::showEvent(QShowEvent* event) {
  QGraphicsView::showEvent(event);
  if (fitting_) fitNow();
}

void TreeView::wheelEvent(QWheelEvent* event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    QGraphicsView::wheelEvent(event);
    return;
  }
  if (event->angleDelta().y() > 0) zoomIn();
  if (event->angleDelta().y() < 0) zoomOut();
  event->accept();
}

void TreeView::keyPressEvent(QKeyEvent* event) {
  // The keypad's keys, as in the picture view; the main keyboard's + and −
  // are the same keys without the keypad flag.
  if (event->key() == Qt::Key_Plus) {
    zoomIn();
  } else if (event->key() == Qt::Key_Minus) {
    zoomOut();
  } else {
    QGraphicsView::keyPressEvent(event);
  }
}

}  // namespace vorsel::ui
