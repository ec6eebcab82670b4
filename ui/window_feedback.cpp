/*
 * Passes requests for status display, questions, background work and window state on to the main
 * window, the dialogs and the job runner. The window and the dialogs are held by reference and
 * must outlive this object. Its own clock, started on construction, supplies the tick count.
 */
#include "ui/window_feedback.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

#include "ui/gauge.h"
#include "ui/main_window.h"
#include "ui/status_panels.h"
#include "ui/user_dialogs.h"

namespace vorsel::ui {

WindowFeedback::WindowFeedback(MainWindow& window, UserDialogs& dialogs)
    : window_(window), dialogs_(dialogs) {
  // Tick counts are measured from here, so the clock has to run before the first call of
  // tickCount().
  clock_.start();
}

void WindowFeedback::setPanelText(commands::Panel panel, const QString& text) {
  window_.statusPanels()->setPanelText(panel, text);
}

void WindowFeedback::setStatusLabel(const QString& text) { window_.statusLine()->setText(text); }

void WindowFeedback::setGaugeMaximum(int maximum) { window_.gauge()->setMaxValue(maximum); }

void WindowFeedback::setGaugePosition(int position) { window_.gauge()->setProgress(position); }

void WindowFeedback::setGaugeVisible(bool visible) { window_.gauge()->setVisible(visible); }

void WindowFeedback::setStatusBarVisible(bool visible) {
  window_.statusPanels()->setVisible(visible);
}

bool WindowFeedback::isFullScreen() const { return window_.viewState().isFullScreen(); }

// Uses the general message box with the error kind, which sets caption and icon, while
// reportError() leaves the presentation to the window.
void WindowFeedback::showError(const QString& text) {
  dialogs_.showMessage(&window_, MessageKind::kError, text, QMessageBox::Ok);
}

void WindowFeedback::reportError(const QString& text) { window_.reportError(text); }

// Only the OK button counts as agreement; whatever else the box returns is false.
bool WindowFeedback::askOkCancel(const QString& text) {
  return dialogs_.showMessage(&window_, MessageKind::kInformation, text,
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool WindowFeedback::askYesNo(const QString& text) {
  return dialogs_.showMessage(&window_, MessageKind::kConfirmation, text,
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// The three callables are moved on to the job runner, so nothing of them may be used here after
// the call.
void WindowFeedback::startWork(Work work, Progressed progressed, Finished finished) {
  jobs_.start(std::move(work), std::move(progressed), std::move(finished));
}

void WindowFeedback::finishWorkNow() { jobs_.finishNow(); }

quint32 WindowFeedback::tickCount() const {
  // Milliseconds since the window's start, wrapping past 2^32 as the
  // commands expect of a tick count.
  return static_cast<quint32>(clock_.elapsed());
}

bool WindowFeedback::applicationIsActive() const {
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void WindowFeedback::flashWindow() { QApplication::alert(&window_); }

void WindowFeedback::runStateChanged() { window_.showRunState(); }

// The panels' sizes and times follow the user's decimal separator.
QLocale WindowFeedback::locale() const { return window_.statusPanels()->userLocale(); }

QString WindowFeedback::currentDirectory() const { return QDir::currentPath(); }

}  // namespace vorsel::ui
