/*
 * Turns a byte buffer into tokens, one per call, with the read position as the only state that
 * moves. next() looks at one byte and either returns a brace token itself or hands over to the
 * escape or text reader, which leaves the position just behind what it took. The text of a token
 * is a view into the buffer, so a token must not outlive it either.
 */
#include "ui/text/rtf_tokenizer.h"

#include <algorithm>
#include <limits>

namespace vorsel::text {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Line breaks in the file carry no meaning in RTF; they end a text run.
bool endsText(char c) { return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n'; }

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

RtfToken makeToken(RtfToken::Kind kind, char symbol = 0) {
  RtfToken token;
  token.kind = kind;
  token.symbol = symbol;
  return token;
}

}  // namespace

RtfToken RtfTokenizer::next() {
  while (!atEnd()) {
    const char c = bytes_[position_];
    switch (c) {
      case '{':
        ++position_;
        return makeToken(RtfToken::Kind::kGroupStart);
      case '}':
        ++position_;
        return makeToken(RtfToken::Kind::kGroupEnd);
      case '\\':
        return readEscape();
      case '\r':
      case '\n':
        ++position_;
        break;
      default:
        return readText();
    }
  }
  return {};
}

RtfToken RtfTokenizer::readEscape() {
  ++position_;  // the backslash
  // A lone backslash as the last byte is consumed and reported as the end.
  if (atEnd()) return {};
  const char c = bytes_[position_];
  if (isLetter(c)) return readControlWord();
  ++position_;
  if (c == '\'' && bytes_.size() - position_ >= 2) {
    const int high = hexValue(bytes_[position_]);
    const int low = hexValue(bytes_[position_ + 1]);
    // \'b7 gives 11 * 16 + 7 = 183. With a bad digit, as in \'g1, only the quote is taken, as a
    // control symbol, and g1 is read next as text.
    if (high >= 0 && low >= 0) {
      position_ += 2;
      return makeToken(RtfToken::Kind::kHexByte, static_cast<char>(high * 16 + low));
    }
  }
  return makeToken(RtfToken::Kind::kControlSymbol, c);
}

RtfToken RtfTokenizer::readControlWord() {
  const qsizetype name_start = position_;
  while (!atEnd() && isLetter(bytes_[position_])) ++position_;
  RtfToken token = makeToken(RtfToken::Kind::kControlWord);
  token.text = bytes_.sliced(name_start, position_ - name_start);

  // A minus sign belongs to the word only when a digit follows; in \b-x it stays unread and starts
  // the next text run.
  const bool negative = !atEnd() && bytes_[position_] == '-' && bytes_.size() - position_ >= 2 &&
                        isDigit(bytes_[position_ + 1]);
  if (negative) ++position_;
  if (!atEnd() && isDigit(bytes_[position_])) {
    // Accumulated one past int32_t's magnitude so that the saturation below
    // still gives the exact minimum for negative values.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    while (!atEnd() && isDigit(bytes_[position_])) {
      // Capping at each step keeps the product within int64_t however many digits follow, and the
      // loop still consumes them all: \fs99999999999 ends at 2147483648 here and becomes
      // 2147483647 below.
      magnitude = std::min(kLimit, magnitude * 10 + (bytes_[position_] - '0'));
      ++position_;
    }
    const int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    token.has_parameter = true;
    token.parameter = static_cast<int32_t>(value);
  }
  // A single space ends a control word and belongs to it.
  if (!atEnd() && bytes_[position_] == ' ') ++position_;

  // The count is cut to the bytes that remain, so \bin100 with 10 bytes left stops at the end of
  // the buffer. A negative count must not move the position back.
  if (token.text == "bin" && token.parameter > 0) {
    position_ += std::min<qsizetype>(token.parameter, bytes_.size() - position_);
  }
  return token;
}

RtfToken RtfTokenizer::readText() {
  const qsizetype start = position_;
  while (!atEnd() && !endsText(bytes_[position_])) ++position_;
  RtfToken token = makeToken(RtfToken::Kind::kText);
  token.text = bytes_.sliced(start, position_ - start);
  return token;
}

}  // namespace vorsel::text
