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

#include "test_files.h"
#include "ui/gauge.h"
#include "ui/main_window.h"
#include "ui/status_panels.h"
#include "ui/user_dialogs.h"

namespace vorsel::ui {
namespace {

struct ShownBox {
  QString kind;  // "information", "confirmation", "error", "question", "error box"
  QString caption;
  QString text;
};

// Answers every box with its accepting button (Yes for Yes and No, OK
// otherwise) and records it.
class AcceptingDialogs final : public UserDialogs {
 public:
  QList<ShownBox> shown;
  std::optional<OpenChoice> open_choice;

  QMessageBox::StandardButton ShowMessage(QWidget*, MessageKind kind, const QString& text,
                                          QMessageBox::StandardButtons buttons) override {
    static const char* const kKinds[] = {"information", "confirmation", "error"};
    shown.append({kKinds[static_cast<int>(kind)], {}, text});
    return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
  }
  bool AskOkCancel(QWidget*, const QString& caption, const QString& text) override {
    shown.append({"question", caption, text});
    return true;
  }
  void ShowError(QWidget*, const QString& text) override { shown.append({"error box", {}, text}); }
  std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return std::nullopt; }
  std::optional<OpenChoice> ChooseFileToOpen(QWidget*, int) override { return open_choice; }
};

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

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QStringList FolderEntries(const QString& path) {
  return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

class RunTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form_;
  AcceptingDialogs* dialogs_ = nullptr;  // owned by form_
  std::unique_ptr<TestFolder> folder_;
  QString start_directory_;

  StatusPanels& panels() { return *form_->StatusBar1(); }
  QString Folder() const { return folder_->Path(QString()); }

  void ShowAndActivate() {
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void OpenThroughDialog(const QString& path) {
    dialogs_->open_choice = OpenChoice{path, kAllFilesFilter};
    QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
    QVERIFY(form_->current_file().FileIsOpen());
  }
  // Runs `during` once, at the first event pump of the run that `key` starts.
  void RunWith(Qt::Key key, const std::function<void()>& during) {
    QTimer::singleShot(0, form_.get(), during);
    QTest::keyClick(form_.get(), key);
  }
  bool BoxShown(const QString& kind, const QString& text) const {
    for (const ShownBox& box : dialogs_->shown) {
      if (box.kind == kind && box.text == text) return true;
    }
    return false;
  }
  // The state that a finished run leaves: commands enabled again, the gauge
  // and the cancel button hidden.
  void VerifyRunOver() {
    QVERIFY(!form_->RunInProgress());
    QVERIFY(form_->Action(CommandId::kCompress)->isEnabled());
    QVERIFY(!form_->Gauge1()->isVisible());
    QVERIFY(!form_->CancelButton()->isVisibleTo(form_.get()));
  }

 private slots:
  void initTestCase() { start_directory_ = QDir::currentPath(); }
  void init() {
    auto dialogs = std::make_unique<AcceptingDialogs>();
    dialogs_ = dialogs.get();
    form_ = std::make_unique<TForm1>(std::move(dialogs));
    folder_ = std::make_unique<TestFolder>();
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    ShowAndActivate();
  }
  void cleanup() {
    form_.reset();
    QDir::setCurrent(start_directory_);
    QLocale::setDefault(QLocale::c());
  }

  void compressThenDecompressRestoresTheBytes() {
    const QByteArray source = "abracadabra";
    const QString source_path = folder_->Write("abra.bin", source);
    OpenThroughDialog(source_path);

    QTest::keyClick(form_.get(), Qt::Key_F9);
    QVERIFY(BoxShown("confirmation", "Архив превысит размер исходного файла.\rПродолжать?"));
    QCOMPARE(QFileInfo(source_path + ".HUF").size(), 81);
    QCOMPARE(panels().PanelText(2), QString("Архив: 0,079 kB"));
    QCOMPARE(panels().PanelText(4), QString("Степень сжатия: 736 %"));
    QVERIFY(panels().PanelText(3).startsWith("Время архивации: "));
    QVERIFY(panels().PanelText(3).endsWith(" сек."));
    QVERIFY(form_->Label2()->text().isEmpty());
    VerifyRunOver();

    QVERIFY(QFile::remove(source_path));
    OpenThroughDialog(source_path + ".HUF");
    QTest::keyClick(form_.get(), Qt::Key_F10);
    QCOMPARE(ReadAll(source_path), source);
    QCOMPARE(panels().PanelText(0), QString("abra.bin.HUF"));
    QCOMPARE(panels().PanelText(2), QString("Исходник: 0,010 kB"));
    QVERIFY(panels().PanelText(3).startsWith("Время декомпрессии: "));
    QVERIFY(form_->Label2()->text().isEmpty());
    QVERIFY(form_->current_file().FileIsOpen());
    VerifyRunOver();
    for (const ShownBox& box : dialogs_->shown) QVERIFY2(box.kind != "error", qPrintable(box.text));
  }

  void cancelLeavesTheExistingArchiveAndNoTemporaryFile() {
    const QString source_path = folder_->Write("big.bin", ScrambledBytes(64 << 20));
    const QByteArray old_archive = "an archive of an earlier run";
    folder_->Write("big.bin.HUF", old_archive);
    const QStringList entries_before = FolderEntries(Folder());
    OpenThroughDialog(source_path);

    // Cancels at the first pump that finds the output being written (the
    // temporary file may have no name to see), as a user watching the gauge
    // would.
    bool cancelled_while_writing = false;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
      if (cancelled_while_writing || !form_->Label2()->text().startsWith("Запись")) return;
      QVERIFY(form_->CancelButton()->isVisible());
      QTest::mouseClick(form_->CancelButton(), Qt::LeftButton);
      cancelled_while_writing = true;
    });
    watcher.start(0);
    QTest::keyClick(form_.get(), Qt::Key_F9);
    watcher.stop();

    QVERIFY2(cancelled_while_writing, "the run ended before a pump saw its output");
    QCOMPARE(form_->Label2()->text(), QString("Операция отменена."));
    QVERIFY(panels().PanelText(3).startsWith("Время архивации: "));
    QCOMPARE(panels().PanelText(2), QString("Архив: 0 kB"));
    QCOMPARE(FolderEntries(Folder()), entries_before);
    QCOMPARE(ReadAll(source_path + ".HUF"), old_archive);
    VerifyRunOver();
  }

  void runRefusesTheDisturbingCommands() {
    OpenThroughDialog(folder_->Write("text.bin", QByteArray(5000, 'a') + QByteArray(5000, 'b')));
    const QString dropped = folder_->WriteSized("dropped.dat", 300);
    bool checked = false;
    RunWith(Qt::Key_F9, [&] {
      checked = true;
      QVERIFY(form_->RunInProgress());
      // Seen as soon as the gauge is.
      QVERIFY(form_->CancelButton()->isVisibleTo(form_->Gauge1()));
      for (const CommandId id : {CommandId::kCompress, CommandId::kDecompress, CommandId::kOpen,
                                 CommandId::kNextFile, CommandId::kClose}) {
        QVERIFY(!form_->Action(id)->isEnabled());
      }
      QVERIFY(form_->Action(CommandId::kExit)->isEnabled());

      // A second command, a close and a drop change nothing of the run.
      QTest::keyClick(form_.get(), Qt::Key_F10);
      QTest::keyClick(form_.get(), Qt::Key_C, Qt::ControlModifier);
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(dropped)});
      QDragEnterEvent enter(form_->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
      QApplication::sendEvent(form_.get(), &enter);
      QVERIFY(!enter.isAccepted());
      QCOMPARE(panels().PanelText(0), QString("text.bin"));
      QVERIFY(form_->current_file().FileIsOpen());
    });
    QVERIFY(checked);
    // The run went on to its end undisturbed.
    QVERIFY(QFileInfo::exists(folder_->Path("text.bin.HUF")));
    QVERIFY(form_->Label2()->text().isEmpty());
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

    QSignalSpy ended(form_.get(), &TForm1::EndRequested);
    bool run_over_at_end = false;
    connect(form_.get(), &TForm1::EndRequested, this,
            [&] { run_over_at_end = !form_->RunInProgress(); });
    int ended_inside_run = -1;
    bool stayed_open_inside_run = false;
    RunWith(Qt::Key_F9, [&] {
      if (by_close) {
        form_->close();
      } else {
        QTest::keyClick(form_.get(), Qt::Key_X, Qt::AltModifier);
      }
      ended_inside_run = ended.count();
      stayed_open_inside_run = form_->isVisible();
    });

    QCOMPARE(ended_inside_run, 0);
    QVERIFY(stayed_open_inside_run);
    QCOMPARE(ended.count(), 1);
    QVERIFY(run_over_at_end);
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->shown[0].caption, caption);
    QCOMPARE(dialogs_->shown[0].text, QString("Закрыть приложение?"));
    QCOMPARE(form_->Label2()->text(), QString("Операция отменена."));
    QVERIFY(!QFileInfo::exists(source_path + ".HUF"));
    QCOMPARE(FolderEntries(Folder()), QStringList{"ending.bin"});
  }
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::RunTest)
#include "run_test.moc"
