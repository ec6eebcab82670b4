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
#include "ui/file_messages.h"
#include "ui/gauge.h"
#include "ui/help_window.h"
#include "ui/picture/image_view.h"
#include "ui/shortcut_passer.h"
#include "ui/status_panels.h"
#include "ui/window_feedback.h"

// The help text and the icons live in this static library; a static
// library's resources are linked in only when asked for by name.
static void InitUiResources() { Q_INIT_RESOURCE(ui_resources); }

namespace vorsel::ui {
namespace {

constexpr int kToolBarHeight = 30;
// Image1 sits this far below the centre of the client area.
constexpr int kCentreOffset = 23;
// The top of a picture at least as tall as the client area: under the
// toolbar and the status bar, with a pixel to spare.
constexpr int kTallPictureTop = 48;
constexpr int kFullScreenLift = 20;

QRect PrimaryScreen() { return QGuiApplication::primaryScreen()->geometry(); }

const QString kExitQuestion = QStringLiteral("Закрыть приложение?");

}  // namespace

TForm1::TForm1(std::unique_ptr<UserDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(std::move(dialogs)) {
  InitUiResources();
  setWindowTitle(QStringLiteral("Архиватор кодами Хаффмана"));
  BuildComponents();
  BuildCommands();
  FormCreate();
  about_box_ = new TAboutBox(this);
  help_window_ = new HelpWindow(this);
  new CommandKeyGate(this, about_box_, CommandKeys());
  BindRunCommands();
}

void TForm1::BuildComponents() {
  client_area_ = new QWidget(this);
  client_area_->setObjectName(QStringLiteral("ClientArea"));
  client_area_->setAutoFillBackground(true);
  QPalette background = client_area_->palette();
  background.setColor(QPalette::Window, chosen_colour_);
  client_area_->setPalette(background);
  client_area_->setContextMenuPolicy(Qt::CustomContextMenu);
  setCentralWidget(client_area_);

  // Created first, so the toolbar, the status bar and the preview lie above it.
  image_ = new ImageView(client_area_);
  image_->setObjectName(QStringLiteral("Image1"));
  image_->hide();
  image_->setContextMenuPolicy(Qt::CustomContextMenu);

  tool_bar_ = new QToolBar(client_area_);
  tool_bar_->setObjectName(QStringLiteral("ToolBar2"));
  tool_bar_->setFixedHeight(kToolBarHeight);
  tool_bar_->setMovable(false);
  tool_bar_->setIconSize(QSize(16, 16));
  tool_bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tool_bar_->setAutoFillBackground(true);
  tool_bar_->setContentsMargins(1, 1, 1, 1);

  label2_ = new QLabel(client_area_);
  label2_->setObjectName(QStringLiteral("Label2"));
  label2_->setAlignment(Qt::AlignCenter);
  label2_->setTextFormat(Qt::PlainText);
  QFont label_font(QStringLiteral("Times New Roman"));
  label_font.setPixelSize(13);
  label2_->setFont(label_font);
  label2_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

  status_bar_ = new StatusPanels(client_area_);
  status_bar_->setObjectName(QStringLiteral("StatusBar1"));

  gauge_ = new Gauge(client_area_);
  gauge_->setObjectName(QStringLiteral("Gauge1"));
  gauge_->hide();

  rich_edit_ = new QTextEdit(client_area_);
  rich_edit_->setObjectName(QStringLiteral("RichEdit1"));
  rich_edit_->hide();
  rich_edit_->setAcceptRichText(true);
  rich_edit_->setAcceptDrops(false);  // dropped files go to the window
  rich_edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  rich_edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  rich_edit_->setContextMenuPolicy(Qt::CustomContextMenu);
  QPalette cream = rich_edit_->palette();
  cream.setColor(QPalette::Base, QColor(0xff, 0xfb, 0xf0));
  cream.setColor(QPalette::Text, Qt::black);
  rich_edit_->setPalette(cream);

  auto* layout = new QVBoxLayout(client_area_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tool_bar_);
  layout->addWidget(status_bar_);
  layout->addWidget(rich_edit_, 1);
  layout->addStretch(0);

  client_area_->installEventFilter(this);
  image_->installEventFilter(this);
  rich_edit_->installEventFilter(this);
  BuildScrollBars();
}

void TForm1::FormCreate() {
  setAcceptDrops(true);
  // RichEdit1 fills what the toolbar and the status bar leave: the layout.
  const QRect screen = PrimaryScreen();
  resize(screen.width() - 90, screen.height() - 100);
  move(screen.center() - rect().center());
  is_full_screen_ = false;
  browse_search_.End();
  current_file_.Close();

  gauge_->setParent(status_bar_);
  gauge_->setGeometry(0, 2, width(), 15);
  gauge_->hide();

  is_fit_to_window_ = false;
}

void TForm1::FormResize() {
  CenterImage();
  gauge_->resize(client_area_->width(), gauge_->height());
}

void TForm1::CenterImage() {
  // Each step reads the client size anew: a step that grows the window runs
  // this function again, nested, before it goes on.
  if (client_area_->width() > image_->width()) {
    image_->move((client_area_->width() - image_->width()) / 2, image_->y());
  } else {
    image_->move(0, image_->y());
    SetWindowWidthToScreen();
    move(0, y());
  }

  if (client_area_->height() > image_->height()) {
    image_->move(image_->x(), (client_area_->height() - image_->height()) / 2 + kCentreOffset);
  } else {
    image_->move(image_->x(), kTallPictureTop);
    move(x(), 0);
    SetWindowHeightToScreen();
    if (is_full_screen_) image_->move(image_->x(), image_->y() - kFullScreenLift);
  }
}

void TForm1::SetWindowWidthToScreen() {
  const int frame = frameGeometry().width() - width();
  resize(PrimaryScreen().width() - frame, height());
}

void TForm1::SetWindowHeightToScreen() {
  const int frame = frameGeometry().height() - height();
  resize(width(), PrimaryScreen().height() - frame);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_area_ && event->type() == QEvent::Resize) FormResize();
  if ((watched == client_area_ || watched == image_) && event->type() == QEvent::Wheel) {
    // Ctrl+wheel zooms by the keypad's step; the scroller takes the rest.
    const auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers().testFlag(Qt::ControlModifier) && wheel->angleDelta().y() != 0) {
      const QPoint at = wheel->position().toPoint();
      ZoomAround(watched == image_ ? image_->mapToParent(at) : at, wheel->angleDelta().y() > 0);
      return true;
    }
  }
  // A hidden preview would keep the focus, and with it every key, from the
  // window: the keypad zoom would stay dead.
  if (watched == rich_edit_ && event->type() == QEvent::Hide && rich_edit_->hasFocus()) {
    setFocus();
  }
  return QMainWindow::eventFilter(watched, event);
}

void TForm1::EndProgram() {
  // A run in progress stops first; the program ends once its handler has
  // returned, so nothing ends under a run still inside its event pumping.
  if (run_in_progress_) {
    StopRunThenEnd();
    return;
  }
  ending_ = true;
  emit EndRequested();
}

void TForm1::ToolButton7Click() {
  if (dialogs_->AskOkCancel(this, QStringLiteral("8-o"), kExitQuestion)) EndProgram();
}

bool TForm1::FormCloseQuery() {
  return dialogs_->AskOkCancel(this, QStringLiteral("Подтверждение."), kExitQuestion);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (ending_) {
    event->accept();
    return;
  }
  if (FormCloseQuery()) {
    // During a run the window stays until the run has stopped.
    event->setAccepted(!run_in_progress_);
    EndProgram();
  } else {
    event->ignore();
  }
}

void TForm1::ToolButton8Click() { help_window_->ShowFirstPage(); }

void TForm1::N3Click() {
  const std::optional<QColor> colour = dialogs_->ChooseColor(this, chosen_colour_);
  if (!colour) return;
  chosen_colour_ = *colour;
  QPalette background = client_area_->palette();
  background.setColor(QPalette::Window, chosen_colour_);
  client_area_->setPalette(background);
}

void TForm1::About1Click() { about_box_->ShowAbout(); }

void TForm1::RunReportingErrors(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const codec::CodecError& error) {
    dialogs_->ShowError(this, commands::ErrorText(error));
  } catch (const OpenError& error) {
    dialogs_->ShowError(this, error.text());
  } catch (const std::exception& error) {
    dialogs_->ShowError(this, QString::fromLocal8Bit(error.what()));
  }
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  // The window gets keys only while no child control has the focus.
  const QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || focus == this) {
    FormKeyDown(event->key(), event->modifiers());
    return;
  }
  QMainWindow::keyPressEvent(event);
}

// A drop is always a copy, whatever the source proposes: a file manager told
// that its files were moved would delete them.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (run_in_progress_ || !event->mimeData()->hasUrls()) return;
  if (!event->possibleActions().testFlag(Qt::CopyAction)) return;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TForm1::dropEvent(QDropEvent* event) {
  if (run_in_progress_ || !event->possibleActions().testFlag(Qt::CopyAction)) return;
  QStringList names;
  for (const QUrl& url : event->mimeData()->urls()) names.append(url.toLocalFile());
  event->setDropAction(Qt::CopyAction);
  event->accept();
  RunReportingErrors([&] { WMDropFiles(names); });
}

}  // namespace vorsel::ui
