#include "ui/picture/picture_reader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QtGlobal>

namespace vorsel::ui {
namespace {

// Some 268 million pixels of four bytes, well above any camera's photograph.
constexpr int kAllocationLimitMegabytes = 1024;
constexpr qint64 kAllocationLimitBytes = qint64{kAllocationLimitMegabytes} << 20;

// libjpeg tells of data that end before the picture does only through a
// warning, which Qt's reader passes to the message handler. The watch is
// installed for one read on the GUI thread and hands every message on.
class JpegCutShortWatch {
 public:
  JpegCutShortWatch() {
    cut_short_ = false;
    previous_handler_ = qInstallMessageHandler(&Handle);
  }
  ~JpegCutShortWatch() { qInstallMessageHandler(previous_handler_); }
  JpegCutShortWatch(const JpegCutShortWatch&) = delete;
  JpegCutShortWatch& operator=(const JpegCutShortWatch&) = delete;

  bool CutShort() const { return cut_short_; }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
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

QString ReasonOf(QImageReader::ImageReaderError error) {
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

bool TooLarge(QSize size) {
  return qint64{size.width()} * size.height() * 4 > kAllocationLimitBytes;
}

QString TooLargeReason(QSize size) {
  const QLocale locale;
  return QStringLiteral("картинка слишком велика: ") + locale.toString(size.width()) +
         QStringLiteral(" × ") + locale.toString(size.height()) + QStringLiteral(" точек");
}

PictureRead ReadWith(QImageReader& reader) {
  PictureRead result;
  reader.setAutoTransform(true);
  reader.setAllocationLimit(kAllocationLimitMegabytes);
  const QSize size = reader.size();
  if (size.isValid() && TooLarge(size)) {
    result.reason = TooLargeReason(size);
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
    result.reason = ReasonOf(reader.error());
    return result;
  }
  result.picture = std::move(picture);
  result.incomplete = watch.CutShort();
  return result;
}

PictureRead Empty() {
  PictureRead result;
  result.reason = QStringLiteral("файл пуст");
  return result;
}

}  // namespace

PictureRead ReadPicture(const QString& path) {
  const QFileInfo file(path);
  if (file.exists() && file.size() == 0) return Empty();
  QImageReader reader(path);
  return ReadWith(reader);
}

QString sizeRefusal(const QByteArray& start) {
  QBuffer buffer;
  buffer.setData(start);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  return size.isValid() && TooLarge(size) ? TooLargeReason(size) : QString();
}

PictureRead ReadPicture(const QByteArray& bytes) {
  if (bytes.isEmpty()) return Empty();
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return ReadWith(reader);
}

}  // namespace vorsel::ui
