// Splits rich-text (RTF) bytes into tokens: braces, control words, control
// symbols, hex-escaped bytes and runs of plain text. It knows nothing of what
// the words mean, except \binN, whose N raw bytes it steps over so that they
// are never read as markup.
#pragma once

#include <QByteArrayView>
#include <cstdint>

namespace vorsel::text {

struct RtfToken {
  enum class Kind {
    kEnd,            // no bytes left
    kGroupStart,     // {
    kGroupEnd,       // }
    kControlWord,    // \name or \nameN: `text` is the name
    kControlSymbol,  // \ and one non-letter: `symbol`
    kHexByte,        // \'hh: `symbol` is the byte
    kText,           // bytes without markup: `text`, never empty
  };

  Kind kind = Kind::kEnd;
  QByteArrayView text;
  char symbol = 0;
  bool has_parameter = false;
  // Saturated to the int32_t range; a word without a parameter has 0.
  int32_t parameter = 0;
};

// Reads tokens from a buffer that must outlive the tokenizer. Every call
// consumes at least one byte until kEnd, never reads past the buffer, and
// returns kEnd from then on.
class RtfTokenizer {
 public:
  explicit RtfTokenizer(QByteArrayView bytes) : bytes_(bytes) {}

  RtfToken next();

 private:
  RtfToken readEscape();
  RtfToken readControlWord();
  RtfToken readText();
  bool atEnd() const { return position_ >= bytes_.size(); }

  QByteArrayView bytes_;
  qsizetype position_ = 0;
};

}  // namespace vorsel::text
