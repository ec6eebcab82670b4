#include "ui/text/text_decoding.h"

#include <uchardet/uchardet.h>

#include <QByteArrayView>
#include <QStringDecoder>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace vorsel::text {
namespace {

constexpr char kFallbackCharset[] = "windows-1251";
// The detector's verdict is settled long before this many bytes, and its
// time grows with what it is fed.
constexpr qsizetype kDetectionSampleSize = 64 * 1024;

// Stateless: a character cut short at the end becomes U+FFFD instead of
// vanishing. ConvertInitialBom: the caller drops the one byte-order mark, so
// any further one is text.
constexpr QStringConverter::Flags kFlags =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

QString decode(QStringDecoder decoder, QByteArrayView bytes) { return decoder.decode(bytes); }

// Decodes `bytes` as UTF-8; nothing when they are not valid UTF-8.
std::optional<QString> decodeValidUtf8(QByteArrayView bytes) {
  QStringDecoder decoder(QStringConverter::Utf8, kFlags);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

// The charset name that uchardet finds in the start of `bytes`, or an empty
// string.
QByteArray detectCharset(QByteArrayView bytes) {
  const QByteArrayView sample = bytes.first(std::min(bytes.size(), kDetectionSampleSize));
  const std::unique_ptr<uchardet, decltype(&uchardet_delete)> detector(uchardet_new(),
                                                                       &uchardet_delete);
  if (detector == nullptr) return {};
  if (uchardet_handle_data(detector.get(), sample.data(), static_cast<size_t>(sample.size())) !=
      0) {
    return {};
  }
  uchardet_data_end(detector.get());
  return QByteArray(uchardet_get_charset(detector.get()));
}

}  // namespace

QString decodePlainText(const QByteArray& bytes) {
  const QByteArrayView view(bytes);
  if (view.startsWith("\xFF\xFE")) {
    return decode(QStringDecoder(QStringConverter::Utf16LE, kFlags), view.sliced(2));
  }
  if (view.startsWith("\xFE\xFF")) {
    return decode(QStringDecoder(QStringConverter::Utf16BE, kFlags), view.sliced(2));
  }
  if (view.startsWith("\xEF\xBB\xBF")) {
    return decode(QStringDecoder(QStringConverter::Utf8, kFlags), view.sliced(3));
  }
  if (std::optional<QString> text = decodeValidUtf8(view)) return *text;

  QStringDecoder detected(detectCharset(view).constData(), kFlags);
  if (detected.isValid()) return decode(std::move(detected), view);
  return decode(QStringDecoder(kFallbackCharset, kFlags), view);
}

}  // namespace vorsel::text
