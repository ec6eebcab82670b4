// MainWindow's side of a compress or decompress run: the commands bound to
// the window, the cancel button beside the gauge, the commands refused while
// a run is in progress, and an end of the program asked for during a run,
// which waits until the run's handler has returned.

#include <QHBoxLayout>
#include <QToolButton>

#include "commands/commands.h"
#include "ui/archive_preview.h"
#include "ui/gauge.h"
#include "ui/main_window.h"
#include "ui/window_feedback.h"

namespace vorsel::ui {

MainWindow::~MainWindow() = default;

void MainWindow::buildRunControls() {
  // A child of the gauge, so it follows the gauge's width and is seen only
  // while the gauge is.
  cancel_button_ = new QToolButton(gauge_);
  cancel_button_->setObjectName(QStringLiteral("cancelButton"));
  cancel_button_->setText(QStringLiteral("Отмена"));
  cancel_button_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  cancel_button_->hide();
  auto* layout = new QHBoxLayout(gauge_);
  layout->setSizeConstraint(QLayout::SetNoConstraint);  // the gauge keeps its height of 15
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  layout->addWidget(cancel_button_);
  connect(cancel_button_, &QToolButton::clicked, this, [this] { run_commands_->cancel(); });

  run_feedback_ = std::make_unique<WindowFeedback>(*this, *dialogs_);
  run_commands_ = std::make_unique<commands::Commands>(*run_feedback_);
}

void MainWindow::setRunInProgress(bool running) {
  run_in_progress_ = running;
  contents_->setRunInProgress(running);
  cancel_button_->setVisible(running);
  updateActions();
}

void MainWindow::compress() {
  run_commands_->compress(current_file_);
  endIfAskedDuringRun();
}

void MainWindow::decompress() {
  run_commands_->decompress(current_file_);
  endIfAskedDuringRun();
}

void MainWindow::stopRunThenEnd() {
  end_after_run_ = true;
  run_commands_->cancel();
}

void MainWindow::endIfAskedDuringRun() {
  if (!end_after_run_ || run_in_progress_) return;
  end_after_run_ = false;
  endProgram();
}

}  // namespace vorsel::ui
