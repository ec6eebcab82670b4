#include "window_test.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QLocale>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "ui/status_panels.h"

namespace vorsel::test_support {

void WindowTest::SetUpWindow() {
  start_directory_ = QDir::currentPath();
  auto dialogs = std::make_unique<ScriptedDialogs>();
  dialogs_ = dialogs.get();
  window_ = std::make_unique<ui::MainWindow>(std::move(dialogs));
  folder_ = std::make_unique<TestFolder>();
}

void WindowTest::TearDownWindow() {
  window_.reset();
  dialogs_ = nullptr;
  folder_.reset();
  QDir::setCurrent(start_directory_);
  QLocale::setDefault(QLocale::c());
}

void WindowTest::ShowAndActivate() {
  window_->show();
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void WindowTest::WaitForRunEnd() { QTRY_VERIFY_WITH_TIMEOUT(!window_->runInProgress(), 60000); }

QString WindowTest::PanelText(commands::Panel panel) const {
  return window_->statusPanels()->panelText(panel);
}

QStringList WindowTest::ShownKinds() const {
  QStringList kinds;
  for (const ShownBox& box : dialogs_->shown) kinds.append(box.kind);
  return kinds;
}

bool WindowTest::BoxShown(const QString& kind, const QString& text) const {
  for (const ShownBox& box : dialogs_->shown) {
    if (box.kind == kind && box.text == text) return true;
  }
  return false;
}

void WindowTest::Drop(const QStringList& names) {
  window_->runReportingErrors([&] { window_->openDroppedFiles(names); });
}

bool WindowTest::DragAndDrop(const QStringList& names) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& name : names) urls.append(QUrl::fromLocalFile(name));
  data.setUrls(urls);
  const QPoint at = window_->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window_.get(), &drop);
  return true;
}

}  // namespace vorsel::test_support
