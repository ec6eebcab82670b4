/*
 * Passes the commands' requests on to the widgets, dialogs and callback held in parts_, and hands
 * long work to jobs_. Whether the application is active and which directory is current are asked
 * of Qt at the moment of the call. The object's own state is the running clock_ and the job
 * runner.
 */
#include "ui/window_feedback.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

#include "ui/gauge.h"
#include "ui/state/view_state.h"
#include "ui/status_panels.h"
#include "ui/user_dialogs.h"

namespace vorsel::ui {

// tickCount() reads the clock without checking it, and elapsed() is undefined on a timer that was
// never started.
WindowFeedback::WindowFeedback(Parts parts) : parts_(std::move(parts)) { clock_.start(); }

void WindowFeedback::setPanelText(commands::Panel panel, const QString& text) {
  parts_.status_panels.setPanelText(panel, text);
}

void WindowFeedback::setStatusLabel(const QString& text) { parts_.status_line.setText(text); }

void WindowFeedback::setGaugeMaximum(int maximum) { parts_.gauge.setMaxValue(maximum); }

void WindowFeedback::setGaugePosition(int position) { parts_.gauge.setProgress(position); }

void WindowFeedback::setGaugeVisible(bool visible) { parts_.gauge.setVisible(visible); }

void WindowFeedback::setStatusBarVisible(bool visible) { parts_.status_panels.setVisible(visible); }

bool WindowFeedback::isFullScreen() const { return parts_.view.isFullScreen(); }

void WindowFeedback::showError(const QString& text) {
  parts_.dialogs.showMessage(&parts_.window, MessageKind::kError, text, QMessageBox::Ok);
}

// The window's default error box (MainWindow::reportError).
void WindowFeedback::reportError(const QString& text) {
  parts_.dialogs.showError(&parts_.window, text);
}

// Only OK counts as consent; any other result of the box is false.
bool WindowFeedback::askOkCancel(const QString& text) {
  return parts_.dialogs.showMessage(&parts_.window, MessageKind::kInformation, text,
                                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool WindowFeedback::askYesNo(const QString& text) {
  return parts_.dialogs.showMessage(&parts_.window, MessageKind::kConfirmation, text,
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// The callables are taken by value and moved on, which spares a second copy of what they capture.
void WindowFeedback::startWork(Work work, Progressed progressed, Finished finished) {
  jobs_.start(std::move(work), std::move(progressed), std::move(finished));
}

void WindowFeedback::finishWorkNow() { jobs_.finishNow(); }

// Subtract two readings as quint32 to get an interval that survives the wrap: 5 - 4294967290 gives
// 11.
quint32 WindowFeedback::tickCount() const {
  // Milliseconds since the window's start, wrapping past 2^32 as the
  // commands expect of a tick count.
  return static_cast<quint32>(clock_.elapsed());
}

// This state belongs to the whole application, so it stays active while another of its windows has
// the focus.
bool WindowFeedback::applicationIsActive() const {
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// alert() does nothing when the window is already active.
void WindowFeedback::flashWindow() { QApplication::alert(&parts_.window); }

void WindowFeedback::runStateChanged() { parts_.run_state_changed(); }

// The panels' sizes and times follow the user's decimal separator.
QLocale WindowFeedback::locale() const { return parts_.status_panels.userLocale(); }

// The directory is process-wide and read afresh, so the answer follows later changes.
QString WindowFeedback::currentDirectory() const { return QDir::currentPath(); }

}  // namespace vorsel::ui
