// The BMP reader, layout by layout: each case writes a small file of its
// own and names the pixels it must show, read both from memory (an archive's
// contents) and from a file.
#include <QBuffer>
#include <QByteArray>
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QPointF>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <optional>

#include "ui/picture/picture_reader.h"

namespace vorsel::ui {
namespace {

// Builds small BMP files in memory, field by field, and compares what the picture reader makes of
// them with pictures written out by hand. The data functions fill tables of file bytes and
// expected results; the matching test functions read each row twice, from memory and from a file
// on disk, and hold both results to the same expectations. Four tables cover layouts that must
// show exactly or within a tolerance, damaged pixels that still show in part, embedded colour
// profiles, and files to be refused with a reason.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;

// Low byte first, as BMP stores its numbers: 0xFF9C becomes 9C FF. Bits above the sixteenth are
// dropped, so callers may pass a negative size converted to quint32.
void put16(QByteArray& bytes, quint32 value) {
  bytes.append(char(value & 0xFF)).append(char(value >> 8 & 0xFF));
}
void put32(QByteArray& bytes, quint32 value) {
  // The low half goes first: 2835, or 0x0B13, becomes 13 0B 00 00.
  put16(bytes, value & 0xFFFF);
  put16(bytes, value >> 16);
}

QByteArray words(std::initializer_list<quint32> values) {
  QByteArray bytes;
  for (const quint32 value : values) put16(bytes, value);
  return bytes;
}
QByteArray dwords(std::initializer_list<quint32> values) {
  QByteArray bytes;
  for (const quint32 value : values) put32(bytes, value);
  return bytes;
}
// Takes ints because a list of char would reject constants such as 0xFF as narrowing.
QByteArray raw(std::initializer_list<int> values) {
  QByteArray bytes;
  for (const int value : values) bytes.append(char(value));
  return bytes;
}

// The headers of a BMP file as a writer sets them; bytes() lays them out.
struct BmpFile {
  // Also decides where the masks go, how wide the palette entries are and which fields exist, so a
  // case can change the whole layout with this one value.
  quint32 header_size = 40;  // 12: OS/2 1.x; 16 to 64: OS/2 2.x; 40, 52, 56, 108, 124: Windows
  // 64 bits wide in memory so that a case can name any size; the header receives the low 32 bits,
  // or the low 16 in the 12-byte form.
  qint32 width = 2;
  qint32 height = 2;  // negative: top-down
  quint16 bits = 24;
  // The number's meaning depends on the header and the depth: 3 stands for bit fields after a
  // Windows header but for Huffman coding after an OS/2 2.x one.
  quint32 compression = 0;
  // 0 leaves the number of palette entries unsaid, so the reader must work it out.
  quint32 colours_used = 0;
  // Inside a header of 52 bytes or more, after a shorter one.
  QList<quint32> masks = {};
  QList<QRgb> palette = {};
  QByteArray pixels = {};
  // Where the pixels start; by default right after the palette.
  std::optional<quint32> pixel_offset = {};

  QByteArray bytes() const {
    QByteArray info;
    put32(info, header_size);
    // The 12-byte header has 16-bit sizes and ends after the depth: 4 + 2 + 2 + 2 + 2 bytes. It
    // has no compression or colour count.
    if (header_size == 12) {
      put16(info, quint32(width));
      put16(info, quint32(height));
      put16(info, 1);
      put16(info, bits);
    } else {
      // These fields add up to 40 bytes. Shorter and longer headers start out the same and are cut
      // or padded below.
      put32(info, quint32(width));
      put32(info, quint32(height));
      put16(info, 1);
      put16(info, bits);
      put32(info, compression);
      put32(info, quint32(pixels.size()));
      put32(info, 2835);
      put32(info, 2835);
      put32(info, colours_used);
      put32(info, 0);
    }
    QByteArray after;
    // From 52 bytes on, the masks are part of the header and land at its byte 40; with a shorter
    // header they follow it, ahead of the palette.
    for (const quint32 mask : masks) put32(header_size >= 52 ? info : after, mask);
    // Brings the header to exactly the stated size. A 16-byte one keeps size, width, height,
    // planes and depth and loses the rest; a 64-byte one gets 24 zero bytes.
    info = info.leftJustified(header_size, '\0', true);
    for (const QRgb colour : palette) {
      // Palette entries are stored blue, green, red, with a fourth zero byte except after the
      // 12-byte header.
      after.append(char(qBlue(colour))).append(char(qGreen(colour))).append(char(qRed(colour)));
      if (header_size != 12) after.append('\0');
    }
    // The file header takes 14 bytes. With a 40-byte header and two colours the pixels start at 14
    // + 40 + 8 = 62.
    const quint32 offset = pixel_offset.value_or(14 + info.size() + after.size());
    QByteArray file("BM");
    put32(file, offset + quint32(pixels.size()));
    put32(file, 0);
    put32(file, offset);
    file += info + after;
    // Pads up to a pixel offset further on, but does not cut: an offset that is too small is just
    // written in the header, while the pixels still follow the palette.
    return file.leftJustified(offset, '\0') + pixels;
  }
};

// Rows are listed as they appear on screen, whereas most of the files store the bottom one first.
// Needs at least one row, and rows as long as the first.
QImage picture(std::initializer_list<std::initializer_list<QRgb>> rows_from_the_top) {
  const int height = int(rows_from_the_top.size());
  const int width = int(rows_from_the_top.begin()->size());
  QImage image(width, height, QImage::Format_ARGB32);
  int y = 0;
  for (const auto& row : rows_from_the_top) {
    int x = 0;
    for (const QRgb colour : row) image.setPixel(x++, y, colour);
    ++y;
  }
  return image;
}

QImage solid(QSize size, QRgb colour) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // The highest quality keeps the JPEG case near its source colour; PNG loses nothing at any
  // setting.
  writer.setQuality(100);
  // Aborts the whole test program, since a case built on an empty image would check nothing.
  if (!writer.write(image)) qFatal("cannot write %s", format);
  return bytes;
}

// Each channel is compared by itself, alpha included, so a picture that wrongly turns transparent
// differs even when its colours match.
bool close(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}

// The first pixel where `shown` differs from `expected`, or an empty text.
QString firstDifference(const QImage& shown, const QImage& expected, int tolerance) {
  // Checked first because the loops below read both pictures by the expected size.
  if (shown.size() != expected.size()) {
    return QStringLiteral("size %1 x %2").arg(shown.width()).arg(shown.height());
  }
  // One common format for whatever the reader returns; a format without alpha becomes opaque here,
  // so it can match 0xFF in the alpha byte.
  const QImage argb = shown.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      if (!close(argb.pixel(x, y), expected.pixel(x, y), tolerance)) {
        return QStringLiteral("at %1,%2: %3 instead of %4")
            .arg(x)
            .arg(y)
            .arg(argb.pixel(x, y), 8, 16)
            .arg(expected.pixel(x, y), 8, 16);
      }
    }
  }
  return {};
}

}  // namespace

// Each test slot runs once for every row of the slot with the same name and the ending _data. The
// columns are fetched by name, so the names and types must agree in both.
class BmpReaderTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;

  QString write(const QByteArray& bytes) {
    // One name for all the cases: each write truncates the file, so a shorter picture keeps no
    // tail of the one before.
    const QString path = dir_.filePath(QStringLiteral("picture.bmp"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
      qFatal("cannot write %s", qPrintable(path));
    }
    return path;
  }

 private slots:
  // Runs before the other slots, so a temporary folder that could not be made is reported here and
  // not as a series of failed writes.
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void showsEachLayout_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");
    // How far each channel may be off: 0 everywhere except for the JPEG, which is lossy.
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<bool>("incomplete");

    // Two rows of blue, green (the bottom one, first in the file) and red,
    // white, each padded from 6 to 8 bytes.
    const QByteArray rows24 =
        raw({0xFF, 0, 0, 0, 0xFF, 0, 0, 0}) + raw({0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0});
    const QImage bottom_up24 = picture({{kRed, kWhite}, {kBlue, kGreen}});
    QTest::newRow("24-bit, bottom-up")
        << BmpFile{.pixels = rows24}.bytes() << bottom_up24 << 0 << false;
    // The same bytes with a negative height: the row first in the file is now the top one.
    QTest::newRow("24-bit, top-down") << BmpFile{.height = -2, .pixels = rows24}.bytes()
                                      << picture({{kBlue, kGreen}, {kRed, kWhite}}) << 0 << false;
    // 14 of the 16 bytes: the two missing ones are padding, so every pixel is there and the
    // picture counts as complete.
    QTest::newRow("24-bit without the last row's padding")
        << BmpFile{.pixels = rows24.left(14)}.bytes() << bottom_up24 << 0 << false;
    // 11 bytes are the bottom row with its padding and one pixel of the top row. The missing pixel
    // shows black and the picture is marked incomplete.
    QTest::newRow("24-bit cut short in its top row")
        << BmpFile{.pixels = rows24.left(11)}.bytes() << picture({{kRed, kBlack}, {kBlue, kGreen}})
        << 0 << true;

    // The highest bit is the leftmost pixel: 0xAA is 10101010, and the top two bits of 0x80 give
    // pixels nine and ten. Two zero bytes fill the row up to four.
    QTest::newRow("1-bit, 10 wide")
        << BmpFile{.width = 10,
                   .height = 1,
                   .bits = 1,
                   .palette = {kBlack, kWhite},
                   .pixels = raw({0xAA, 0x80, 0, 0})}
               .bytes()
        << picture(
               {{kWhite, kBlack, kWhite, kBlack, kWhite, kBlack, kWhite, kBlack, kWhite, kBlack}})
        << 0 << false;
    // 0x1B is 00 01 10 11, entries 0 to 3 in order; the fifth pixel is the top pair of 0x80, entry
    // 2.
    QTest::newRow("2-bit") << BmpFile{.width = 5,
                                      .height = 1,
                                      .bits = 2,
                                      .palette = {kRed, kGreen, kBlue, kWhite},
                                      .pixels = raw({0x1B, 0x80, 0, 0})}
                                  .bytes()
                           << picture({{kRed, kGreen, kBlue, kWhite, kBlue}}) << 0 << false;
    // The high half of each byte comes first, so 0x01 0x20 reads as 0, 1, 2 and a spare 0.
    QTest::newRow("4-bit, 3 colours of 16") << BmpFile{.width = 3,
                                                       .height = 1,
                                                       .bits = 4,
                                                       .colours_used = 3,
                                                       .palette = {kRed, kGreen, kBlue},
                                                       .pixels = raw({0x01, 0x20, 0, 0})}
                                                   .bytes()
                                            << picture({{kRed, kGreen, kBlue}}) << 0 << false;
    // The header cannot state a colour count, and 256 entries would not fit. The pixels start at
    // 14 + 12 + 9 = 35, which leaves room for three entries of three bytes.
    QTest::newRow("8-bit, OS/2 1.x header, palette cut short by the pixel offset")
        << BmpFile{.header_size = 12,
                   .width = 3,
                   .height = 1,
                   .bits = 8,
                   .palette = {kRed, kGreen, kBlue},
                   .pixels = raw({2, 1, 0, 0})}
               .bytes()
        << picture({{kBlue, kGreen, kRed}}) << 0 << false;
    // The header ends before the compression and colour count, so the reader has to do without
    // them. The pixels start at 38, eight bytes after the header: two entries of four bytes.
    QTest::newRow("8-bit, OS/2 2.x header of 16 bytes, short palette")
        << BmpFile{.header_size = 16,
                   .height = 1,
                   .bits = 8,
                   .palette = {kRed, kGreen},
                   .pixels = raw({1, 0, 0, 0})}
               .bytes()
        << picture({{kGreen, kRed}}) << 0 << false;
    QTest::newRow("4-bit, OS/2 2.x header of 64 bytes") << BmpFile{.header_size = 64,
                                                                   .height = 1,
                                                                   .bits = 4,
                                                                   .colours_used = 2,
                                                                   .palette = {kRed, kGreen},
                                                                   .pixels = raw({0x10, 0, 0, 0})}
                                                               .bytes()
                                                        << picture({{kGreen, kRed}}) << 0 << false;
    // One bit can name two colours, yet three are stored. The pixels must be looked for at the
    // stated offset, 66, not after two entries. 0x40 is 01, red then green.
    QTest::newRow("1-bit, palette longer than the depth allows")
        << BmpFile{.height = 1,
                   .bits = 1,
                   .colours_used = 3,
                   .palette = {kRed, kGreen, kBlue},
                   .pixels = raw({0x40, 0, 0, 0})}
               .bytes()
        << picture({{kRed, kGreen}}) << 0 << false;

    // Five bits each for red, green and blue, with the top bit unused: 0x7C00 is full red, 0x03E0
    // full green. Two pixels fill four bytes, so the rows need no padding.
    QTest::newRow("16-bit, 5-5-5 by default")
        << BmpFile{.bits = 16, .pixels = words({0x001F, 0x7FFF, 0x7C00, 0x03E0})}.bytes()
        << picture({{kRed, kGreen}, {kBlue, kWhite}}) << 0 << false;
    // 0x0400 holds 32 in the six green bits: 32 * 255 / 63 is 129.5, which must round to 130.
    QTest::newRow("16-bit, 5-6-5 bit fields") << BmpFile{.height = 1,
                                                         .bits = 16,
                                                         .compression = 3,
                                                         .masks = {0xF800, 0x07E0, 0x001F},
                                                         .pixels = words({0x07E0, 0x0400})}
                                                     .bytes()
                                              << picture({{kGreen, qRgb(0, 130, 0)}}) << 0 << false;
    // The fourth mask is alpha. 0x80F0 has alpha 8 of 15, which scales to 8 * 17 = 136, and full
    // green.
    QTest::newRow("16-bit, 4-4-4-4 with alpha, 56-byte header")
        << BmpFile{.header_size = 56,
                   .height = 1,
                   .bits = 16,
                   .compression = 3,
                   .masks = {0x0F00, 0x00F0, 0x000F, 0xF000},
                   .pixels = words({0xFF00, 0x80F0})}
               .bytes()
        << picture({{kRed, qRgba(0, 255, 0, 136)}}) << 0 << false;
    // Uneven fields, one of them empty. 0x0900 has 4 of 7 in red, 145.7 and so 146, and its single
    // green bit set, which means 255. A channel with mask 0 stays 0.
    QTest::newRow("16-bit, 3-1-0 bits, no blue")
        << BmpFile{.height = 1,
                   .bits = 16,
                   .compression = 3,
                   .masks = {0x0E00, 0x0100, 0},
                   .pixels = words({0x0E00, 0x0900})}
               .bytes()
        << picture({{kRed, qRgb(146, 255, 0)}}) << 0 << false;
    // Fields wider than a byte must scale down and narrow ones up: in 0x400FFC00 green is 1023 of
    // 1023, and alpha is 1 of 3, which is 85.
    QTest::newRow("32-bit, 10-10-10-2, 124-byte header")
        << BmpFile{.header_size = 124,
                   .height = 1,
                   .bits = 32,
                   .compression = 3,
                   .masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000},
                   .pixels = dwords({0xFFF00000, 0x400FFC00})}
               .bytes()
        << picture({{kRed, qRgba(0, 255, 0, 85)}}) << 0 << false;
    // 0x80000000 is 1024 of 2047 in red: 127.6, shown as 128. The alpha mask is 0, so the pixels
    // must come out opaque.
    QTest::newRow("32-bit, 11-11-10, 108-byte header")
        << BmpFile{.header_size = 108,
                   .width = 4,
                   .height = 1,
                   .bits = 32,
                   .compression = 3,
                   .masks = {0xFFE00000, 0x001FFC00, 0x000003FF, 0},
                   .pixels = dwords({0xFFE00000, 0x001FFC00, 0x000003FF, 0x80000000})}
               .bytes()
        << picture({{kRed, kGreen, kBlue, qRgb(128, 0, 0)}}) << 0 << false;
    // Compression 6 announces four masks after the header instead of three, so the pixels start at
    // 14 + 40 + 16 = 70.
    QTest::newRow("32-bit, alpha bit fields after a 40-byte header")
        << BmpFile{.height = 1,
                   .bits = 32,
                   .compression = 6,
                   .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                   .pixels = dwords({0x80FF0000, 0xFF0000FF})}
               .bytes()
        << picture({{qRgba(255, 0, 0, 128), kBlue}}) << 0 << false;
    // The red and blue masks are swapped against the usual order, so a reader that ignored them
    // would show blue and red. The top byte belongs to no mask and must not count as alpha: it is
    // 0 in the second pixel.
    QTest::newRow("32-bit, bit fields in a 52-byte header")
        << BmpFile{.header_size = 52,
                   .height = 1,
                   .bits = 32,
                   .compression = 3,
                   .masks = {0xFF, 0xFF00, 0xFF0000},
                   .pixels = dwords({0xFF0000FF, 0x00FF0000})}
               .bytes()
        << picture({{kRed, kBlue}}) << 0 << false;
    // 0x7F in the top byte would give half-transparent green, and 0x00 in the first pixel would
    // hide the red altogether.
    QTest::newRow("32-bit without masks: the fourth byte is no alpha")
        << BmpFile{.height = 1, .bits = 32, .pixels = dwords({0x00FF0000, 0x7F00FF00})}.bytes()
        << picture({{kRed, kGreen}}) << 0 << false;
    // Blue 0, green 0.5 (188 in sRGB), red 1, alpha 1; then blue below 0,
    // green above 1, red 0, alpha 0.5.
    QTest::newRow("64-bit, linear s2.13")
        << BmpFile{.height = 1,
                   .bits = 64,
                   .pixels = words({0, 4096, 8192, 8192, 0xFF9C, 9000, 0, 4096})}
               .bytes()
        << picture({{qRgb(255, 188, 0), qRgba(0, 255, 0, 128)}}) << 0 << false;

    // Two red at the bottom left, the row's end; a move 1 right and 1 up
    // skips the middle row; two green. The skipped pixels are entry 0, blue.
    const QByteArray runs8 = raw({2, 1, 0, 0, 0, 2, 1, 1, 2, 2, 0, 1});
    QTest::newRow("RLE8 with a move and a row's end") << BmpFile{.width = 4,
                                                                 .height = 3,
                                                                 .bits = 8,
                                                                 .compression = 1,
                                                                 .colours_used = 3,
                                                                 .palette = {kBlue, kRed, kGreen},
                                                                 .pixels = runs8}
                                                             .bytes()
                                                      << picture({{kBlue, kGreen, kGreen, kBlue},
                                                                  {kBlue, kBlue, kBlue, kBlue},
                                                                  {kRed, kRed, kBlue, kBlue}})
                                                      << 0 << false;
    // Nine bytes end just after the length of the green run, without its index. Nothing of that
    // run is drawn, the pixels not reached keep entry 0, and the picture is incomplete.
    QTest::newRow("RLE8 cut short") << BmpFile{.width = 4,
                                               .height = 3,
                                               .bits = 8,
                                               .compression = 1,
                                               .colours_used = 3,
                                               .palette = {kBlue, kRed, kGreen},
                                               .pixels = runs8.left(9)}
                                           .bytes()
                                    << picture({{kBlue, kBlue, kBlue, kBlue},
                                                {kBlue, kBlue, kBlue, kBlue},
                                                {kRed, kRed, kBlue, kBlue}})
                                    << 0 << true;
    // The data stop without the 0, 1 that ends a picture, but each pixel has been set, so it is
    // not reported as cut short.
    QTest::newRow("RLE8 filling the last row without an end code")
        << BmpFile{.width = 4,
                   .height = 1,
                   .bits = 8,
                   .compression = 1,
                   .colours_used = 3,
                   .palette = {kBlue, kRed, kGreen},
                   .pixels = raw({4, 2})}
               .bytes()
        << picture({{kGreen, kGreen, kGreen, kGreen}}) << 0 << false;
    // Five literal indices in three bytes and a byte of padding, then a run
    // of two pixels of entry 3.
    QTest::newRow("RLE4 with an odd literal")
        << BmpFile{.width = 7,
                   .height = 1,
                   .bits = 4,
                   .compression = 2,
                   .colours_used = 4,
                   .palette = {kBlack, kRed, kGreen, kBlue},
                   .pixels = raw({0, 5, 0x12, 0x31, 0x20, 0, 2, 0x33, 0, 1})}
               .bytes()
        << picture({{kRed, kGreen, kBlue, kRed, kGreen, kBlue, kBlue}}) << 0 << false;
    // Two blue, then three literal pixels (9 bytes and one of padding).
    const QByteArray runs24 =
        raw({2, 0xFF, 0, 0, 0, 3, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0, 1});
    // Shared by the next two cases: the same codes must show the same picture under either header.
    const QImage shown24 = picture({{kBlue, kBlue, kRed, kGreen, kWhite}});
    QTest::newRow("RLE24, OS/2 2.x header")
        << BmpFile{.header_size = 64, .width = 5, .height = 1, .compression = 4, .pixels = runs24}
               .bytes()
        << shown24 << 0 << false;
    // After a 40-byte header, compression 4 also stands for an embedded JPEG. The depth tells them
    // apart: 24 here, 0 in the JPEG case below.
    QTest::newRow("RLE24, 40-byte header")
        << BmpFile{.width = 5, .height = 1, .compression = 4, .pixels = runs24}.bytes() << shown24
        << 0 << false;

    // One pixel is partly transparent, to show that the alpha of the embedded picture is kept.
    const QImage png_picture = picture({{kRed, kGreen}, {kBlue, qRgba(255, 255, 255, 64)}});
    QTest::newRow("embedded PNG")
        << BmpFile{.bits = 0, .compression = 5, .pixels = encoded(png_picture, "png")}.bytes()
        << png_picture << 0 << false;
    // A single colour has no edges for JPEG to blur, so a small tolerance is enough.
    const QImage jpeg_picture = solid(QSize(16, 8), qRgb(200, 60, 30));
    QTest::newRow("embedded JPEG") << BmpFile{.width = 16,
                                              .height = 8,
                                              .bits = 0,
                                              .compression = 4,
                                              .pixels = encoded(jpeg_picture, "jpeg")}
                                          .bytes()
                                   << jpeg_picture << 6 << false;
  }
  void showsEachLayout() {
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    QFETCH(int, tolerance);
    QFETCH(bool, incomplete);
    // Once from the bytes in memory and once from the path of a file with the same bytes; both
    // must pass the same checks.
    for (const PictureRead& read : {readPicture(bytes), readPicture(write(bytes))}) {
      QVERIFY2(!read.picture.isNull(), qPrintable(read.reason));
      const QString difference = firstDifference(read.picture, expected, tolerance);
      QVERIFY2(difference.isEmpty(), qPrintable(difference));
      // Missing data and faulty data are told apart: a file cut short sets this flag and must
      // leave `damage` empty.
      QCOMPARE(read.incomplete, incomplete);
      QVERIFY2(read.damage.isEmpty(), qPrintable(read.damage));
      QVERIFY(!read.profile_ignored);
    }
  }

  // Pixel data that run past their rows, past the last row, or name colours
  // past the palette: what decodes is shown, and the reason is given.
  void damagedPixelsShowWhatDecodesAndSayWhy_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<QString>("damage");
    const QString past_row = QStringLiteral("коды RLE выходят за край строки");
    const QString past_rows = QStringLiteral("коды RLE выходят за последнюю строку");
    const QString past_palette = QStringLiteral("номер цвета за пределами палитры");
    // A 2 x 2 picture with entry 0 blue, 1 red and 2 green, so blue in the result marks the pixels
    // no code has set.
    const auto rle8 = [](const QByteArray& codes) {
      return BmpFile{.bits = 8,
                     .compression = 1,
                     .colours_used = 3,
                     .palette = {kBlue, kRed, kGreen},
                     .pixels = codes}
          .bytes();
    };
    const auto rle4 = [](const QByteArray& codes) {
      return BmpFile{.bits = 4,
                     .compression = 2,
                     .colours_used = 3,
                     .palette = {kBlue, kRed, kGreen},
                     .pixels = codes}
          .bytes();
    };
    // Each 2 x 2: the bottom row first in the file.
    QTest::newRow("RLE8 run past its row") << rle8(raw({3, 1, 0, 0, 2, 2, 0, 1}))
                                           << picture({{kGreen, kGreen}, {kRed, kRed}}) << past_row;
    // Red and green fit and the third index is dropped, not carried into the next row. An odd
    // count of literal bytes is followed by one of padding, which must still be skipped for the
    // later codes to line up.
    QTest::newRow("RLE8 literal past its row")
        << rle8(raw({0, 3, 1, 2, 1, 0, 0, 0, 2, 2, 0, 1}))
        << picture({{kGreen, kGreen}, {kRed, kGreen}}) << past_row;
    // The move goes five to the right in a row of two, so the single red pixel after it falls
    // outside and the bottom row stays blue. The row's end brings the position back, and the green
    // run shows.
    QTest::newRow("RLE8 move past the right edge, then a run")
        << rle8(raw({0, 2, 5, 0, 1, 1, 0, 0, 2, 2, 0, 1}))
        << picture({{kGreen, kGreen}, {kBlue, kBlue}}) << past_row;
    // Two row ends use up both rows; the third run has nowhere to go and must not overwrite the
    // ones above.
    QTest::newRow("RLE8 runs past the last row")
        << rle8(raw({2, 1, 0, 0, 2, 2, 0, 0, 2, 1, 0, 1}))
        << picture({{kGreen, kGreen}, {kRed, kRed}}) << past_rows;
    // The move climbs four rows from the bottom one, out of the picture, so the green run is
    // dropped and the top row stays blue.
    QTest::newRow("RLE8 move past the last row, then a run")
        << rle8(raw({2, 1, 0, 2, 0, 4, 2, 2, 0, 1})) << picture({{kBlue, kBlue}, {kRed, kRed}})
        << past_rows;
    // Index 7 with three colours shows black, not entry 0, which is blue here. The decoding then
    // goes on as usual with the next row.
    QTest::newRow("RLE8 index past the palette")
        << rle8(raw({2, 7, 0, 0, 2, 1, 0, 1})) << picture({{kRed, kRed}, {kBlack, kBlack}})
        << past_palette;
    // An RLE4 run alternates the two halves of its byte: four pixels of 0x12 are 1, 2, 1, 2, of
    // which the first two fit.
    QTest::newRow("RLE4 run past its row")
        << rle4(raw({4, 0x12, 0, 0, 2, 0x22, 0, 1})) << picture({{kGreen, kGreen}, {kRed, kGreen}})
        << past_row;
    // Four literal indices take two bytes. That is an even number, so no padding follows and the
    // row's end comes next.
    QTest::newRow("RLE4 literal past its row")
        << rle4(raw({0, 4, 0x12, 0x12, 0, 0, 2, 0x22, 0, 1}))
        << picture({{kGreen, kGreen}, {kRed, kGreen}}) << past_row;
    QTest::newRow("RLE4 runs past the last row")
        << rle4(raw({2, 0x11, 0, 0, 2, 0x22, 0, 0, 2, 0x11, 0, 1}))
        << picture({{kGreen, kGreen}, {kRed, kRed}}) << past_rows;
    // The palette check holds without compression too: index 5 with two colours turns black, and
    // its neighbours stay right.
    QTest::newRow("8-bit, 2 colours, an index past them")
        << BmpFile{.width = 3,
                   .height = 1,
                   .bits = 8,
                   .colours_used = 2,
                   .palette = {kRed, kGreen},
                   .pixels = raw({1, 0, 5, 0})}
               .bytes()
        << picture({{kGreen, kRed, kBlack}}) << past_palette;
    QTest::newRow("4-bit rows, index past the palette")
        << BmpFile{.width = 2,
                   .height = 1,
                   .bits = 4,
                   .colours_used = 2,
                   .palette = {kRed, kGreen},
                   .pixels = raw({0x1F, 0, 0, 0})}
               .bytes()
        << picture({{kGreen, kBlack}}) << past_palette;
    // Both kinds of damage in one run: the reasons are joined by a semicolon, the row first.
    QTest::newRow("RLE8 run past its row and past the palette")
        << rle8(raw({3, 9, 0, 0, 2, 1, 0, 1})) << picture({{kRed, kRed}, {kBlack, kBlack}})
        << past_row + QStringLiteral("; ") + past_palette;
  }
  void damagedPixelsShowWhatDecodesAndSayWhy() {
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    QFETCH(QString, damage);
    for (const PictureRead& read : {readPicture(bytes), readPicture(write(bytes))}) {
      QVERIFY2(!read.picture.isNull(), qPrintable(read.reason));
      const QString difference = firstDifference(read.picture, expected, 0);
      QVERIFY2(difference.isEmpty(), qPrintable(difference));
      // The whole text is compared, so an additional or missing reason fails as well.
      QCOMPARE(read.damage, damage);
      // The data did not run out; they were wrong.
      QVERIFY(!read.incomplete);
    }
  }

  // A colour profile embedded in a 124-byte header is applied: stored red in
  // a space whose red and green primaries are swapped shows green. One that
  // cannot be read leaves the colours as stored, and says so.
  void embeddedColourProfile_data() {
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<QRgb>("shown");
    QTest::addColumn<bool>("ignored");
    const QColorSpace srgb(QColorSpace::SRgb);
    // The arguments are the white point, then the red, green and blue primaries. Red is given
    // (0.30, 0.60), the green of sRGB, and green the red one.
    const QColorSpace swapped(QPointF(0.3127, 0.3290), QPointF(0.30, 0.60), QPointF(0.64, 0.33),
                              QPointF(0.15, 0.06), QColorSpace::TransferFunction::SRgb);
    QTest::newRow("red and green swapped") << swapped.iccProfile() << kGreen << false;
    QTest::newRow("sRGB") << srgb.iccProfile() << kRed << false;
    // With 200 bytes that are no profile, the stored red must come through unchanged and the flag
    // must be set.
    QTest::newRow("not a profile") << QByteArray(200, 'x') << kRed << true;
  }
  void embeddedColourProfile() {
    QFETCH(QByteArray, profile);
    QFETCH(QRgb, shown);
    QFETCH(bool, ignored);
    // An empty profile would leave nothing to apply, and the sRGB row would pass without testing
    // anything.
    QVERIFY(!profile.isEmpty());
    QByteArray bytes =
        BmpFile{.header_size = 124, .width = 1, .height = 1, .pixels = raw({0, 0, 0xFF, 0})}
            .bytes();
    // The profile goes after the pixels, here at 14 + 124 + 4 = 142.
    const qint64 profile_at = bytes.size();
    bytes += profile;
    // Byte 56 of the header, right after the four masks, says which colour space applies; this
    // value announces a profile inside the file.
    bytes.replace(14 + 56, 4, dwords({0x4D424544}));  // "MBED"
    // Bytes 112 to 119 of the header hold the profile's position and size. The position counts
    // from the start of the header and not of the file, hence 142 - 14 = 128.
    bytes.replace(14 + 112, 8, dwords({quint32(profile_at - 14), quint32(profile.size())}));
    for (const PictureRead& read : {readPicture(bytes), readPicture(write(bytes))}) {
      QVERIFY2(!read.picture.isNull(), qPrintable(read.reason));
      // A few steps of tolerance per channel leave room for rounding in the colour conversion, far
      // less than the gap between red and green.
      const QString difference = firstDifference(read.picture, solid(QSize(1, 1), shown), 8);
      QVERIFY2(difference.isEmpty(), qPrintable(difference));
      QCOMPARE(read.profile_ignored, ignored);
    }
  }

  void refusesWithTheReason_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString damaged = QStringLiteral("данные картинки повреждены");
    const QString unsupported = QStringLiteral("формат не поддерживается");
    const QByteArray pixels(8, '\0');

    // The 64-byte header makes compression 3 mean Huffman coding; taken for bit fields, the file
    // would be called damaged instead of unsupported.
    QTest::newRow("1-D Huffman, OS/2 2.x header") << BmpFile{.header_size = 64,
                                                             .bits = 1,
                                                             .compression = 3,
                                                             .palette = {kBlack, kWhite},
                                                             .pixels = pixels}
                                                         .bytes()
                                                  << unsupported;
    QTest::newRow("CMYK") << BmpFile{.bits = 32, .compression = 11, .pixels = pixels}.bytes()
                          << unsupported;
    QTest::newRow("header of 200 bytes")
        << BmpFile{.header_size = 200, .pixels = pixels}.bytes() << unsupported;
    // The header's size field says 1 677 721 600; no such header follows.
    QTest::newRow("header of 1 677 721 600 bytes")
        << BmpFile{.pixels = pixels}.bytes().replace(14, 4, QByteArray("\x00\x00\x00\x64", 4))
        << QStringLiteral(
               "формат не поддерживается (BMP: заголовок в 1\u00A0677\u00A0721\u00A0600 байт)");
    // A size between the known ones, 12 and 16, counts as damage, while one beyond them all, like
    // the 200 above, counts as a format not supported.
    QTest::newRow("header of 13 bytes")
        << BmpFile{.header_size = 13, .pixels = pixels}.bytes() << damaged;
    // 0xF801 has bits 11 to 15 and then bit 0. A channel must be one unbroken group of bits to be
    // shifted and scaled.
    QTest::newRow("mask with a gap") << BmpFile{.bits = 16,
                                                .compression = 3,
                                                .masks = {0xF801, 0x07E0, 0x001E},
                                                .pixels = pixels}
                                            .bytes()
                                     << damaged;
    // 0x1F800 reaches bit 16, one beyond the 16 bits of a pixel.
    QTest::newRow("mask wider than the pixel") << BmpFile{.bits = 16,
                                                          .compression = 3,
                                                          .masks = {0x1F800, 0x07E0, 0x001F},
                                                          .pixels = pixels}
                                                      .bytes()
                                               << damaged;
    // The file would have 1008 bytes; cut to 900, it ends before the stated start of the pixels at
    // 1000.
    QTest::newRow("pixel offset past the end")
        << BmpFile{.pixels = pixels, .pixel_offset = 1000}.bytes().left(900) << damaged;
    // Byte 30 lies within the header, which ends at 54.
    QTest::newRow("pixel offset inside the header")
        << BmpFile{.pixels = pixels, .pixel_offset = 30}.bytes() << damaged;
    // Refused outright: a picture is shown as incomplete when at least some of its pixels are
    // there.
    QTest::newRow("no pixels at all") << BmpFile{}.bytes() << damaged;
    QTest::newRow("RLE8 of 4 bits")
        << BmpFile{.bits = 4, .compression = 1, .pixels = pixels}.bytes() << damaged;
    // Bit fields go with 16 or 32 bits a pixel, so these masks are refused although they would fit
    // into 24.
    QTest::newRow("bit fields of 24 bits") << BmpFile{.bits = 24,
                                                      .compression = 3,
                                                      .masks = {0xFF0000, 0xFF00, 0xFF},
                                                      .pixels = pixels}
                                                  .bytes()
                                           << damaged;
    QTest::newRow("7 bits a pixel") << BmpFile{.bits = 7, .pixels = pixels}.bytes() << damaged;
    QTest::newRow("width 0") << BmpFile{.width = 0, .pixels = pixels}.bytes() << damaged;
    QTest::newRow("height 0") << BmpFile{.height = 0, .pixels = pixels}.bytes() << damaged;
    // A negative height means top-down, and turning this one positive does not fit into 32 bits.
    QTest::newRow("height -2^31")
        << BmpFile{.height = std::numeric_limits<qint32>::min(), .pixels = pixels}.bytes()
        << damaged;
    // 14 bytes of file header and 26 of the 40 that the next header announces.
    QTest::newRow("cut in its header") << BmpFile{.pixels = pixels}.bytes().left(40) << damaged;
    // The file ends at byte 54, just where the three masks should begin.
    QTest::newRow("masks past the end")
        << BmpFile{.bits = 32, .compression = 3}.bytes().left(60) << damaged;
    QTest::newRow("embedded PNG that is not one")
        << BmpFile{.bits = 0, .compression = 5, .pixels = QByteArray(64, 'x')}.bytes() << damaged;
    // 400 million pixels announced over eight bytes of data: the size must be refused as such,
    // with its own reason.
    QTest::newRow("20000 x 20000 of 24 bits")
        << BmpFile{.width = 20000, .height = 20000, .pixels = pixels}.bytes()
        << QStringLiteral("картинка слишком велика");
  }
  void refusesWithTheReason() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    for (const PictureRead& read : {readPicture(bytes), readPicture(write(bytes))}) {
      QVERIFY(read.picture.isNull());
      // Compares the beginning, because a reason may go on with details in brackets, as the one
      // for the oversized header does.
      QVERIFY2(read.reason.startsWith(reason), qPrintable(read.reason));
    }
  }
};

}  // namespace vorsel::ui

// Runs the slots without a GUI application, so the reader and the image plugins used here must
// work without a window system.
QTEST_GUILESS_MAIN(vorsel::ui::BmpReaderTest)
#include "bmp_reader_test.moc"
