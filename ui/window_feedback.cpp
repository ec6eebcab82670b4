#include "ui/window_feedback.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

#include "ui/gauge.h"
#include "ui/main_window.h"
#include "ui/status_panels.h"
#include "ui/user_dialogs.h"

namespace vorsel::ui {

WindowFeedback::WindowFeedback(TForm1& form, UserDialogs& dialogs)
    : form_(form), dialogs_(dialogs) {
  clock_.start();
}

QString WindowFeedback::PanelText(int index) const { return form_.StatusBar1()->PanelText(index); }

void WindowFeedback::SetPanelText(int index, const QString& text) {
  form_.StatusBar1()->SetPanelText(index, text);
}

void WindowFeedback::SetStatusLabel(const QString& text) { form_.Label2()->setText(text); }

void WindowFeedback::SetGaugeMaximum(int maximum) { form_.Gauge1()->SetMaxValue(maximum); }

void WindowFeedback::SetGaugePosition(int position) { form_.Gauge1()->SetProgress(position); }

void WindowFeedback::SetGaugeVisible(bool visible) { form_.Gauge1()->setVisible(visible); }

void WindowFeedback::SetStatusBarVisible(bool visible) { form_.StatusBar1()->setVisible(visible); }

bool WindowFeedback::IsFullScreen() const { return form_.IsFullScreen(); }

void WindowFeedback::ShowError(const QString& text) {
  dialogs_.ShowMessage(&form_, MessageKind::kError, text, QMessageBox::Ok);
}

void WindowFeedback::ReportError(const QString& text) { dialogs_.ShowError(&form_, text); }

bool WindowFeedback::AskOkCancel(const QString& text) {
  return dialogs_.ShowMessage(&form_, MessageKind::kInformation, text,
                              QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool WindowFeedback::AskYesNo(const QString& text) {
  return dialogs_.ShowMessage(&form_, MessageKind::kConfirmation, text,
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

void WindowFeedback::FlashWindow() { QApplication::alert(&form_); }

void WindowFeedback::SetRunInProgress(bool running) { form_.SetRunInProgress(running); }

// The default locale is the user's unless a test sets another, the same one
// that the window's other size texts use.
QLocale WindowFeedback::Locale() const { return QLocale(); }

QString WindowFeedback::CurrentDirectory() const { return QDir::currentPath(); }

}  // namespace vorsel::ui
