// MainWindow's side of a compress or decompress run: the commands bound to
// the window, the cancel button beside the gauge, the commands refused while
// a run is in progress, and an end of the program asked for during a run,
// which cancels the run and waits for it.

#include <QHBoxLayout>
#include <QToolButton>

#include "commands/commands.h"
#include "main_window_private.h"
#include "ui/archive_preview.h"
#include "ui/gauge.h"
#include "ui/window_feedback.h"

namespace vorsel::ui {

MainWindow::~MainWindow() = default;

MainWindow::Private::~Private() = default;

void MainWindow::Private::buildRunControls() {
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
  QObject::connect(cancel_button_, &QToolButton::clicked, q, [this] { run_commands_->cancel(); });

  run_feedback_ = std::make_unique<WindowFeedback>(WindowFeedback::Parts{
      *q, *status_panels_, *status_line_, *gauge_, view_, *dialogs_, [this] { showRunState(); }});
  run_commands_ = std::make_unique<commands::Commands>(*run_feedback_);
}

// The window builds its actions before the commands.
bool MainWindow::Private::runInProgress() const {
  return run_commands_ && run_commands_->running();
}

void MainWindow::Private::showRunState() {
  cancel_button_->setVisible(runInProgress());
  updateActions();
}

void MainWindow::compress() { d->run_commands_->compress(d->opener_.currentFile()); }

void MainWindow::decompress() { d->run_commands_->decompress(d->opener_.currentFile()); }

QString MainWindow::Private::endQuestion() const {
  const QString question = QStringLiteral("Закрыть приложение?");
  if (!runInProgress()) return question;
  return question +
         QStringLiteral("\rИдущая операция будет отменена, и ничего из неё не останется.");
}

void MainWindow::Private::endProgram() {
  // The pass of a run stops within one block; waiting for it leaves no
  // thread writing while the program ends, and no partial output on disk.
  run_commands_->cancelAndWait();
  ending_ = true;
  emit q->endRequested();
}

}  // namespace vorsel::ui
