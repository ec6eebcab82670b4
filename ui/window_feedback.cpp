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
  clock_.start();
}

void WindowFeedback::SetPanelText(commands::Panel panel, const QString& text) {
  window_.statusPanels()->SetPanelText(panel, text);
}

void WindowFeedback::SetStatusLabel(const QString& text) { window_.statusLine()->setText(text); }

void WindowFeedback::SetGaugeMaximum(int maximum) { window_.gauge()->SetMaxValue(maximum); }

void WindowFeedback::SetGaugePosition(int position) { window_.gauge()->SetProgress(position); }

void WindowFeedback::SetGaugeVisible(bool visible) { window_.gauge()->setVisible(visible); }

void WindowFeedback::SetStatusBarVisible(bool visible) {
  window_.statusPanels()->setVisible(visible);
}

bool WindowFeedback::IsFullScreen() const { return window_.viewState().IsFullScreen(); }

void WindowFeedback::ShowError(const QString& text) {
  dialogs_.ShowMessage(&window_, MessageKind::kError, text, QMessageBox::Ok);
}

void WindowFeedback::ReportError(const QString& text) { window_.reportError(text); }

bool WindowFeedback::AskOkCancel(const QString& text) {
  return dialogs_.ShowMessage(&window_, MessageKind::kInformation, text,
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool WindowFeedback::AskYesNo(const QString& text) {
  return dialogs_.ShowMessage(&window_, MessageKind::kConfirmation, text,
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void WindowFeedback::PumpEvents() { QCoreApplication::processEvents(); }

quint32 WindowFeedback::TickCount() const {
  // Milliseconds since the window's start, wrapping past 2^32 as the
  // commands expect of a tick count.
  return static_cast<quint32>(clock_.elapsed());
}

bool WindowFeedback::ApplicationIsActive() const {
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void WindowFeedback::FlashWindow() { QApplication::alert(&window_); }

void WindowFeedback::SetRunInProgress(bool running) { window_.setRunInProgress(running); }

// The panels' sizes and times follow the user's decimal separator.
QLocale WindowFeedback::Locale() const { return window_.statusPanels()->UserLocale(); }

QString WindowFeedback::CurrentDirectory() const { return QDir::currentPath(); }

}  // namespace vorsel::ui
