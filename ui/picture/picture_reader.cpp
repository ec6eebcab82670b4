#include "ui/picture/picture_reader.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QtGlobal>
#include <algorithm>
#include <variant>

#include "ui/picture/bmp_header.h"
#include "ui/picture/bmp_picture.h"

namespace vorsel::ui {
namespace {

// Some 268 million pixels of four bytes, well above any camera's photograph.
constexpr int kAllocationLimitMegabytes = 1024;
constexpr qint64 kAllocationLimitBytes = qint64{kAllocationLimitMegabytes} << 20;
// A BMP within the limit holds at most 8 bytes a pixel (64-bit pixels, or
// RLE24's literal runs) after headers and a palette of a few kilobytes: no
// more of a file is read.
constexpr qint64 kLongestBmpFile = 2 * kAllocationLimitBytes + (qint64{1} << 20);

// libjpeg tells of data that end before the picture does only through a
// warning, which Qt's reader passes to the message handler. The watch is
// installed for one read on the GUI thread and hands every message on.
class JpegCutShortWatch {
 public:
  JpegCutShortWatch() {
    cut_short_ = false;
    previous_handler_ = qInstallMessageHandler(&handle);
  }
  ~JpegCutShortWatch() { qInstallMessageHandler(previous_handler_); }
  JpegCutShortWatch(const JpegCutShortWatch&) = delete;
  JpegCutShortWatch& operator=(const JpegCutShortWatch&) = delete;

  bool cutShort() const { return cut_short_; }

 private:
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // "Premature end of JPEG file", "… premature end of data segment".
    if (context.category != nullptr && qstrcmp(context.category, "qt.gui.imageio.jpeg") == 0 &&
        message.contains(QLatin1String("premature end"), Qt::CaseInsensitive)) {
      cut_short_ = true;
    }
    if (previous_handler_ != nullptr) previous_handler_(type, context, message);
  }

  static inline QtMessageHandler previous_handler_ = nullptr;
  static inline bool cut_short_ = false;
};

QString reasonOf(QImageReader::ImageReaderError error) {
  switch (error) {
    case QImageReader::FileNotFoundError:
      return QStringLiteral("файл не найден");
    case QImageReader::DeviceError:
      return QStringLiteral("файл не удалось прочитать");
    case QImageReader::UnsupportedFormatError:
      return QStringLiteral("неизвестный формат картинки");
    case QImageReader::InvalidDataError:
      return QStringLiteral("данные картинки повреждены");
    case QImageReader::UnknownError:
      break;
  }
  return QStringLiteral("картинку не удалось прочитать");
}

bool tooLarge(QSize size) {
  return qint64{size.width()} * size.height() * 4 > kAllocationLimitBytes;
}

QString tooLargeReason(QSize size) {
  const QLocale locale;
  return QStringLiteral("картинка слишком велика: ") + locale.toString(size.width()) +
         QStringLiteral(" × ") + locale.toString(size.height()) + QStringLiteral(" точек");
}

PictureRead readWith(QImageReader& reader) {
  PictureRead result;
  reader.setAutoTransform(true);
  reader.setAllocationLimit(kAllocationLimitMegabytes);
  const QSize size = reader.size();
  if (size.isValid() && tooLarge(size)) {
    result.reason = tooLargeReason(size);
    return result;
  }
  // The readers write only the pixels the file defines into the image they
  // are given when its size and format are theirs; a cleared one keeps the
  // rest the same on every read.
  QImage picture;
  const QImage::Format format = reader.imageFormat();
  if (size.isValid() && format != QImage::Format_Invalid) {
    picture = QImage(size, format);
    picture.fill(0);
  }
  const JpegCutShortWatch watch;
  if (!reader.read(&picture)) {
    result.reason = reasonOf(reader.error());
    return result;
  }
  result.picture = std::move(picture);
  result.incomplete = watch.cutShort();
  return result;
}

// Our own reader for BMP files; the JPEG or PNG file a BMP may hold is read
// by Qt's readers.
PictureRead readBmp(QByteArrayView file) {
  PictureRead result;
  const auto header = readBmpHeader(file);
  if (const auto* refusal = std::get_if<BmpRefusal>(&header)) {
    result.reason = refusal->damaged ? reasonOf(QImageReader::InvalidDataError)
                                     : QStringLiteral("формат не поддерживается (BMP: ") +
                                           refusal->feature + u')';
    return result;
  }
  const BmpLayout& layout = std::get<BmpLayout>(header);
  if (layout.coding == BmpCoding::kEmbeddedJpeg || layout.coding == BmpCoding::kEmbeddedPng) {
    QBuffer buffer;
    buffer.setData(file.sliced(layout.pixel_offset).toByteArray());
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, layout.coding == BmpCoding::kEmbeddedJpeg ? "jpeg" : "png");
    result = readWith(reader);
    // The header names the format: data that are none are damaged, not unknown.
    if (reader.error() == QImageReader::UnsupportedFormatError) {
      result.reason = reasonOf(QImageReader::InvalidDataError);
    }
    return result;
  }
  if (tooLarge(layout.size)) {
    result.reason = tooLargeReason(layout.size);
    return result;
  }
  BmpPicture drawn = drawBmpPicture(layout, file);
  if (drawn.picture.isNull()) {
    result.reason = tooLargeReason(layout.size);  // no memory for it
    return result;
  }
  result.picture = std::move(drawn.picture);
  result.incomplete = drawn.incomplete;
  result.damage = drawn.damage;
  result.profile_ignored = drawn.profile_ignored;
  return result;
}

bool isBmp(QByteArrayView start) { return start.startsWith("BM"); }

PictureRead empty() {
  PictureRead result;
  result.reason = QStringLiteral("файл пуст");
  return result;
}

}  // namespace

PictureRead readPicture(const QString& path) {
  const QFileInfo file(path);
  if (file.exists() && file.size() == 0) return empty();
  QFile bmp(path);
  if (bmp.open(QIODevice::ReadOnly) && isBmp(bmp.peek(2))) {
    return readBmp(bmp.read(std::min(bmp.size(), kLongestBmpFile)));
  }
  QImageReader reader(path);
  return readWith(reader);
}

QString sizeRefusal(const QByteArray& start) {
  if (isBmp(start)) {
    const auto header = readBmpHeader(start);
    const auto* layout = std::get_if<BmpLayout>(&header);
    return layout != nullptr && tooLarge(layout->size) ? tooLargeReason(layout->size) : QString();
  }
  QBuffer buffer;
  buffer.setData(start);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  return size.isValid() && tooLarge(size) ? tooLargeReason(size) : QString();
}

PictureRead readPicture(const QByteArray& bytes) {
  if (bytes.isEmpty()) return empty();
  if (isBmp(bytes)) return readBmp(bytes);
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return readWith(reader);
}

}  // namespace vorsel::ui
