#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "codec/codec_error.h"
#include "commands/commands.h"
#include "commands/error_text.h"
#include "main_window_private.h"
#include "ui/about_box.h"
#include "ui/archive_preview.h"
#include "ui/command_key_gate.h"
#include "ui/gauge.h"
#include "ui/help_window.h"
#include "ui/picture/image_view.h"
#include "ui/picture/picture_area.h"
#include "ui/state/file_messages.h"
#include "ui/status_line.h"
#include "ui/status_panels.h"
#include "ui/text/text_preview.h"
#include "ui/window_feedback.h"

// The help text and the icons live in this static library; a static
// library's resources are linked in only when asked for by name.
static void initUiResources() { Q_INIT_RESOURCE(ui_resources); }

namespace vorsel::ui {
namespace {

constexpr int kToolBarHeight = 30;

// The text of the default error box for a failure of a handler; running
// out of memory and the rest in Russian too.
QString failureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const OpenError& error) {
    return error.text();
  } catch (...) {
    return commands::failureText(failure, QString());
  }
}

}  // namespace

MainWindow::Private::Private(MainWindow& window, std::unique_ptr<UserDialogs> dialogs)
    : q(&window), dialogs_(std::move(dialogs)) {}

MainWindow::MainWindow(std::unique_ptr<UserDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), d(std::make_unique<Private>(*this, std::move(dialogs))) {
  initUiResources();
  setWindowTitle(QStringLiteral("Архиватор кодами Хаффмана"));
  d->buildComponents();
  d->buildActions();
  d->placeAtStart();
  d->about_box_ = new AboutBox(this);
  d->help_window_ = new HelpWindow(this);
  new CommandKeyGate(this, d->about_box_, d->commandKeys());
  d->buildRunControls();
}

void MainWindow::Private::buildComponents() {
  client_area_ = new QWidget(q);
  client_area_->setObjectName(QStringLiteral("clientArea"));
  client_area_->setAutoFillBackground(true);
  client_area_->setContextMenuPolicy(Qt::CustomContextMenu);
  q->setCentralWidget(client_area_);
  setBackground(view_.backgroundArgb());

  // Created first, so the toolbar, the status bar and the preview lie above it.
  image_view_ = new ImageView(client_area_);
  image_view_->setObjectName(QStringLiteral("imageView"));
  image_view_->hide();
  image_view_->setContextMenuPolicy(Qt::CustomContextMenu);

  tool_bar_ = new QToolBar(client_area_);
  tool_bar_->setObjectName(QStringLiteral("toolBar"));
  tool_bar_->setFixedHeight(kToolBarHeight);
  tool_bar_->setMovable(false);
  tool_bar_->setIconSize(QSize(16, 16));
  tool_bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tool_bar_->setAutoFillBackground(true);
  tool_bar_->setContentsMargins(1, 1, 1, 1);

  status_line_ = new StatusLine(client_area_);
  status_line_->setObjectName(QStringLiteral("statusLine"));
  QFont status_line_font(QStringLiteral("Times New Roman"));
  status_line_font.setPixelSize(13);
  status_line_->setFont(status_line_font);

  status_panels_ = new StatusPanels(client_area_);
  status_panels_->setObjectName(QStringLiteral("statusBar"));

  gauge_ = new Gauge(client_area_);
  gauge_->setObjectName(QStringLiteral("gauge"));
  gauge_->hide();

  text_preview_ = new text::TextPreview(client_area_);
  text_preview_->setObjectName(QStringLiteral("textPreview"));
  text_preview_->hide();
  text_preview_->setContextMenuPolicy(Qt::CustomContextMenu);

  auto* layout = new QVBoxLayout(client_area_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tool_bar_);
  layout->addWidget(status_panels_);
  layout->addWidget(text_preview_, 1);
  layout->addStretch(0);

  // Before the picture area's filter, so that the gauge follows a resize
  // after the picture has been centred.
  client_area_->installEventFilter(q);
  picture_ = new PictureArea(q, client_area_, image_view_, tool_bar_, status_panels_, view_);
  contents_ = new ArchivePreview(
      *picture_, *text_preview_, *gauge_, *status_line_, [this] { return runInProgress(); }, q);
}

void MainWindow::Private::placeAtStart() {
  q->setAcceptDrops(true);
  // The text preview fills what the toolbar and the status bar leave: the layout.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  q->resize(screen.width() - 90, screen.height() - 100);
  q->move(screen.center() - q->rect().center());

  // While the gauge is visible it covers the panels.
  gauge_->setParent(status_panels_);
  gauge_->setGeometry(0, 2, q->width(), 15);
  gauge_->hide();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == d->client_area_ && event->type() == QEvent::Resize) {
    d->gauge_->resize(d->client_area_->width(), d->gauge_->height());
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::exitProgram() {
  if (d->dialogs_->askOkCancel(this, QStringLiteral("8-o"), d->endQuestion())) d->endProgram();
}

bool MainWindow::Private::confirmClose() {
  return dialogs_->askOkCancel(q, QStringLiteral("Подтверждение."), endQuestion());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (d->ending_) {
    event->accept();
    return;
  }
  if (d->confirmClose()) {
    d->endProgram();
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::showHelp() { d->help_window_->showFirstPage(); }

void MainWindow::chooseWindowColour() {
  const std::optional<QColor> colour =
      d->dialogs_->chooseColor(this, QColor::fromRgba(d->view_.backgroundArgb()));
  if (!colour) return;
  d->view_.setBackgroundArgb(colour->rgba());
  d->setBackground(d->view_.backgroundArgb());
}

void MainWindow::Private::setBackground(quint32 argb) {
  QPalette background = client_area_->palette();
  background.setColor(QPalette::Window, QColor::fromRgba(argb));
  client_area_->setPalette(background);
}

void MainWindow::showAbout() { d->about_box_->showAbout(); }

void MainWindow::runReportingErrors(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    reportError(failureText(std::current_exception()));
  }
}

void MainWindow::reportError(const QString& text) { d->dialogs_->showError(this, text); }

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // The window gets keys only while no child control has the focus.
  const QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || focus == this) {
    d->picture_->zoomByKeypad(event->key(), event->modifiers());
    return;
  }
  QMainWindow::keyPressEvent(event);
}

// A drop is always a copy, whatever the source proposes: a file manager told
// that its files were moved would delete them.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (d->runInProgress() || !event->mimeData()->hasUrls()) return;
  if (!event->possibleActions().testFlag(Qt::CopyAction)) return;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void MainWindow::dropEvent(QDropEvent* event) {
  if (d->runInProgress() || !event->possibleActions().testFlag(Qt::CopyAction)) return;
  QStringList names;
  for (const QUrl& url : event->mimeData()->urls()) names.append(url.toLocalFile());
  event->setDropAction(Qt::CopyAction);
  event->accept();
  runReportingErrors([&] { openDroppedFiles(names); });
}

}  // namespace vorsel::ui
