// «Построение»: the merges that built the tree, in the codec's order. A
// slider, «Шаг назад», «Шаг вперёд» and «Воспроизвести» show the forest
// after each merge, the two nodes joined and the new one filled; the last
// step is the finished tree of «Схема дерева».
#pragma once

#include <QWidget>
#include <vector>

#include "codec/code_listing.h"

class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace vorsel::ui {

class TreeScene;
class TreeView;

class MergeStepsTab : public QWidget {
  Q_OBJECT

 public:
  explicit MergeStepsTab(QWidget* parent = nullptr);

  void setListing(const codec::CodeListing& listing);

  // The step shown: 0 for the leaves alone, up to stepCount() for the tree.
  int step() const;
  int stepCount() const { return static_cast<int>(listing_.merges.size()); }
  // The roots of the forest after `step` merges, lightest first.
  std::vector<int> rootsAfter(int step) const;
  QString stepText() const;
  TreeScene* scene() const { return scene_; }
  TreeView* view() const { return view_; }

 public slots:
  void showStep(int step);
  void stepForward();
  void stepBack();
  // «Воспроизвести»: steps on by itself to the end; pressed again, stops.
  void togglePlay();

 private:
  void updateControls();

  codec::CodeListing listing_;
  TreeScene* scene_;
  TreeView* view_;
  QLabel* text_;
  QSlider* slider_;
  QPushButton* back_;
  QPushButton* forward_;
  QPushButton* play_;
  QTimer* player_;
};

}  // namespace vorsel::ui
