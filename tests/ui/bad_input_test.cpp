// The window given files it cannot show as they are: broken pictures give
// the error box and the window goes on; a huge text is shown in part, with a
// note, and never loaded whole.
#ifdef _WIN32
#define NOMINMAX
#include <windows.h>
// windows.h first: psapi.h builds on its types.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

#include "ui/fonts.h"
#include "ui/main_window.h"
#include "ui/picture/image_view.h"
#include "ui/state/file_messages.h"
#include "ui/text/preview_bounds.h"
#include "window_test.h"

namespace vorsel::ui {
namespace {

constexpr qint64 kMegabyte = qint64{1} << 20;
// Far less than any of the refused pictures or the big text would take if
// they were loaded whole.
constexpr long kMostGrowthKilobytes = 256 * 1024;

long PeakMemoryKilobytes() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<long>(counters.PeakWorkingSetSize / 1024);
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
#endif
}

QByteArray JpegBytes() {
  QImage image(64, 48, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 5, (x ^ y) * 8));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

QByteArray BmpBytes() {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

// The index of the first `marker` segment (0xFF, marker) of a JPEG.
qsizetype JpegSegment(const QByteArray& jpeg, char marker) {
  return jpeg.indexOf(QByteArray("\xFF") + marker);
}

// The header of a 24-bit BMP claiming 100000 × 100000 pixels, without them.
QByteArray HugeBmpHeader() {
  QByteArray header = BmpBytes().left(54);
  const auto put32 = [&](int at, quint32 value) {
    for (int i = 0; i < 4; ++i) header[at + i] = static_cast<char>(value >> (8 * i));
  };
  put32(18, 100000);  // width
  put32(22, 100000);  // height
  return header;
}

// A JPEG whose frame header claims 20000 × 20000 pixels (1.6 GB decoded),
// followed by the little data of a small picture.
QByteArray HugeJpeg() {
  QByteArray jpeg = JpegBytes();
  const qsizetype frame = JpegSegment(jpeg, '\xC0');
  const char side[] = {static_cast<char>(20000 >> 8), static_cast<char>(20000 & 0xFF)};
  // Marker (2), length (2), precision (1), then height and width.
  jpeg.replace(frame + 5, 2, side, 2).replace(frame + 7, 2, side, 2);
  return jpeg;
}

// Sentences of Russian text in UTF-8, a little over `size` bytes, shifted so
// that byte `size` falls inside a two-byte letter.
QByteArray RussianTextSplitAt(qsizetype size) {
  const QByteArray sentence = "Съешь же ещё этих мягких французских булок, да выпей чаю.\n";
  QByteArray text;
  while (text.size() <= size + sentence.size()) text += sentence;
  while ((static_cast<unsigned char>(text[size]) & 0xC0) != 0x80) text.prepend('x');
  return text;
}

}  // namespace

class BadInputTest : public test_support::WindowTest {
  Q_OBJECT

 private:
  // Opens `path` through the open command with the filter entry for `path`.
  void OpenThroughDialog(const QString& path, int filter_index) {
    dialogs_->open_choice = OpenChoice{path, filter_index};
    window_->openFile();
  }
  QString PreviewLastLine() const { return Preview()->document()->lastBlock().text(); }

 private slots:
  void initTestCase() { installFontSubstitutes(); }
  void init() {
    SetUpWindow();
    window_->show();
  }
  void cleanup() { TearDownWindow(); }

  void brokenPicturesShowTheErrorBoxAndTheWindowGoesOn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray bmp = BmpBytes();
    const QByteArray jpeg = JpegBytes();
    QTest::newRow("bmp of a damaged info header")
        << "damaged.bmp" << QByteArray(bmp).replace(14, 4, QByteArray("\x07\0\0\0", 4));
    QTest::newRow("jpeg of a damaged start marker")
        << "damaged.jpg" << QByteArray(jpeg).replace(0, 2, QByteArray("\xFF\x00", 2));
    QTest::newRow("jpeg cut before its picture data")
        << "truncated.jpg" << jpeg.left(JpegSegment(jpeg, '\xDA'));
    QTest::newRow("0-byte bmp") << "empty.bmp" << QByteArray();
    QTest::newRow("bmp header of 100000 x 100000") << "huge.bmp" << HugeBmpHeader();
    QTest::newRow("jpeg of 20000 x 20000") << "huge.jpg" << HugeJpeg();
  }
  void brokenPicturesShowTheErrorBoxAndTheWindowGoesOn() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = folder_->Write(name, bytes);
    const long memory_before = PeakMemoryKilobytes();
    OpenThroughDialog(path, kImagesFilter);

    QCOMPARE(ShownKinds(), QStringList({"error box"}));
    const QString text = dialogs_->shown[0].text;
    const QString naming_the_file = pictureLoadMessage(QDir::toNativeSeparators(path) + ": ");
    QVERIFY2(text.startsWith(naming_the_file), qPrintable(text));
    QVERIFY2(text.size() > naming_the_file.size(), "the reader's reason follows");
    QVERIFY(!FileIsCurrent());
    QVERIFY(PeakMemoryKilobytes() - memory_before < kMostGrowthKilobytes);

    // The window goes on: the next open of a good picture works.
    OpenThroughDialog(folder_->WritePicture("good.bmp", QSize(30, 20), "BMP"), kImagesFilter);
    QCOMPARE(ShownKinds(), QStringList({"error box"}));
    QVERIFY(FileIsCurrent());
    QCOMPARE(Picture()->pictureSize(), QSize(30, 20));
    QVERIFY(Picture()->isVisible());
  }

  // The reader shows what arrived of a picture cut inside its pixels, as a
  // download broken off shows it; that is no error.
  void pictureCutInItsPixelsShowsWhatArrived_data() {
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("whole");
    QTest::addColumn<QSize>("size");
    QTest::newRow("jpeg") << "jpg" << JpegBytes() << QSize(64, 48);
    QTest::newRow("bmp") << "bmp" << BmpBytes() << QSize(40, 30);
  }
  void pictureCutInItsPixelsShowsWhatArrived() {
    QFETCH(QString, extension);
    QFETCH(QByteArray, whole);
    QFETCH(QSize, size);
    const QString path = folder_->Write("cut." + extension, whole.left(whole.size() * 2 / 3));
    OpenThroughDialog(path, kImagesFilter);
    QCOMPARE(ShownKinds(), QStringList());
    QVERIFY(FileIsCurrent());
    QCOMPARE(Picture()->pictureSize(), size);
    // The status line says that the picture stops short, until the next
    // whole picture.
    QCOMPARE(StatusLine()->text(), incompletePictureNote());
    OpenThroughDialog(folder_->Write("whole." + extension, whole), kImagesFilter);
    QVERIFY(StatusLine()->text().isEmpty());
  }

  // A picture whose file holds it all but wrongly is shown as far as it
  // decodes, and the status line says that it is damaged and why.
  void damagedPictureIsShownWithTheReason() {
    QImage image(40, 30, QImage::Format_Indexed8);
    image.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0)});
    image.fill(1);
    image.bits()[0] = 5;  // past the two colours the file gives
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "BMP"));
    OpenThroughDialog(folder_->Write("badindex.bmp", bytes), kImagesFilter);
    QCOMPARE(ShownKinds(), QStringList());
    QVERIFY(FileIsCurrent());
    QCOMPARE(Picture()->pictureSize(), QSize(40, 30));
    QCOMPARE(StatusLine()->text(), damagedPictureNote("номер цвета за пределами палитры"));
  }

  // The note goes with its picture: the close command and a refused open
  // take it away.
  void incompleteNoteGoesWithThePicture() {
    const QByteArray whole = BmpBytes();
    const QString cut = folder_->Write("cut.bmp", whole.left(whole.size() * 2 / 3));
    OpenThroughDialog(cut, kImagesFilter);
    QCOMPARE(StatusLine()->text(), incompletePictureNote());
    window_->closeFile();
    QVERIFY(StatusLine()->text().isEmpty());

    OpenThroughDialog(cut, kImagesFilter);
    QCOMPARE(StatusLine()->text(), incompletePictureNote());
    OpenThroughDialog(folder_->Write("damaged.bmp", whole.left(20)), kImagesFilter);
    QCOMPARE(ShownKinds(), QStringList({"error box"}));
    QVERIFY(StatusLine()->text().isEmpty());
  }

  // ".jpeg", ".jpe" and ".jfif" name JPEG files as ".jpg" does.
  void everyJpegNameShowsThePicture_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"photo.jpeg", "photo.JPEG", "photo.jpe", "photo.jfif"}) {
      QTest::newRow(name) << name;
    }
  }
  void everyJpegNameShowsThePicture() {
    QFETCH(QString, name);
    OpenThroughDialog(folder_->Write(name, JpegBytes()), kImagesFilter);
    QCOMPARE(ShownKinds(), QStringList());
    QVERIFY(Picture()->isVisible());
    QCOMPARE(Picture()->pictureSize(), QSize(64, 48));
  }

  void wholeCharacterPrefixEndsWithAWholeCharacter_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("prefix");
    const QByteArray russian = "абв";  // two bytes a letter
    QTest::newRow("utf-8 inside a letter") << russian << 3 << QByteArray("а");
    QTest::newRow("utf-8 between letters") << russian << 4 << QByteArray("аб");
    QTest::newRow("utf-8 inside the first letter") << russian << 1 << QByteArray();
    QTest::newRow("shorter than the limit") << russian << 10 << russian;
    QTest::newRow("utf-8 three bytes, one kept") << QByteArray("a€") << 2 << QByteArray("a");
    QTest::newRow("utf-8 three bytes, two kept") << QByteArray("a€b") << 3 << QByteArray("a");
    QTest::newRow("utf-8 four bytes, three kept")
        << QByteArray("a\xF0\x9F\x98\x80") << 4 << QByteArray("a");
    QTest::newRow("utf-8 four bytes whole")
        << QByteArray("a\xF0\x9F\x98\x80z") << 5 << QByteArray("a\xF0\x9F\x98\x80");
    // "ёёё" in windows-1251: B8 looks like a UTF-8 continuation byte, with
    // no lead byte before it.
    QTest::newRow("windows-1251 cut anywhere")
        << QByteArray("\xB8\xB8\xB8\xB8") << 2 << QByteArray("\xB8\xB8");
    const QByteArray utf16le("\xFF\xFE\x10\x04\x3D\xD8\x00\xDE", 8);  // BOM, А, a surrogate pair
    QTest::newRow("utf-16le inside a unit") << utf16le << 5 << utf16le.left(4);
    QTest::newRow("utf-16le inside a pair") << utf16le << 7 << utf16le.left(4);
    QTest::newRow("utf-16le before a pair") << utf16le << 4 << utf16le.left(4);
    QTest::newRow("utf-16le the mark alone") << utf16le << 3 << utf16le.left(2);
    const QByteArray utf16be("\xFE\xFF\x04\x10\xD8\x3D\xDE\x00", 8);
    QTest::newRow("utf-16be inside a pair") << utf16be << 6 << utf16be.left(4);
  }
  void wholeCharacterPrefixEndsWithAWholeCharacter() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, limit);
    QFETCH(QByteArray, prefix);
    QCOMPARE(text::wholeCharacterPrefix(bytes, limit).toByteArray(), prefix);
  }

  void runsWithoutSpaces_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("found");
    QTest::newRow("words") << QByteArray("one two\tthree\nfour") << false;
    QTest::newRow("a run of the longest") << QByteArray(5, 'x') + ' ' + QByteArray(5, 'y') << false;
    QTest::newRow("a run one longer") << QByteArray("a ") + QByteArray(6, 'x') << true;
    QTest::newRow("zeros") << QByteArray(6, '\0') << true;
  }
  void runsWithoutSpaces() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, found);
    QCOMPARE(text::hasRunWithoutSpaces(bytes, 5), found);
  }

  void hugeTextShowsItsStartWithANote() {
    // 500 MB that take no disk: a sparse file reads as zero bytes.
    const QString path = folder_->Path("huge.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(500 * kMegabyte));
    file.close();
    const long memory_before = PeakMemoryKilobytes();
    OpenThroughDialog(path, kAllFilesFilter);

    QVERIFY2(ShownKinds().filter("error").isEmpty(), qPrintable(ShownKinds().join(",")));
    QVERIFY(FileIsCurrent());
    QVERIFY(Preview()->isVisible());
    QCOMPARE(PreviewLastLine(), QString("… показано начало файла: 1 МБ из 500 МБ."));
    const QString shown = Preview()->toPlainText();
    QCOMPARE(shown.size(), text::kPreviewByteLimit + 1 + PreviewLastLine().size());
    QCOMPARE(Preview()->wordWrapMode(), QTextOption::WrapAnywhere);
    QVERIFY(PeakMemoryKilobytes() - memory_before < kMostGrowthKilobytes);
  }

  void textOverTheLimitIsCutBetweenLetters() {
    const QByteArray text = RussianTextSplitAt(text::kPreviewByteLimit);
    OpenThroughDialog(folder_->Write("russian.txt", text), kAllFilesFilter);
    QVERIFY(FileIsCurrent());
    // Some hundred bytes over a megabyte round to one megabyte.
    QCOMPARE(PreviewLastLine(), QString("… показано начало файла: 1 МБ из 1 МБ."));
    QString shown = Preview()->toPlainText();
    shown.chop(PreviewLastLine().size() + 1);
    // The letter that the limit splits is left out whole; nothing before it.
    QCOMPARE(shown, QString::fromUtf8(text.left(text::kPreviewByteLimit - 1)));
    QCOMPARE(Preview()->wordWrapMode(), QTextOption::WordWrap);
  }

  void textOfTheLimitIsShownWhole() {
    QByteArray text = RussianTextSplitAt(text::kPreviewByteLimit);
    text.truncate(text::kPreviewByteLimit - 1);
    text += '.';
    OpenThroughDialog(folder_->Write("russian.txt", text), kAllFilesFilter);
    QVERIFY(FileIsCurrent());
    QCOMPARE(Preview()->toPlainText(), QString::fromUtf8(text));
  }
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::BadInputTest)
#include "bad_input_test.moc"
