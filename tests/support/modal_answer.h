// Answers a real modal dialog from a test once it is shown.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace vorsel::test_support {

// Calls `answer` with the next modal dialog once it is shown. A dialog that
// `answer` leaves open is rejected, so a failed answer cannot hang the test.
inline void AnswerNextDialog(std::function<void(QDialog*)> answer) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    poll->stop();
    poll->deleteLater();
    answer(dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  poll->start(20);
}

}  // namespace vorsel::test_support
