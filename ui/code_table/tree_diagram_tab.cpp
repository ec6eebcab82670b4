/*
 * Shows a code tree as a diagram, with a line of text about the picked node above it. setListing
 * hands the tree to the scene and drops the former pick. Later picks come from a press in the
 * scene or, through pickValue, from outside; both end in pickNode, which marks the path and sets
 * the text. Node numbers refer to the scene's copy of the listing, so the scene must be given a
 * tree before a node of it is picked.
 */
#include "ui/code_table/tree_diagram_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "codec/code_listing_csv.h"
#include "ui/code_table/node_labels.h"
#include "ui/code_table/scene_picture.h"
#include "ui/code_table/tree_scene.h"
#include "ui/code_table/tree_view.h"
#include "ui/save_dialog.h"

namespace vorsel::ui {

TreeDiagramTab::TreeDiagramTab(QWidget* parent)
    : QWidget(parent),
      scene_(new TreeScene(this)),
      view_(new TreeView(scene_, this)),
      picked_(new QLabel(this)) {
  auto* fit = new QPushButton(QStringLiteral("По размеру окна"), this);
  auto* save = new QPushButton(QStringLiteral("Сохранить как…"), this);
  picked_->setWordWrap(true);
  // Ignoring the label's preferred width keeps a long text from widening the window; it wraps in
  // the room the buttons leave.
  picked_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* controls = new QHBoxLayout;
  controls->addWidget(picked_, 1);
  controls->addWidget(fit);
  controls->addWidget(save);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(controls);
  layout->addWidget(view_, 1);
  view_->setToolTip(QStringLiteral(
      "Ctrl+колесо или + и − на цифровой клавиатуре: масштаб; перетаскивание: сдвиг"));

  connect(fit, &QPushButton::clicked, view_, &TreeView::fitToWindow);
  connect(save, &QPushButton::clicked, this, &TreeDiagramTab::savePicture);
  // A press on an inner node, whose value is -1, marks its path but reports no value.
  connect(scene_, &TreeScene::nodePressed, this, [this](int node) {
    pickNode(node);
    const int value = scene_->listing().nodes[node].value;
    if (value != -1) emit valuePicked(value);
  });
  pickNode(codec::kNoChild);
}

void TreeDiagramTab::setListing(const codec::CodeListing& listing, const QString& source_path) {
  source_path_ = source_path;
  // A listing without a root gives an empty forest, so nothing is drawn.
  scene_->showForest(listing, listing.root == codec::kNoChild ? std::vector<int>{}
                                                              : std::vector<int>{listing.root});
  pickNode(codec::kNoChild);
  view_->fitToWindow();
}

QString TreeDiagramTab::pickedText() const { return picked_->text(); }

void TreeDiagramTab::pickValue(int value) {
  const std::vector<codec::CodeTreeNode>& nodes = scene_->listing().nodes;
  for (std::size_t at = 0; at < nodes.size(); ++at) {
    // A value with no node in the tree falls out of the loop and clears the pick.
    if (nodes[at].value == value) {
      pickNode(static_cast<int>(at));
      view_->ensureVisible(scene_->layout().boxOf(static_cast<int>(at)));
      return;
    }
  }
  pickNode(codec::kNoChild);
}

void TreeDiagramTab::pickNode(int node) {
  // Comes before the test below, so that picking nothing also wipes the old path.
  scene_->markPath(node);
  if (node == codec::kNoChild) {
    picked_->setText(
        QStringLiteral("Выберите лист или строку таблицы: путь к нему от корня — его код."));
    return;
  }
  const codec::CodeTreeNode& picked = scene_->listing().nodes[node];
  picked_->setText(nodeToolTip(scene_->listing(), picked));
}

void TreeDiagramTab::savePicture() {
  const QString png = QStringLiteral("Рисунок PNG (*.png)");
  const QString svg = QStringLiteral("Рисунок SVG (*.svg)");
  // The suffix is added to the whole source name: "a.txt" suggests "a.txt.png".
  const QString path = chooseFileToSave(this, QStringLiteral("Сохранить схему дерева"),
                                        source_path_ + QStringLiteral(".png"), {png, svg});
  if (path.isEmpty()) return;
  // An empty string means the picture was saved.
  const QString error = saveScenePicture(*scene_, path);
  if (!error.isEmpty()) QMessageBox::critical(this, window()->windowTitle(), error);
}

}  // namespace vorsel::ui
