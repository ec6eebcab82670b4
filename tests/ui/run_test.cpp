// Compress and decompress runs in the real window, driven offscreen through
// the menu keys: a round trip, the cancel button, the commands refused during
// a run, an end of the program asked for during a run, the question before
// an edited file is replaced, and runs that fail in a folder that takes no
// file.
#include <QAction>
#include <QApplication>
#include <QDialog>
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

#include "immutable_folder.h"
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
  // Runs `during` once while the run that `key` starts is in progress: its
  // first pass cannot end before the window's event loop runs again.
  void RunWith(Qt::Key key, const std::function<void()>& during) {
    QTest::keyClick(window_.get(), key);
    QVERIFY(RunInProgress());
    during();
  }
  // The state that every run leaves however it ended: the gauge and the
  // cancel button hidden, the panels shown with the current file's name.
  void VerifyPanelsShowTheFile(const QString& name) {
    QVERIFY(!GaugeBar()->isVisible());
    QVERIFY(!CancelButton()->isVisibleTo(window_.get()));
    QVERIFY(Panels()->isVisible());
    QCOMPARE(PanelText(Panel::kFileName), name);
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
    WaitForRunEnd();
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
    WaitForRunEnd();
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

    // Cancels as soon as the status line tells that the output is being
    // written (the temporary file may have no name to see), as a user
    // watching the gauge would.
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
    WaitForRunEnd();
    watcher.stop();

    QVERIFY2(cancelled_while_writing, "the run ended before the watcher saw its output");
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
    WaitForRunEnd();
    QVERIFY(FileIsCurrent());  // the close during the run closed nothing
    // The run went on to its end undisturbed.
    QVERIFY(QFileInfo::exists(folder_->Path("text.bin.HUF")));
    QVERIFY(StatusLine()->text().isEmpty());
    VerifyRunOver();
  }

  // A modal dialog opened during a run (the colour dialog, a question of
  // another part) runs its own event loop: the run goes on to its end in it.
  void aDialogOpenedDuringARunDoesNotHoldItUp() {
    OpenThroughDialog(folder_->Write("text.bin", QByteArray(300'000, 'a') + QByteArray(9, 'b')));
    bool ended_under_the_dialog = false;
    RunWith(Qt::Key_F9, [&] {
      QDialog dialog(window_.get());
      QTimer watch;
      connect(&watch, &QTimer::timeout, &dialog, [&] {
        if (RunInProgress()) return;
        ended_under_the_dialog = dialog.isVisible();
        dialog.accept();
      });
      watch.start(10);
      // Closed in any case, so that a run that never ends fails the test
      // instead of hanging it.
      QTimer::singleShot(30000, &dialog, &QDialog::reject);
      dialog.exec();
    });
    QVERIFY(ended_under_the_dialog);
    QVERIFY(QFileInfo::exists(folder_->Path("text.bin.HUF")));
    VerifyRunOver();
  }

  void endingDuringARunCancelsItAndWaits_data() {
    QTest::addColumn<bool>("by_close");
    QTest::addColumn<QString>("caption");
    QTest::newRow("close button") << true << "Подтверждение.";
    QTest::newRow("exit command") << false << "8-o";
  }
  void endingDuringARunCancelsItAndWaits() {
    QFETCH(bool, by_close);
    QFETCH(QString, caption);
    const QString source_path = folder_->WriteSized("ending.bin", 5000);
    OpenThroughDialog(source_path);
    dialogs_->shown.clear();

    QSignalSpy ended(window_.get(), &MainWindow::endRequested);
    bool run_over_at_end = false;
    connect(window_.get(), &MainWindow::endRequested, this,
            [&] { run_over_at_end = !RunInProgress(); });
    RunWith(Qt::Key_F9, [&] {
      if (by_close) {
        window_->close();
      } else {
        QTest::keyClick(window_.get(), Qt::Key_X, Qt::AltModifier);
      }
    });

    // The answer ended the program at once, the run cancelled and its pass
    // waited for first.
    QCOMPARE(ended.count(), 1);
    QVERIFY(run_over_at_end);
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->shown[0].caption, caption);
    QCOMPARE(dialogs_->shown[0].text,
             QString("Закрыть приложение?\rИдущая операция будет отменена, и ничего из неё не "
                     "останется."));
    QCOMPARE(StatusLine()->text(), QString("Операция отменена."));
    QVERIFY(!QFileInfo::exists(source_path + ".HUF"));
    QCOMPARE(folder_->Entries(), QStringList{"ending.bin"});
  }

  // F10 over an edited notes.txt: OK replaces it, Cancel keeps the edit and
  // says so.
  void replacingAnEditedFileAsksFirst_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK replaces") << true;
    QTest::newRow("Cancel keeps the edit") << false;
  }
  void replacingAnEditedFileAsksFirst() {
    QFETCH(bool, ok);
    const QByteArray original = QByteArray(3000, 'a') + QByteArray(3000, 'b');
    const QString notes = folder_->Write("notes.txt", original);
    OpenThroughDialog(notes);
    QTest::keyClick(window_.get(), Qt::Key_F9);
    WaitForRunEnd();
    const QByteArray edited = original + "an edit";
    folder_->Write("notes.txt", edited);
    OpenThroughDialog(notes + ".HUF");
    const QStringList entries_before = folder_->Entries();
    dialogs_->shown.clear();
    dialogs_->answer_ok = ok;

    QTest::keyClick(window_.get(), Qt::Key_F10);
    WaitForRunEnd();

    QCOMPARE(ShownKinds(), QStringList{"information"});
    const QString question = dialogs_->shown[0].text;
    QVERIFY2(question.startsWith("Файл \"" + QDir::cleanPath(notes) + "\" уже есть: " +
                                 QLocale(QLocale::Russian).toString(6007) + " байт, изменён "),
             qPrintable(question));
    QVERIFY2(question.endsWith("Заменить его файлом, восстановленным из \"notes.txt.HUF\"?"),
             qPrintable(question));
    QCOMPARE(folder_->Read(notes), ok ? original : edited);
    QCOMPARE(folder_->Entries(), entries_before);
    QCOMPARE(StatusLine()->text(),
             ok ? QString()
                : "Файл \"" + QDir::cleanPath(notes) + "\" оставлен как был: ничего не записано.");
    QCOMPARE(PanelText(Panel::kResultSize),
             ok ? QString("Исходник: 5,859 kB") : QString("Архив: 0 kB"));
    VerifyPanelsShowTheFile("notes.txt.HUF");
  }

  // A folder that takes no file: the run offers the "HUF_" name, which
  // fails too; the error box comes with nothing of the run left on the
  // window or on disk.
  void aRunThatCannotCreateItsOutputLeavesNothing_data() {
    QTest::addColumn<bool>("compress");
    QTest::newRow("F9") << true;
    QTest::newRow("F10") << false;
  }
  void aRunThatCannotCreateItsOutputLeavesNothing() {
    QFETCH(bool, compress);
    test_support::TestFolder locked;
    const QString source = locked.Write("data.bin", QByteArray(5000, 'a'));
    OpenThroughDialog(source);
    if (!compress) {
      QTest::keyClick(window_.get(), Qt::Key_F9);
      WaitForRunEnd();
      QVERIFY(QFile::remove(source));
      OpenThroughDialog(source + ".HUF");
    }
    const QString current = compress ? "data.bin" : "data.bin.HUF";
    const QString output = locked.Path(compress ? "data.bin.HUF" : "data.bin");
    const QStringList entries_before = locked.Entries();
    const test_support::ImmutableFolder immutable(locked.path());
    if (!immutable.made()) QSKIP("chattr +i is not available here");
    dialogs_->shown.clear();

    QTest::keyClick(window_.get(), compress ? Qt::Key_F9 : Qt::Key_F10);
    WaitForRunEnd();

    QCOMPARE(ShownKinds(), QStringList({"information", "error box"}));
    QVERIFY(dialogs_->shown[0].text.startsWith("Не могу перезаписать файл \"" + output + "\""));
    QVERIFY2(dialogs_->shown[1].text.startsWith("Не могу создать файл \"" +
                                                locked.Path("HUF_" + QFileInfo(output).fileName())),
             qPrintable(dialogs_->shown[1].text));
    QCOMPARE(StatusLine()->text(), QString());
    VerifyPanelsShowTheFile(current);
    QCOMPARE(locked.Entries(), entries_before);
    VerifyRunOver();
  }
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::RunTest)
#include "run_test.moc"
