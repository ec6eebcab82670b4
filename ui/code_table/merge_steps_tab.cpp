/*
 * Steps through the merges of a listing and draws the forest as it stands after each one. The
 * slider's value is the current step: buttons, timer and slider all end in showStep(), which draws
 * the forest, words the step and refreshes the controls. Playback is a repeating timer that calls
 * stepForward() until the last step. The tab keeps its own copy of the listing, so it can redraw
 * at any time.
 */
#include "ui/code_table/merge_steps_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/code_table/node_labels.h"
#include "ui/code_table/tree_scene.h"
#include "ui/code_table/tree_view.h"

namespace vorsel::ui {
namespace {

// «Воспроизвести» shows a whole build in about 15 seconds, but never faster
// than the eye follows nor slower than a step of a small tree needs.
constexpr int kPlayMilliseconds = 15000;
constexpr int kFastestStep = 60;
constexpr int kSlowestStep = 800;

}  // namespace

MergeStepsTab::MergeStepsTab(QWidget* parent)
    : QWidget(parent),
      scene_(new TreeScene(this)),
      view_(new TreeView(scene_, this)),
      text_(new QLabel(this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      back_(new QPushButton(QStringLiteral("Шаг назад"), this)),
      forward_(new QPushButton(QStringLiteral("Шаг вперёд"), this)),
      play_(new QPushButton(QStringLiteral("Воспроизвести"), this)),
      player_(new QTimer(this)) {
  text_->setWordWrap(true);
  text_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // A click beside the handle moves by a single merge, like the buttons.
  slider_->setPageStep(1);
  auto* controls = new QHBoxLayout;
  controls->addWidget(back_);
  controls->addWidget(forward_);
  controls->addWidget(play_);
  controls->addWidget(slider_, 1);
  auto* fit = new QPushButton(QStringLiteral("По размеру окна"), this);
  controls->addWidget(fit);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(controls);
  layout->addWidget(text_);
  layout->addWidget(view_, 1);

  connect(slider_, &QSlider::valueChanged, this, &MergeStepsTab::showStep);
  connect(back_, &QPushButton::clicked, this, &MergeStepsTab::stepBack);
  connect(forward_, &QPushButton::clicked, this, &MergeStepsTab::stepForward);
  connect(play_, &QPushButton::clicked, this, &MergeStepsTab::togglePlay);
  connect(fit, &QPushButton::clicked, view_, &TreeView::fitToWindow);
  // The second test runs after the step, so playback stops in the same tick that shows the last
  // merge. It also ends playback when the user has dragged the slider to the end meanwhile.
  // togglePlay() stops here because the timer is still active.
  connect(player_, &QTimer::timeout, this, [this] {
    if (step() < stepCount()) stepForward();
    if (step() == stepCount()) togglePlay();
  });
  // An empty listing gives the slider its range and the text and buttons their first state.
  setListing({});
}

void MergeStepsTab::setListing(const codec::CodeListing& listing) {
  // Stopped before the listing is replaced, so that playback of the old merges does not run on
  // into the new ones; showStep() below then resets the button's caption.
  player_->stop();
  listing_ = listing;
  // Blocked because setRange() and setValue() could each draw the forest through valueChanged.
  // showStep() is called directly instead, which also covers a new listing whose last step equals
  // the old slider value, where no signal would come.
  const QSignalBlocker quiet(slider_);
  slider_->setRange(0, stepCount());
  slider_->setValue(stepCount());
  showStep(stepCount());
  view_->fitToWindow();
}

int MergeStepsTab::step() const { return slider_->value(); }

std::vector<int> MergeStepsTab::rootsAfter(int step) const {
  // merges[0] is the first merge, so the forest after step n is in entry n - 1. `step` must not
  // exceed stepCount(); showStep() clamps it first.
  if (step > 0) return listing_.merges[step - 1].roots;
  if (listing_.merges.empty()) return {};
  // Before the first merge its two nodes led the leaves; the new node took
  // their place somewhere among the rest.
  const codec::MergeStep& first = listing_.merges.front();
  // If the first merge joins 4 and 2 into 6 and leaves the roots 0, 6, 1, the leaves before it
  // were 4, 2, 0, 1.
  std::vector<int> roots = {first.one, first.zero};
  for (const int root : first.roots) {
    if (root != first.created) roots.push_back(root);
  }
  return roots;
}

void MergeStepsTab::showStep(int step) {
  // Lets stepBack() and stepForward() pass -1 or stepCount() + 1 without checks of their own.
  step = std::clamp(step, 0, stepCount());
  // The slider moves first, and the nested call, finding it already at `step`, does the drawing.
  // Drawing here as well would do the work twice.
  if (slider_->value() != step) {
    slider_->setValue(step);  // comes back here through valueChanged
    return;
  }
  scene_->showForest(listing_, rootsAfter(step));
  if (stepCount() == 0) {
    // Missing counts are tested first: an archive's tree may already be known from its records
    // while the order of its merges is not.
    text_->setText(!listing_.counted
                       ? QStringLiteral("Порядок слияний следует из частот: нажмите «Подсчитать».")
                   : listing_.nodes.empty()
                       ? QStringLiteral("Слияний нет: файл пуст.")
                       : QStringLiteral("Это дерево не то, что строится по частотам этого архива: "
                                        "порядок его слияний не восстановить."));
  } else if (step == 0) {
    text_->setText(
        QStringLiteral(
            "Начало: листьев — %1, по возрастанию веса. Каждый шаг сливает два самых лёгких узла.")
            .arg(rootsAfter(0).size()));
  } else {
    const codec::MergeStep& merge = listing_.merges[step - 1];
    const auto weight = [this](int node) {
      return weightText(listing_, listing_.nodes[node].weight);
    };
    text_->setText(QStringLiteral("Шаг %1 из %2: %3 + %4 = %5. Первый из двух самых лёгких узлов "
                                  "получил бит 1, второй — бит 0.")
                       .arg(step)
                       .arg(stepCount())
                       .arg(weight(merge.one), weight(merge.zero), weight(merge.created)));
    scene_->fillNodes({merge.one, merge.zero, merge.created});
  }
  updateControls();
}

QString MergeStepsTab::stepText() const { return text_->text(); }

void MergeStepsTab::stepForward() { showStep(step() + 1); }

void MergeStepsTab::stepBack() { showStep(step() - 1); }

// An active timer means that playback is on; there is no separate flag to keep in step with it.
void MergeStepsTab::togglePlay() {
  if (player_->isActive()) {
    player_->stop();
  } else if (stepCount() > 0) {
    // Started from the finished tree, playback begins again at the leaves; from any other step it
    // goes on from there.
    if (step() == stepCount()) showStep(0);
    // The count is above 0 here, so the division is defined. 255 merges give 58 ms, raised to 60;
    // 100 give 150 ms; 10 give 1500 ms, cut to 800.
    player_->start(std::clamp(kPlayMilliseconds / stepCount(), kFastestStep, kSlowestStep));
  }
  // Needed even after showStep(0), which refreshed the controls before the timer was started and
  // so left the old caption.
  updateControls();
}

// Derives everything from the slider, the listing and the timer, so it has to run after a change
// to one of them.
void MergeStepsTab::updateControls() {
  back_->setEnabled(step() > 0);
  forward_->setEnabled(step() < stepCount());
  play_->setEnabled(stepCount() > 0);
  slider_->setEnabled(stepCount() > 0);
  play_->setText(player_->isActive() ? QStringLiteral("Остановить")
                                     : QStringLiteral("Воспроизвести"));
}

}  // namespace vorsel::ui
