#include "ui/text/preview_bounds.h"

#include <QChar>
#include <algorithm>

namespace vorsel::text {
namespace {

constexpr qsizetype kLongestUtf8Sequence = 4;

bool isAsciiSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f' ||
         byte == '\v';
}

bool isUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The length of the UTF-8 sequence that `byte` starts, 0 when it starts none.
qsizetype utf8SequenceLength(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  if (value < 0x80) return 1;
  if ((value & 0xE0) == 0xC0) return 2;
  if ((value & 0xF0) == 0xE0) return 3;
  if ((value & 0xF8) == 0xF0) return 4;
  return 0;
}

qsizetype utf16Prefix(QByteArrayView bytes, qsizetype limit, bool little_endian) {
  qsizetype cut = limit - limit % 2;
  if (cut < 4) return cut;  // the mark alone, or less
  const auto low = static_cast<unsigned char>(bytes[cut - (little_endian ? 2 : 1)]);
  const auto high = static_cast<unsigned char>(bytes[cut - (little_endian ? 1 : 2)]);
  const char16_t last_unit = static_cast<char16_t>(high << 8 | low);
  if (QChar::isHighSurrogate(last_unit)) cut -= 2;
  return cut;
}

qsizetype utf8Prefix(QByteArrayView bytes, qsizetype limit) {
  // bytes[limit] is the first byte left out; when it continues a sequence,
  // walk back to that sequence's lead byte and leave the sequence out whole.
  const qsizetype earliest_lead = std::max<qsizetype>(0, limit - (kLongestUtf8Sequence - 1));
  for (qsizetype at = limit; at >= earliest_lead; --at) {
    if (isUtf8Continuation(bytes[at])) continue;
    return at < limit && at + utf8SequenceLength(bytes[at]) > limit ? at : limit;
  }
  return limit;  // not UTF-8 there
}

}  // namespace

QByteArrayView wholeCharacterPrefix(QByteArrayView bytes, qsizetype limit) {
  if (bytes.size() <= limit) return bytes;
  if (bytes.startsWith("\xFF\xFE")) return bytes.first(utf16Prefix(bytes, limit, true));
  if (bytes.startsWith("\xFE\xFF")) return bytes.first(utf16Prefix(bytes, limit, false));
  return bytes.first(utf8Prefix(bytes, limit));
}

bool hasRunWithoutSpaces(QByteArrayView bytes, qsizetype longest) {
  qsizetype run = 0;
  for (const char byte : bytes) {
    run = isAsciiSpace(byte) ? 0 : run + 1;
    if (run > longest) return true;
  }
  return false;
}

}  // namespace vorsel::text
