#include "ui/text/text_decoding.h"

#include <uchardet/uchardet.h>

#include <QByteArrayView>
#include <QStringDecoder>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "ui/text/charset_decoder.h"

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

QByteArray plainTextCharset(const QByteArray& bytes) {
  const QByteArrayView view(bytes);
  if (view.startsWith("\xFF\xFE")) return "UTF-16LE";
  if (view.startsWith("\xFE\xFF")) return "UTF-16BE";
  if (view.startsWith("\xEF\xBB\xBF") || decodeValidUtf8(view)) return "UTF-8";
  const QByteArray detected = detectCharset(view);
  if (CharsetDecoder(detected, kFlags).isValid()) return detected;
  return kFallbackCharset;
}

QString decodePlainText(const QByteArray& bytes) {
  const QByteArrayView view(bytes);
  const QByteArray charset = plainTextCharset(bytes);
  // A byte-order mark decides the charset and is not text.
  const qsizetype mark = view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF") ? 2
                         : view.startsWith("\xEF\xBB\xBF")                          ? 3
                                                                                    : 0;
  return CharsetDecoder(charset, kFlags).decode(view.sliced(mark));
}

}  // namespace vorsel::text
