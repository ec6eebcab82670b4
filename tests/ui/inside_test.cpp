// Looking inside files from the real window, driven offscreen: the code-table
// command and the contents of an opened archive, restored in memory.
#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTextEdit>

#include "codec/byte_sink.h"
#include "codec/codec.h"
#include "ui/code_table/code_table_window.h"
#include "ui/gauge.h"
#include "ui/main_window.h"
#include "ui/picture/image_view.h"
#include "ui/state/file_messages.h"
#include "window_test.h"

namespace vorsel::ui {

class InsideTest : public test_support::WindowTest {
  Q_OBJECT

 private:
  // The archive of `source` written beside it as NAME.HUF; returns its name.
  QString WriteArchiveOf(const QString& name) {
    const QByteArray source = folder_->Read(name);
    codec::MemorySource input(
        std::span(reinterpret_cast<const std::uint8_t*>(source.data()), source.size()));
    codec::MemorySink output;
    codec::Compress(input, output);
    return folder_->Write(name + ".HUF",
                          QByteArray(reinterpret_cast<const char*>(output.bytes().data()),
                                     static_cast<qsizetype>(output.bytes().size())));
  }

  static QByteArray Text(int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i) text += "строка " + QByteArray::number(i) + "\n";
    return text;
  }

 private slots:
  void init() { SetUpWindow(); }
  void cleanup() { TearDownWindow(); }

  void codeTableFollowsTheCurrentFile() {
    QAction* command = Action(Command::kCodeTable);
    QVERIFY(!command->isEnabled());
    Drop({folder_->Write("notes.txt", Text(50))});
    QVERIFY(command->isEnabled());
    // The growth question of the small file comes in the middle of its run.
    bool disabled_during_run = false;
    dialogs_->on_message = [&] { disabled_during_run = !command->isEnabled(); };
    window_->compress();
    WaitForRunEnd();
    QVERIFY(disabled_during_run);
    QVERIFY(command->isEnabled());
    dialogs_->on_message = nullptr;

    command->trigger();
    auto* table = window_->findChild<CodeTableWindow*>();
    QVERIFY(table != nullptr);
    QVERIFY(table->isVisible());
    QVERIFY(!table->isModal());
    QVERIFY(table->windowTitle().contains("notes.txt"));
    QTRY_VERIFY(!table->busy());
    QVERIFY(table->listing() && table->listing()->counted);
    QVERIFY(table->sortedTable()->rowCount() > 10);

    // Again on the same file: the same window, brought to the front.
    table->showMinimized();
    command->trigger();
    QCOMPARE(window_->findChildren<CodeTableWindow*>().size(), 1);
    QVERIFY(!table->isMinimized());
    // Closed, it makes way for a new one.
    table->close();
    command->trigger();
    QTRY_COMPARE(window_->findChildren<CodeTableWindow*>().size(), 1);
    QVERIFY(window_->findChild<CodeTableWindow*>()->isVisible());

    window_->closeFile();
    QVERIFY(!command->isEnabled());
    // A failed open leaves no file current.
    Drop({folder_->Write("notes2.txt", Text(50))});
    QVERIFY(command->isEnabled());
    Drop({folder_->Path("missing.txt")});
    QVERIFY(!FileIsCurrent());
    QVERIFY(!command->isEnabled());
  }

  void aTextArchiveShowsItsText() {
    // As much of the text as the preview shows of a text file, with the note.
    const QByteArray text = Text(80'000);
    QVERIFY(text.size() > (1 << 20));
    Drop({folder_->Write("notes.txt", text)});
    const QString shown = Preview()->toPlainText();
    QVERIFY(shown.contains("… показано начало файла: 1 МБ из "));
    window_->closeFile();

    const QString archive = WriteArchiveOf("notes.txt");
    const QStringList before = folder_->Entries();
    Drop({archive});
    QCOMPARE(PanelText(commands::Panel::kFileName), QString("notes.txt.HUF"));
    QTRY_VERIFY(Preview()->isVisibleTo(window_.get()));
    // The archive is decoded only as far as shown, so its whole size is
    // not known.
    const qsizetype note = shown.lastIndexOf(QStringLiteral("… показано начало файла: 1 МБ из "));
    QCOMPARE(Preview()->toPlainText(),
             shown.left(note) + QStringLiteral("… показано начало файла: 1 МБ."));
    QVERIFY(!Picture()->isVisibleTo(window_.get()));
    QVERIFY(!GaugeBar()->isVisible());
    QVERIFY(StatusLine()->text().isEmpty());
    QCOMPARE(folder_->Entries(), before);  // nothing written
  }

  void aPictureArchiveShowsItsPicture() {
    folder_->WritePicture("photo.bmp", QSize(64, 48), "BMP");
    Drop({WriteArchiveOf("photo.bmp")});
    QTRY_VERIFY(Picture()->isVisibleTo(window_.get()));
    QCOMPARE(Picture()->pictureSize(), QSize(64, 48));
    QVERIFY(!Preview()->isVisibleTo(window_.get()));
    QVERIFY(ShownKinds().isEmpty());
  }

  // The archive of a picture cut short restores to a picture cut short: what
  // it holds is shown with the note a cut-short picture file gets.
  void aCutPictureArchiveShowsWhatItHoldsWithTheNote() {
    QImage gradient(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y) {
      for (int x = 0; x < gradient.width(); ++x) gradient.setPixel(x, y, qRgb(4 * x, 5 * y, 99));
    }
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(gradient.save(&buffer, "BMP"));
    folder_->Write("photo.bmp", bmp);
    const QByteArray archive = folder_->Read(QFileInfo(WriteArchiveOf("photo.bmp")).fileName());
    Drop({folder_->Write("cut.bmp.HUF", archive.left(archive.size() * 2 / 3))});
    QTRY_VERIFY(Picture()->isVisibleTo(window_.get()));
    QCOMPARE(Picture()->pictureSize(), QSize(64, 48));
    QCOMPARE(StatusLine()->text(), incompletePictureNote());
    QVERIFY(ShownKinds().isEmpty());
    window_->closeFile();
    QVERIFY(StatusLine()->text().isEmpty());
  }

  void aDamagedArchiveShowsNothingAndSaysWhy() {
    folder_->Write("notes.txt", Text(2000));
    QByteArray archive = folder_->Read(QFileInfo(WriteArchiveOf("notes.txt")).fileName());
    // The first record's LeftChild names a position far outside the table.
    archive[8] = char(0x7F);
    const QString damaged = folder_->Write("damaged.txt.HUF", archive);
    Drop({damaged});
    QTRY_VERIFY(StatusLine()->text().contains("damaged.txt.HUF"));
    QVERIFY(!Preview()->isVisibleTo(window_.get()));
    QVERIFY(ShownKinds().isEmpty());
    QVERIFY(FileIsCurrent());  // decompress still tells its own story
    window_->closeFile();
    QVERIFY(StatusLine()->text().isEmpty());
  }

  void anotherOpenStopsTheRestore() {
    QByteArray big(48 << 20, 'a');
    for (qsizetype i = 0; i < big.size(); i += 3) big[i] = char('b' + i % 20);
    folder_->Write("big.txt", big);
    Drop({WriteArchiveOf("big.txt")});
    folder_->Write("small.txt", Text(10));
    Drop({WriteArchiveOf("small.txt")});
    QTRY_VERIFY(Preview()->isVisibleTo(window_.get()));
    QVERIFY(Preview()->toPlainText().startsWith("строка 0\nстрока 1\n"));
    QVERIFY(Preview()->toPlainText().contains("строка 9"));
    QVERIFY(!GaugeBar()->isVisible());

    Drop({folder_->Path("big.txt.HUF")});
    window_->closeFile();
    QVERIFY(!GaugeBar()->isVisible());
    QVERIFY(!Preview()->isVisibleTo(window_.get()));
  }
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::InsideTest)
#include "inside_test.moc"
