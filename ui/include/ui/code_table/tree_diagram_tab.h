// «Схема дерева»: the finished tree drawn, with «По размеру окна» and
// «Сохранить как…» (PNG or SVG). Picking a leaf, here or in the table,
// marks its path from the root and names its code.
#pragma once

#include <QWidget>

#include "codec/code_listing.h"

class QLabel;

namespace vorsel::ui {

class TreeScene;
class TreeView;

class TreeDiagramTab : public QWidget {
  Q_OBJECT

 public:
  explicit TreeDiagramTab(QWidget* parent = nullptr);

  // `source_path` names the file whose tree it is; the picture is offered
  // beside it.
  void setListing(const codec::CodeListing& listing, const QString& source_path);
  TreeScene* scene() const { return scene_; }
  TreeView* view() const { return view_; }
  // What the line above the drawing says: the picked leaf and its code.
  QString pickedText() const;

 public slots:
  // Marks the leaf of byte `value`; a value without a leaf clears the mark.
  void pickValue(int value);
  void savePicture();

 signals:
  // The user pressed the leaf of byte `value` in the drawing.
  void valuePicked(int value);

 private:
  void pickNode(int node);

  TreeScene* scene_;
  TreeView* view_;
  QLabel* picked_;
  QString source_path_;
};

}  // namespace vorsel::ui
