/*
 * Builds a real main window for each test function and gives the tests its parts, state and
 * recorded message boxes. The window owns the scripted dialogs, and the fixture keeps a plain
 * pointer to them to set answers and read what was shown. Parts are looked up in the window's
 * object tree at each call, so no pointer to them outlives the window here. Everything but the
 * set-up itself needs SetUpWindow() to have run.
 */
#include "window_test.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "ui/about_box.h"
#include "ui/gauge.h"
#include "ui/help_window.h"
#include "ui/picture/image_view.h"
#include "ui/status_panels.h"

namespace vorsel::test_support {

void WindowTest::SetUpWindow() {
  start_directory_ = QDir::currentPath();
  auto dialogs = std::make_unique<ScriptedDialogs>();
  // Taken before the move below, which leaves the local unique_ptr empty.
  dialogs_ = dialogs.get();
  window_ = std::make_unique<ui::MainWindow>(std::move(dialogs));
  folder_ = std::make_unique<TestFolder>();
}

void WindowTest::TearDownWindow() {
  // Destroys the scripted dialogs as well, so dialogs_ is cleared right after.
  window_.reset();
  dialogs_ = nullptr;
  folder_.reset();
  QDir::setCurrent(start_directory_);
  QLocale::setDefault(QLocale::c());
}

void WindowTest::ShowAndActivate() {
  window_->show();
  window_->activateWindow();
  // On failure QVERIFY records it and returns from this function only; the calling test function
  // goes on.
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

namespace {

// The child of `window` named `name`; a test that finds none fails at once.
template <typename Part>
Part* partNamed(const QObject& window, const QString& name) {
  // Searches children at any depth. A null result would otherwise be dereferenced by the caller,
  // so the whole test program ends here.
  Part* part = window.findChild<Part*>(name);
  if (part == nullptr) qFatal("the window has no %s", qPrintable(name));
  return part;
}

}  // namespace

ui::ImageView* WindowTest::Picture() const {
  return partNamed<ui::ImageView>(*window_, QStringLiteral("imageView"));
}

QTextEdit* WindowTest::Preview() const {
  return partNamed<QTextEdit>(*window_, QStringLiteral("textPreview"));
}

QWidget* WindowTest::ClientArea() const {
  return partNamed<QWidget>(*window_, QStringLiteral("clientArea"));
}

QToolBar* WindowTest::ToolBar() const {
  return partNamed<QToolBar>(*window_, QStringLiteral("toolBar"));
}

QLabel* WindowTest::StatusLine() const {
  return partNamed<QLabel>(*window_, QStringLiteral("statusLine"));
}

ui::StatusPanels* WindowTest::Panels() const {
  return partNamed<ui::StatusPanels>(*window_, QStringLiteral("statusBar"));
}

ui::Gauge* WindowTest::GaugeBar() const {
  return partNamed<ui::Gauge>(*window_, QStringLiteral("gauge"));
}

QToolButton* WindowTest::CancelButton() const {
  return partNamed<QToolButton>(*window_, QStringLiteral("cancelButton"));
}

QMenu* WindowTest::ContextMenu() const {
  return partNamed<QMenu>(*window_, QStringLiteral("contextMenu"));
}

// With no name given, the type alone picks the child.
ui::AboutBox* WindowTest::About() const { return partNamed<ui::AboutBox>(*window_, QString()); }

ui::HelpWindow* WindowTest::Help() const { return partNamed<ui::HelpWindow>(*window_, QString()); }

QAction* WindowTest::Action(ui::Command command) const {
  // The name in the command table doubles as the action's object name.
  return partNamed<QAction>(*window_, QString::fromLatin1(ui::entryOf(command).name));
}

bool WindowTest::FileIsCurrent() const { return Action(ui::Command::kCodeTable)->isEnabled(); }

// isHidden() reports the button's own state, so this also works while the window itself has not
// been shown, when isVisible() would be false for every child.
bool WindowTest::RunInProgress() const { return !CancelButton()->isHidden(); }

// Keeps the event loop turning while it polls, for up to 60 seconds. It returns at once when no
// run is in progress, so the run must have started before the call.
void WindowTest::WaitForRunEnd() { QTRY_VERIFY_WITH_TIMEOUT(!RunInProgress(), 60000); }

QString WindowTest::PanelText(commands::Panel panel) const { return Panels()->panelText(panel); }

QStringList WindowTest::ShownKinds() const {
  QStringList kinds;
  for (const ShownBox& box : dialogs_->shown) kinds.append(box.kind);
  return kinds;
}

bool WindowTest::BoxShown(const QString& kind, const QString& text) const {
  for (const ShownBox& box : dialogs_->shown) {
    // The text must match in full; the caption is not compared.
    if (box.kind == kind && box.text == text) return true;
  }
  return false;
}

void WindowTest::Drop(const QStringList& names) {
  window_->runReportingErrors([&] { window_->openDroppedFiles(names); });
}

bool WindowTest::DragAndDrop(const QStringList& names) {
  // Both events only point to this object, so it has to outlive them.
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& name : names) urls.append(QUrl::fromLocalFile(name));
  data.setUrls(urls);
  const QPoint at = window_->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &enter);
  // A refused drag is never followed by a drop, as with a real drag.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &drop);
  return true;
}

}  // namespace vorsel::test_support
