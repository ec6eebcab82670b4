// The picture control: loading with orientation and errors, auto-size,
// smooth stretching and the mouse drag.
#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>

#include "ui/picture/image_view.h"

namespace vorsel::ui {
namespace {

const QSize kPictureSize(40, 20);

// Red on the left half, blue on the right: where the halves land shows how
// the picture was turned or scaled, and a mix at the seam shows filtering.
QImage RedBluePicture() {
  QImage image(kPictureSize, QImage::Format_RGB32);
  image.fill(Qt::red);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = image.width() / 2; x < image.width(); ++x) image.setPixel(x, y, qRgb(0, 0, 255));
  }
  return image;
}

bool IsRed(QColor color) { return color.red() > 200 && color.blue() < 60; }
bool IsBlue(QColor color) { return color.blue() > 200 && color.red() < 60; }
bool IsMix(QColor color) { return color.red() > 40 && color.blue() > 40; }

QByteArray JpegBytes(const QImage& image) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(95);
  writer.write(image);
  return buffer.data();
}

// An APP1 segment holding a big-endian TIFF block with one IFD entry,
// Orientation (tag 0x0112, SHORT) = 6: turn 90 degrees clockwise to show.
QByteArray ExifOrientation6Segment() {
  QByteArray tiff;
  QDataStream out(&tiff, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::BigEndian);
  out.writeRawData("MM", 2);
  out << quint16{42} << quint32{8};  // TIFF header, IFD at offset 8
  out << quint16{1};                 // one entry
  out << quint16{0x0112} << quint16{3} << quint32{1} << quint16{6} << quint16{0};
  out << quint32{0};  // no next IFD
  const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
  QByteArray segment("\xFF\xE1", 2);
  const auto length = static_cast<int>(payload.size()) + 2;  // the length counts its own two bytes
  segment.append(char(length >> 8)).append(char(length & 0xFF));
  return segment + payload;
}

// A BMP header claiming 100000 × 100000 pixels of 24 bits, without the
// pixels: some 30 gigabytes if the reader believed it.
QByteArray HugeBmpHeader() {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("BM", 2);
  out << quint32{54} << quint32{0} << quint32{54};         // file size, reserved, pixel offset
  out << quint32{40} << qint32{100000} << qint32{100000};  // info size, width, height
  out << quint16{1} << quint16{24} << quint32{0} << quint32{0};  // planes, bits, no compression
  out << qint32{2835} << qint32{2835} << quint32{0} << quint32{0};
  return bytes;
}

// A small JPEG whose frame header (SOF0) claims 30000 × 30000 pixels: 3.6
// gigabytes if the reader allocated them before finding the data missing.
QByteArray HugeJpegHeader() {
  QByteArray jpeg = JpegBytes(RedBluePicture());
  const qsizetype frame = jpeg.indexOf("\xFF\xC0");
  const char claimed[] = {char(30000 >> 8), char(30000 & 0xFF)};
  // Marker (2), length (2), precision (1), then height and width.
  jpeg.replace(frame + 5, 2, claimed, 2).replace(frame + 7, 2, claimed, 2);
  return jpeg;
}

// An 8 × 4 BMP of 8 bits per pixel, run-length coded, with palette entry 0
// green, 1 red and all others blue. Its codes paint two red pixels at the
// left of the bottom row, skip 3 right and 2 up, paint two more and end:
// every other pixel is left undefined.
QByteArray RunLengthBmpWithSkips() {
  const QByteArray codes(
      "\x02\x01"          // two pixels of entry 1
      "\x00\x02\x03\x02"  // skip 3 right, 2 up
      "\x02\x01"          // two pixels of entry 1
      "\x00\x01",         // end of the picture
      10);
  constexpr int kPalette = 256 * 4;
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.writeRawData("BM", 2);
  out << quint32(54 + kPalette + codes.size()) << quint32{0} << quint32{54 + kPalette};
  out << quint32{40} << qint32{8} << qint32{4} << quint16{1} << quint16{8};
  out << quint32{1} << quint32(codes.size());  // BI_RLE8
  out << qint32{0} << qint32{0} << quint32{256} << quint32{0};
  for (int entry = 0; entry < 256; ++entry) {
    out << quint32{entry == 0 ? 0x00FF00u : entry == 1 ? 0xFF0000u : 0x0000FFu};
  }
  out.writeRawData(codes.constData(), static_cast<int>(codes.size()));
  return bytes;
}

// Noise that the JPEG coder cannot squeeze: its scan data fill most of the file.
QImage NoisePicture() {
  QImage image(200, 200, QImage::Format_RGB32);
  quint32 state = 12345;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      state = state * 1103515245u + 12345u;
      image.setPixel(x, y, state >> 8);
    }
  }
  return image;
}

bool HasLatinLetter(const QString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
}

}  // namespace

class ImageViewTest : public QObject {
  Q_OBJECT

 private:
  QString WriteFile(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
      qFatal("cannot write %s", qPrintable(path));
    }
    return path;
  }
  QString SavePicture(const QString& name, const QImage& image) {
    const QString path = dir_.filePath(name);
    if (!image.save(path)) qFatal("cannot save %s", qPrintable(path));
    return path;
  }
  // A shown view holding the red-blue picture, inside a window to drag in.
  void ShowLoadedView(QWidget& window, ImageView*& view) {
    window.resize(400, 300);
    view = new ImageView(&window);
    QString error;
    QVERIFY2(view->loadFile(SavePicture("red-blue.bmp", RedBluePicture()), &error),
             qPrintable(error));
    view->move(50, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }

  QTemporaryDir dir_;

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void LoadsPictureAtItsOwnSize_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("bmp") << "red-blue.bmp";
    QTest::newRow("jpeg") << "red-blue.jpg";
  }
  void LoadsPictureAtItsOwnSize() {
    QFETCH(QString, name);
    ImageView view;
    QString error;
    QVERIFY2(view.loadFile(SavePicture(name, RedBluePicture()), &error), qPrintable(error));
    QVERIFY(view.hasPicture());
    QCOMPARE(view.pictureSize(), kPictureSize);
    QCOMPARE(view.size(), kPictureSize);
    const QImage shown = view.grab().toImage();
    QVERIFY(IsRed(shown.pixelColor(5, 10)));
    QVERIFY(IsBlue(shown.pixelColor(35, 10)));
  }

  void ShowsExifOrientedJpegUpright() {
    QByteArray jpeg = JpegBytes(RedBluePicture());
    jpeg.insert(2, ExifOrientation6Segment());  // right after the start-of-image marker
    ImageView view;
    QString error;
    QVERIFY2(view.loadFile(WriteFile("orient6.jpg", jpeg), &error), qPrintable(error));
    QCOMPARE(view.pictureSize(), kPictureSize.transposed());
    // Turned clockwise, the left (red) half comes to the top.
    const QImage shown = view.grab().toImage();
    QVERIFY(IsRed(shown.pixelColor(10, 5)));
    QVERIFY(IsBlue(shown.pixelColor(10, 35)));
  }

  void AutoSizeHoldsThePictureSize() {
    ImageView view;
    QString error;
    QVERIFY(view.loadFile(SavePicture("red-blue.bmp", RedBluePicture()), &error));
    view.resize(10, 10);
    QCOMPARE(view.size(), kPictureSize);
    view.setAutoSize(false);
    view.resize(10, 10);
    QCOMPARE(view.size(), QSize(10, 10));
    view.setAutoSize(true);
    QCOMPARE(view.size(), kPictureSize);
  }

  void RefusesBrokenFilesAndKeepsThePicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray jpeg = JpegBytes(RedBluePicture());
    QTest::newRow("empty bmp") << "empty.bmp" << QByteArray() << u"файл пуст"_qs;
    QTest::newRow("empty jpeg") << "empty.jpg" << QByteArray() << u"файл пуст"_qs;
    QTest::newRow("jpeg cut in its header")
        << "truncated.jpg" << jpeg.left(100) << u"данные картинки повреждены"_qs;
    // The BMP reader finds the header's size larger than the file can hold.
    QTest::newRow("bmp header of 100000 x 100000")
        << "huge.bmp" << HugeBmpHeader() << u"данные картинки повреждены"_qs;
    QTest::newRow("jpeg header of 30000 x 30000")
        << "huge.jpg" << HugeJpegHeader() << u"картинка слишком велика"_qs;
    QTest::newRow("text named jpg")
        << "text.jpg" << QByteArray("not a picture\n") << u"неизвестный формат картинки"_qs;
  }
  void RefusesBrokenFilesAndKeepsThePicture() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    ImageView view;
    QString error;
    QVERIFY(view.loadFile(SavePicture("red-blue.bmp", RedBluePicture()), &error));

    const QString path = WriteFile(name, bytes);
    QVERIFY(!view.loadFile(path, &error));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY2(error.size() > path.size() + 2, "the reader's reason is missing");
    const QString told = error.mid(QDir::toNativeSeparators(path).size());
    QVERIFY2(told.contains(reason), qPrintable(error));
    QVERIFY2(!HasLatinLetter(told), qPrintable(error));
    QCOMPARE(view.pictureSize(), kPictureSize);
    QCOMPARE(view.size(), kPictureSize);
  }

  void PixelsTheFileLeavesUndefinedShowItsFirstColour() {
    const QString path = WriteFile("skips.bmp", RunLengthBmpWithSkips());
    // Uninitialised memory differs from read to read; a cleared picture does not.
    for (int read = 0; read < 3; ++read) {
      ImageView view;
      QString error;
      QVERIFY2(view.loadFile(path, &error), qPrintable(error));
      const QImage shown = view.grab().toImage();
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
          const bool painted = (y == 3 && x < 2) || (y == 1 && (x == 5 || x == 6));
          QCOMPARE(shown.pixelColor(x, y), painted ? QColor(Qt::red) : QColor(Qt::green));
        }
      }
    }
  }

  void JpegCutShortIsShownAndSaidToBeIncomplete() {
    const QByteArray jpeg = JpegBytes(NoisePicture());
    ImageView view;
    QString error;
    QVERIFY2(view.loadFile(WriteFile("whole.jpg", jpeg), &error), qPrintable(error));
    QVERIFY(!view.isIncomplete());
    QVERIFY2(view.loadFile(WriteFile("cut.jpg", jpeg.left(jpeg.size() * 6 / 10)), &error),
             qPrintable(error));
    QVERIFY(view.isIncomplete());
    QCOMPARE(view.pictureSize(), QSize(200, 200));
    QVERIFY2(view.loadFile(WriteFile("whole.jpg", jpeg), &error), qPrintable(error));
    QVERIFY(!view.isIncomplete());
  }

  void StretchScalesSmoothly_data() {
    QTest::addColumn<QSize>("target");
    QTest::newRow("shrunk") << QSize(15, 7);
    QTest::newRow("enlarged") << QSize(160, 80);
    QTest::newRow("distorted") << QSize(100, 7);
  }
  void StretchScalesSmoothly() {
    QFETCH(QSize, target);
    ImageView view;
    QString error;
    QVERIFY(view.loadFile(SavePicture("red-blue.bmp", RedBluePicture()), &error));
    view.setAutoSize(false);
    view.setStretch(true);
    view.resize(target);

    const QImage shown = view.grab().toImage();
    QCOMPARE(shown.size(), target);
    const int middle = target.height() / 2;
    QVERIFY(IsRed(shown.pixelColor(0, middle)));
    QVERIFY(IsBlue(shown.pixelColor(target.width() - 1, middle)));
    bool seam_is_filtered = false;
    for (int x = 0; x < target.width(); ++x) {
      seam_is_filtered = seam_is_filtered || IsMix(shown.pixelColor(x, middle));
    }
    QVERIFY2(seam_is_filtered, "no mixed pixel at the seam: the scaling is not smooth");
  }

  void StretchFollowsEachNewSize() {
    ImageView view;
    QString error;
    QVERIFY(view.loadFile(SavePicture("red-blue.bmp", RedBluePicture()), &error));
    view.setAutoSize(false);
    view.setStretch(true);
    view.resize(20, 10);
    QVERIFY(IsBlue(view.grab().toImage().pixelColor(15, 5)));
    view.resize(10, 5);
    const QImage shown = view.grab().toImage();
    QCOMPARE(shown.size(), QSize(10, 5));
    QVERIFY(IsRed(shown.pixelColor(1, 2)));
    QVERIFY(IsBlue(shown.pixelColor(8, 2)));
  }

  void DragKeepsTheGrabbedPointUnderThePointer() {
    QWidget window;
    ImageView* view = nullptr;
    ShowLoadedView(window, view);
    QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);
    QSignalSpy dragged(view, &ImageView::dragged);

    const QPoint grabbed(10, 5);
    QTest::mousePress(view, Qt::LeftButton, {}, grabbed);
    QCOMPARE(view->cursor().shape(), Qt::ClosedHandCursor);
    // Right and down, then left and up past the start: the picture follows
    // every step in every direction.
    // The pressed picture holds the mouse, so the moves go to it, each at the
    // pointer's point in the picture's own coordinates as it stands.
    for (const QPoint pointer : {QPoint(200, 150), QPoint(203, 151), QPoint(20, 10)}) {
      QTest::mouseMove(view, view->mapFromParent(pointer));
      QCOMPARE(view->pos(), pointer - grabbed);
      QCOMPARE(dragged.last().at(0).toPoint(), pointer - grabbed);
    }
    QTest::mouseRelease(view, Qt::LeftButton, {}, grabbed);
    QCOMPARE(view->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseMove(view, view->mapFromParent(QPoint(300, 200)));
    QCOMPARE(view->pos(), QPoint(10, 5));
    QCOMPARE(dragged.count(), 3);
  }

  void RightButtonDoesNotDrag() {
    QWidget window;
    ImageView* view = nullptr;
    ShowLoadedView(window, view);
    QSignalSpy dragged(view, &ImageView::dragged);
    QTest::mousePress(view, Qt::RightButton, {}, QPoint(10, 5));
    QTest::mouseMove(view, view->mapFromParent(QPoint(200, 150)));
    QTest::mouseRelease(view, Qt::RightButton, {}, view->mapFromParent(QPoint(200, 150)));
    QCOMPARE(view->pos(), QPoint(50, 40));
    QCOMPARE(dragged.count(), 0);
  }
};

}  // namespace vorsel::ui

QTEST_MAIN(vorsel::ui::ImageViewTest)
#include "image_view_test.moc"
