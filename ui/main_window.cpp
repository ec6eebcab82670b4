#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "codec/codec_error.h"
#include "commands/commands.h"
#include "commands/error_text.h"
#include "ui/about_box.h"
#include "ui/command_key_gate.h"
#include "ui/gauge.h"
#include "ui/help_window.h"
#include "ui/picture/image_view.h"
#include "ui/picture/picture_scroller.h"
#include "ui/picture/view_geometry.h"
#include "ui/state/file_messages.h"
#include "ui/status_panels.h"
#include "ui/window_feedback.h"

// The help text and the icons live in this static library; a static
// library's resources are linked in only when asked for by name.
static void initUiResources() { Q_INIT_RESOURCE(ui_resources); }

namespace vorsel::ui {
namespace {

constexpr int kToolBarHeight = 30;

QRect primaryScreen() { return QGuiApplication::primaryScreen()->geometry(); }

// The text of the default error box for a failure of a handler.
QString failureText(const std::exception& error) {
  if (const auto* codec_error = dynamic_cast<const codec::CodecError*>(&error)) {
    return commands::errorText(*codec_error);
  }
  if (const auto* open_error = dynamic_cast<const OpenError*>(&error)) return open_error->text();
  return QString::fromUtf8(error.what());
}

}  // namespace

MainWindow::MainWindow(std::unique_ptr<UserDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::move(dialogs)) {
  initUiResources();
  setWindowTitle(QStringLiteral("Архиватор кодами Хаффмана"));
  buildComponents();
  buildActions();
  placeAtStart();
  about_box_ = new AboutBox(this);
  help_window_ = new HelpWindow(this);
  new CommandKeyGate(this, about_box_, commandKeys());
  buildRunControls();
}

void MainWindow::buildComponents() {
  client_area_ = new QWidget(this);
  client_area_->setObjectName(QStringLiteral("clientArea"));
  client_area_->setAutoFillBackground(true);
  client_area_->setContextMenuPolicy(Qt::CustomContextMenu);
  setCentralWidget(client_area_);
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

  status_line_ = new QLabel(client_area_);
  status_line_->setObjectName(QStringLiteral("statusLine"));
  status_line_->setAlignment(Qt::AlignCenter);
  status_line_->setTextFormat(Qt::PlainText);
  QFont status_line_font(QStringLiteral("Times New Roman"));
  status_line_font.setPixelSize(13);
  status_line_->setFont(status_line_font);
  status_line_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

  status_panels_ = new StatusPanels(client_area_);
  status_panels_->setObjectName(QStringLiteral("statusBar"));

  gauge_ = new Gauge(client_area_);
  gauge_->setObjectName(QStringLiteral("gauge"));
  gauge_->hide();

  text_preview_ = new QTextEdit(client_area_);
  text_preview_->setObjectName(QStringLiteral("textPreview"));
  text_preview_->hide();
  text_preview_->setAcceptRichText(true);
  text_preview_->setAcceptDrops(false);  // dropped files go to the window
  text_preview_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_preview_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_preview_->setContextMenuPolicy(Qt::CustomContextMenu);
  QPalette cream = text_preview_->palette();
  cream.setColor(QPalette::Base, QColor(0xff, 0xfb, 0xf0));
  cream.setColor(QPalette::Text, Qt::black);
  text_preview_->setPalette(cream);

  auto* layout = new QVBoxLayout(client_area_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tool_bar_);
  layout->addWidget(status_panels_);
  layout->addWidget(text_preview_, 1);
  layout->addStretch(0);

  client_area_->installEventFilter(this);
  image_view_->installEventFilter(this);
  text_preview_->installEventFilter(this);
  scroller_ = new PictureScroller(client_area_, image_view_, status_panels_);
}

void MainWindow::placeAtStart() {
  setAcceptDrops(true);
  // The text preview fills what the toolbar and the status bar leave: the layout.
  const QRect screen = primaryScreen();
  resize(screen.width() - 90, screen.height() - 100);
  move(screen.center() - rect().center());

  // While the gauge is visible it covers the panels.
  gauge_->setParent(status_panels_);
  gauge_->setGeometry(0, 2, width(), 15);
  gauge_->hide();
}

void MainWindow::onClientResized() {
  centerImage();
  gauge_->resize(client_area_->width(), gauge_->height());
}

void MainWindow::centerImage() {
  // Each step reads the client size anew: a step that grows the window runs
  // this function again, nested, before it goes on.
  if (const std::optional<int> left = centredLeft(client_area_->width(), image_view_->width())) {
    image_view_->move(*left, image_view_->y());
  } else {
    image_view_->move(0, image_view_->y());
    growWindowToScreen(Qt::Horizontal);
  }

  if (const std::optional<int> top = centredTop(client_area_->height(), image_view_->height())) {
    image_view_->move(image_view_->x(), *top);
  } else {
    image_view_->move(image_view_->x(), kTallPictureTop);
    growWindowToScreen(Qt::Vertical);
    // The lift applies to the top as the nested run left it.
    if (view_.isFullScreen()) {
      image_view_->move(image_view_->x(), image_view_->y() - kFullScreenLift);
    }
  }
}

void MainWindow::growWindowToScreen(Qt::Orientation side) {
  // A full-screen window covers the screen already. Moving or resizing it
  // would end the full-screen state under a window manager, and the frame
  // of normal mode, still reported for a moment after the switch, would
  // shrink it.
  if (isFullScreen()) return;
  if (side == Qt::Horizontal) {
    resize(primaryScreen().width() - (frameGeometry().width() - width()), height());
    move(0, y());
  } else {
    move(x(), 0);
    resize(width(), primaryScreen().height() - (frameGeometry().height() - height()));
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_area_ && event->type() == QEvent::Resize) onClientResized();
  if ((watched == client_area_ || watched == image_view_) && event->type() == QEvent::Wheel) {
    // Ctrl+wheel zooms by the keypad's step; the scroller takes the rest.
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers().testFlag(Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
      const QPoint at = wheel->position().toPoint();
      zoomAround(watched == image_view_ ? image_view_->mapToParent(at) : at,
                 wheel->angleDelta().y() > 0);
      return true;
    }
  }
  // A hidden preview would keep the focus, and with it every key, from the
  // window: the keypad zoom would stay dead. The window may be inactive then,
  // under the open dialog; it keeps its focus child all the same.
  if (watched == text_preview_ && event->type() == QEvent::Hide && focusWidget() == text_preview_) {
    setFocus();
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::exitProgram() {
  if (dialogs_->askOkCancel(this, QStringLiteral("8-o"), endQuestion())) endProgram();
}

bool MainWindow::confirmClose() {
  return dialogs_->askOkCancel(this, QStringLiteral("Подтверждение."), endQuestion());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (ending_) {
    event->accept();
    return;
  }
  if (confirmClose()) {
    endProgram();
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::showHelp() { help_window_->showFirstPage(); }

void MainWindow::chooseWindowColour() {
  const std::optional<QColor> colour =
      dialogs_->chooseColor(this, QColor::fromRgba(view_.backgroundArgb()));
  if (!colour) return;
  view_.setBackgroundArgb(colour->rgba());
  setBackground(view_.backgroundArgb());
}

void MainWindow::setBackground(quint32 argb) {
  QPalette background = client_area_->palette();
  background.setColor(QPalette::Window, QColor::fromRgba(argb));
  client_area_->setPalette(background);
}

void MainWindow::showAbout() { about_box_->showAbout(); }

void MainWindow::runReportingErrors(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    reportError(failureText(error));
  }
}

void MainWindow::reportError(const QString& text) { dialogs_->showError(this, text); }

void MainWindow::keyPressEvent(QKeyEvent* event) {
  // The window gets keys only while no child control has the focus.
  const QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || focus == this) {
    zoomByKeypad(event->key(), event->modifiers());
    return;
  }
  QMainWindow::keyPressEvent(event);
}

// A drop is always a copy, whatever the source proposes: a file manager told
// that its files were moved would delete them.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (runInProgress() || !event->mimeData()->hasUrls()) return;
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
  if (runInProgress() || !event->possibleActions().testFlag(Qt::CopyAction)) return;
  QStringList names;
  for (const QUrl& url : event->mimeData()->urls()) names.append(url.toLocalFile());
  event->setDropAction(Qt::CopyAction);
  event->accept();
  runReportingErrors([&] { openDroppedFiles(names); });
}

}  // namespace vorsel::ui
