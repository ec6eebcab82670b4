#include "ui/text/rtf_tokenizer.h"

#include <algorithm>
#include <limits>

namespace vorsel::text {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Line breaks in the file carry no meaning in RTF; they end a text run.
bool EndsText(char c) { return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n'; }

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

RtfToken MakeToken(RtfToken::Kind kind, char symbol = 0) {
  RtfToken token;
  token.kind = kind;
  token.symbol = symbol;
  return token;
}

}  // namespace

RtfToken RtfTokenizer::Next() {
  while (!AtEnd()) {
    const char c = bytes_[position_];
    switch (c) {
      case '{':
        ++position_;
        return MakeToken(RtfToken::Kind::kGroupStart);
      case '}':
        ++position_;
        return MakeToken(RtfToken::Kind::kGroupEnd);
      case '\\':
        return ReadEscape();
      case '\r':
      case '\n':
        ++position_;
        break;
      default:
        return ReadText();
    }
  }
  return {};
}

RtfToken RtfTokenizer::ReadEscape() {
  ++position_;  // the backslash
  if (AtEnd()) return {};
  const char c = bytes_[position_];
  if (IsLetter(c)) return ReadControlWord();
  ++position_;
  if (c == '\'' && bytes_.size() - position_ >= 2) {
    const int high = HexValue(bytes_[position_]);
    const int low = HexValue(bytes_[position_ + 1]);
    if (high >= 0 && low >= 0) {
      position_ += 2;
      return MakeToken(RtfToken::Kind::kHexByte, static_cast<char>(high * 16 + low));
    }
  }
  return MakeToken(RtfToken::Kind::kControlSymbol, c);
}

RtfToken RtfTokenizer::ReadControlWord() {
  const qsizetype name_start = position_;
  while (!AtEnd() && IsLetter(bytes_[position_])) ++position_;
  RtfToken token = MakeToken(RtfToken::Kind::kControlWord);
  token.text = bytes_.sliced(name_start, position_ - name_start);

  const bool negative = !AtEnd() && bytes_[position_] == '-' && bytes_.size() - position_ >= 2 &&
                        IsDigit(bytes_[position_ + 1]);
  if (negative) ++position_;
  if (!AtEnd() && IsDigit(bytes_[position_])) {
    // Accumulated one past int32_t's magnitude so that the saturation below
    // still gives the exact minimum for negative values.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    while (!AtEnd() && IsDigit(bytes_[position_])) {
      magnitude = std::min(kLimit, magnitude * 10 + (bytes_[position_] - '0'));
      ++position_;
    }
    const int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    token.has_parameter = true;
    token.parameter = static_cast<int32_t>(value);
  }
  // A single space ends a control word and belongs to it.
  if (!AtEnd() && bytes_[position_] == ' ') ++position_;

  if (token.text == "bin" && token.parameter > 0) {
    position_ += std::min<qsizetype>(token.parameter, bytes_.size() - position_);
  }
  return token;
}

RtfToken RtfTokenizer::ReadText() {
  const qsizetype start = position_;
  while (!AtEnd() && !EndsText(bytes_[position_])) ++position_;
  RtfToken token = MakeToken(RtfToken::Kind::kText);
  token.text = bytes_.sliced(start, position_ - start);
  return token;
}

}  // namespace vorsel::text
