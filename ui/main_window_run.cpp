// TForm1's side of a compress or decompress run: the commands bound to the
// window, the cancel button beside Gauge1, the commands refused while a run
// is in progress, and an end of the program asked for during a run, which
// waits until the run's handler has returned.

#include <QHBoxLayout>
#include <QToolButton>

#include "commands/commands.h"
#include "ui/gauge.h"
#include "ui/main_window.h"
#include "ui/window_feedback.h"

namespace vorsel::ui {
namespace {

commands::CurrentFile CommandFile(CurrentFile& file) {
  if (!file.FileIsOpen()) return {};
  return {.FileIsOpen = true, .SourceFile = &file.SourceFile(), .SourceSize = file.SourceSize()};
}

}  // namespace

TForm1::~TForm1() = default;

void TForm1::BindRunCommands() {
  // A child of the gauge, so it follows the gauge's width and is seen only
  // while the gauge is.
  cancel_button_ = new QToolButton(gauge_);
  cancel_button_->setObjectName(QStringLiteral("CancelButton"));
  cancel_button_->setText(QStringLiteral("Отмена"));
  cancel_button_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  cancel_button_->hide();
  auto* layout = new QHBoxLayout(gauge_);
  layout->setSizeConstraint(QLayout::SetNoConstraint);  // the gauge keeps its height of 15
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch(1);
  layout->addWidget(cancel_button_);
  connect(cancel_button_, &QToolButton::clicked, this, [this] {
    if (cancel_run_) cancel_run_();
  });

  run_feedback_ = std::make_unique<WindowFeedback>(*this, *dialogs_);
  run_commands_ = std::make_unique<commands::Commands>(*run_feedback_);
  SetRunCommands([this] { run_commands_->ToolButton5Click(CommandFile(current_file_)); },
                 [this] { run_commands_->ToolButton6Click(CommandFile(current_file_)); },
                 [this] { run_commands_->Cancel(); });
}

void TForm1::SetRunInProgress(bool running) {
  run_in_progress_ = running;
  cancel_button_->setVisible(running);
  UpdateActions();
}

void TForm1::SetRunCommands(std::function<void()> compress, std::function<void()> decompress,
                            std::function<void()> cancel) {
  compress_ = std::move(compress);
  decompress_ = std::move(decompress);
  cancel_run_ = std::move(cancel);
}

void TForm1::ToolButton5Click() {
  if (compress_) compress_();
  EndIfAskedDuringRun();
}

void TForm1::ToolButton6Click() {
  if (decompress_) decompress_();
  EndIfAskedDuringRun();
}

void TForm1::StopRunThenEnd() {
  end_after_run_ = true;
  if (cancel_run_) cancel_run_();
}

void TForm1::EndIfAskedDuringRun() {
  if (!end_after_run_ || run_in_progress_) return;
  end_after_run_ = false;
  EndProgram();
}

}  // namespace vorsel::ui
