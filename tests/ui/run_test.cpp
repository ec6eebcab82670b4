// Compress and decompress runs in the real window, driven offscreen through
// the menu keys: a round trip, the cancel button, the commands refused during
// a run, and an end of the program asked for during a run.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <functional>
#include <memory>

#include "ui/gauge.h"
#include "ui/main_window.h"
#include "ui/status_panels.h"
#include "window_test.h"

namespace vorsel::ui {
namespace {

// Bytes of 16 values in a scrambled order: 4-bit codes, no question asked.
QByteArray ScrambledBytes(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  quint32 state = 12345;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>((state >> 24) & 0x0f);
  }
  return bytes;
}

}  // namespace

using commands::Panel;

class RunTest : public test_support::WindowTest {
  Q_OBJECT

 private:
  void OpenThroughDialog(const QString& path) {
    dialogs_->open_choice = OpenChoice{path, kAllFilesFilter};
    QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(FileIsCurrent());
  }
  // Runs `during` once, at the first event pump of the run that `key` starts.
  void RunWith(Qt::Key key, const std::function<void()>& during) {
    QTimer::singleShot(0, window_.get(), during);
    QTest::keyClick(window_.get(), key);
  }
  // The state that a finished run leaves: commands enabled again, the gauge
  // and the cancel button hidden.
  void VerifyRunOver() {
    QVERIFY(!RunInProgress());
    QVERIFY(Action(Command::kCompress)->isEnabled());
    QVERIFY(!GaugeBar()->isVisible());
    QVERIFY(!CancelButton()->isVisibleTo(window_.get()));
  }

 private slots:
  void init() {
    SetUpWindow();
    Panels()->setUserLocale(QLocale(QLocale::Russian, QLocale::Russia));
    ShowAndActivate();
  }
  void cleanup() { TearDownWindow(); }

  void compressThenDecompressRestoresTheBytes() {
    const QByteArray source = "abracadabra";
    const QString source_path = folder_->Write("abra.bin", source);
    OpenThroughDialog(source_path);

    QTest::keyClick(window_.get(), Qt::Key_F9);
    QVERIFY(BoxShown("confirmation", "Архив превысит размер исходного файла.\rПродолжать?"));
    QCOMPARE(QFileInfo(source_path + ".HUF").size(), 81);
    QCOMPARE(PanelText(Panel::kResultSize), QString("Архив: 0,079 kB"));
    QCOMPARE(PanelText(Panel::kRatio), QString("Степень сжатия: 736 %"));
    QVERIFY(PanelText(Panel::kTime).startsWith("Время архивации: "));
    QVERIFY(PanelText(Panel::kTime).endsWith(" сек."));
    QVERIFY(StatusLine()->text().isEmpty());
    VerifyRunOver();

    QVERIFY(QFile::remove(source_path));
    OpenThroughDialog(source_path + ".HUF");
    QTest::keyClick(window_.get(), Qt::Key_F10);
    QCOMPARE(folder_->Read(source_path), source);
    QCOMPARE(PanelText(Panel::kFileName), QString("abra.bin.HUF"));
    QCOMPARE(PanelText(Panel::kResultSize), QString("Исходник: 0,010 kB"));
    QVERIFY(PanelText(Panel::kTime).startsWith("Время декомпрессии: "));
    QVERIFY(StatusLine()->text().isEmpty());
    QVERIFY(FileIsCurrent());
    VerifyRunOver();
    for (const test_support::ShownBox& box : dialogs_->shown)
      QVERIFY2(box.kind != "error", qPrintable(box.text));
  }

  void cancelLeavesTheExistingArchiveAndNoTemporaryFile() {
    const QString source_path = folder_->Write("big.bin", ScrambledBytes(64 << 20));
    const QByteArray old_archive = "an archive of an earlier run";
    folder_->Write("big.bin.HUF", old_archive);
    const QStringList entries_before = folder_->Entries();
    OpenThroughDialog(source_path);

    // Cancels at the first pump that finds the output being written (the
    // temporary file may have no name to see), as a user watching the gauge
    // would.
    bool cancelled_while_writing = false;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
      if (cancelled_while_writing || !StatusLine()->text().startsWith("Запись")) return;
      QVERIFY(CancelButton()->isVisible());
      QTest::mouseClick(CancelButton(), Qt::LeftButton);
      cancelled_while_writing = true;
    });
    watcher.start(0);
    QTest::keyClick(window_.get(), Qt::Key_F9);
    watcher.stop();

    QVERIFY2(cancelled_while_writing, "the run ended before a pump saw its output");
    QCOMPARE(StatusLine()->text(), QString("Операция отменена."));
    QVERIFY(PanelText(Panel::kTime).startsWith("Время архивации: "));
    QCOMPARE(PanelText(Panel::kResultSize), QString("Архив: 0 kB"));
    QCOMPARE(folder_->Entries(), entries_before);
    QCOMPARE(folder_->Read(source_path + ".HUF"), old_archive);
    VerifyRunOver();
  }

  void runRefusesTheDisturbingCommands() {
    OpenThroughDialog(folder_->Write("text.bin", QByteArray(5000, 'a') + QByteArray(5000, 'b')));
    const QString dropped = folder_->WriteSized("dropped.dat", 300);
    bool checked = false;
    RunWith(Qt::Key_F9, [&] {
      checked = true;
      QVERIFY(RunInProgress());
      // Seen as soon as the gauge is.
      QVERIFY(CancelButton()->isVisibleTo(GaugeBar()));
      for (const Command id : {Command::kCompress, Command::kDecompress, Command::kOpenFile,
                               Command::kNextFile, Command::kCloseFile}) {
        QVERIFY(!Action(id)->isEnabled());
      }
      QVERIFY(Action(Command::kExit)->isEnabled());

      // A second command, a close and a drop change nothing of the run.
      QTest::keyClick(window_.get(), Qt::Key_F10);
      QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier);
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(dropped)});
      QDragEnterEvent enter(window_->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
      QApplication::sendEvent(window_.get(), &enter);
      QVERIFY(!enter.isAccepted());
      QCOMPARE(PanelText(Panel::kFileName), QString("text.bin"));
    });
    QVERIFY(checked);
    QVERIFY(FileIsCurrent());  // the close during the run closed nothing
    // The run went on to its end undisturbed.
    QVERIFY(QFileInfo::exists(folder_->Path("text.bin.HUF")));
    QVERIFY(StatusLine()->text().isEmpty());
    VerifyRunOver();
  }

  void endingDuringARunStopsItFirst_data() {
    QTest::addColumn<bool>("by_close");
    QTest::addColumn<QString>("caption");
    QTest::newRow("close button") << true << "Подтверждение.";
    QTest::newRow("exit command") << false << "8-o";
  }
  void endingDuringARunStopsItFirst() {
    QFETCH(bool, by_close);
    QFETCH(QString, caption);
    const QString source_path = folder_->WriteSized("ending.bin", 5000);
    OpenThroughDialog(source_path);
    dialogs_->shown.clear();

    QSignalSpy ended(window_.get(), &MainWindow::endRequested);
    bool run_over_at_end = false;
    connect(window_.get(), &MainWindow::endRequested, this,
            [&] { run_over_at_end = !RunInProgress(); });
    int ended_inside_run = -1;
    bool stayed_open_inside_run = false;
    RunWith(Qt::Key_F9, [&] {
      if (by_close) {
        window_->close();
      } else {
        QTest::keyClick(window_.get(), Qt::Key_X, Qt::AltModifier);
      }
      ended_inside_run = ended.count();
      stayed_open_inside_run = window_->isVisible();
    });

    QCOMPARE(ended_inside_run, 0);
    QVERIFY(stayed_open_inside_run);
    QCOMPARE(ended.count(), 1);
    QVERIFY(run_over_at_end);
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->shown[0].caption, caption);
    QCOMPARE(dialogs_->shown[0].text, QString("Закрыть приложение?"));
    QCOMPARE(StatusLine()->text(), QString("Операция отменена."));
    QVERIFY(!QFileInfo::exists(source_path + ".HUF"));
    QCOMPARE(folder_->Entries(), QStringList{"ending.bin"});
  }
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::RunTest)
#include "run_test.moc"
