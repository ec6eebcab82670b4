// A view of a drawn tree that the user moves around in: Ctrl+wheel and the
// keypad's + and − zoom (around the pointer for the wheel), dragging pans,
// and fitToWindow() shows the whole drawing, and keeps showing it as the
// view is shown or resized and as the drawing changes, until the user zooms.
#pragma once

#include <QGraphicsView>

namespace vorsel::ui {

class TreeView : public QGraphicsView {
  Q_OBJECT

 public:
  explicit TreeView(QGraphicsScene* scene, QWidget* parent = nullptr);

  // The current scale, 1 for one scene unit per pixel.
  qreal zoom() const { return transform().m11(); }

 public slots:
  // "По размеру окна": the whole drawing in the view, never above 1:1.
  void fitToWindow();
  void zoomIn();
  void zoomOut();

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void zoomBy(qreal factor);
  void fitNow();

  // Set by fitToWindow(), cleared by a zoom: a view on a hidden tab has no
  // size yet, so the fit is redone once it has one.
  bool fitting_ = true;
};

}  // namespace vorsel::ui
