#include "ui/text/rtf_reader.h"

#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>
#include <map>
#include <vector>

#include "ui/text/charset_decoder.h"
#include "ui/text/rtf_tokenizer.h"
#include "ui/text/symbol_fonts.h"

namespace vorsel::text {
namespace {

// Deeper groups are flattened into the deepest state, so that hostile input
// cannot grow the state stack without bound.
constexpr size_t kMaxGroupDepth = 1000;
// Font sizes in half-points are kept between 1 and 1000 points: a document
// asking for more would only make the preview's layout crawl.
constexpr int kMinFontSize = 2;
constexpr int kMaxFontSize = 2000;
constexpr int kDefaultFontSize = 24;
constexpr int kDefaultCodePage = 1252;
// Indents come in twips, 1440 to the inch; the preview lays out at 96
// pixels to the inch. They are kept within a page's width, 22 inches.
constexpr int kTwipsPerPixel = 15;
constexpr int kMaxIndentTwips = 22 * 1440;

enum class Destination { kText, kFontTable, kColorTable, kSkipped };

// What a group saves on `{` and restores on `}`.
struct GroupState {
  Destination destination = Destination::kText;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int font = -1;                            // \fN; -1 is none, text then uses \ansicpg
  int font_size = 0;                        // half-points; 0 keeps the document's default font
  int color = 0;                            // index into the colour table; 0 is the default colour
  int fallback_length = 1;                  // \ucN: characters that follow each \uN
  Qt::Alignment alignment = Qt::AlignLeft;  // \ql, \qc, \qr, \qj
  int left_indent = 0;                      // \liN, in twips
  int right_indent = 0;                     // \riN
  int first_line_indent = 0;                // \fiN, of the first line from the left indent
  QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;  // \super, \sub
};

// Paragraph properties that a word sets, and \pard, which resets them.
// False for any other word.
bool setParagraphProperty(QByteArrayView word, int value, GroupState& state) {
  const auto indent = [value] { return std::clamp(value, -kMaxIndentTwips, kMaxIndentTwips); };
  if (word == "pard") {
    state.alignment = Qt::AlignLeft;
    state.left_indent = state.right_indent = state.first_line_indent = 0;
  } else if (word == "ql") {
    state.alignment = Qt::AlignLeft;
  } else if (word == "qc") {
    state.alignment = Qt::AlignHCenter;
  } else if (word == "qr") {
    state.alignment = Qt::AlignRight;
  } else if (word == "qj") {
    state.alignment = Qt::AlignJustify;
  } else if (word == "li") {
    state.left_indent = indent();
  } else if (word == "ri") {
    state.right_indent = indent();
  } else if (word == "fi") {
    state.first_line_indent = indent();
  } else {
    return false;
  }
  return true;
}

// Destinations whose groups hold no text of the document.
constexpr const char* kSkippedDestinations[] = {"stylesheet",
                                                "info",
                                                "pict",
                                                "object",
                                                "header",
                                                "headerl",
                                                "headerr",
                                                "headerf",
                                                "footer",
                                                "footerl",
                                                "footerr",
                                                "footerf",
                                                "listtable",
                                                "listoverridetable",
                                                "revtbl",
                                                "rsidtbl",
                                                "filetbl",
                                                "fldinst",
                                                "xmlnstbl",
                                                "themedata",
                                                "colorschememapping",
                                                "datastore",
                                                "latentstyles"};

bool isSkippedDestination(QByteArrayView word) {
  return std::any_of(std::begin(kSkippedDestinations), std::end(kSkippedDestinations),
                     [word](const char* name) { return word == name; });
}

// Control words that stand for one character of text.
struct SpecialCharacter {
  const char* word;
  char16_t character;
};
constexpr SpecialCharacter kSpecialCharacters[] = {
    {"line", u'\u2028'},      {"tab", u'\t'},          {"cell", u'\t'},       {"emdash", u'\u2014'},
    {"endash", u'\u2013'},    {"bullet", u'\u2022'},   {"lquote", u'\u2018'}, {"rquote", u'\u2019'},
    {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}};

// The code page of a font's \fcharsetN. Charsets 0 (ANSI) and 1 (default)
// give 0: such a font's text is in the document's code page, which writers
// set to the one their bytes are really in.
int codePageOfCharset(int charset) {
  struct CharsetCodePage {
    int charset;
    int code_page;
  };
  static constexpr CharsetCodePage kCodePages[] = {
      {77, 10000}, {128, 932},  {129, 949},  {134, 936},  {136, 950},
      {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
      {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {254, 437}};
  for (const CharsetCodePage& entry : kCodePages) {
    if (entry.charset == charset) return entry.code_page;
  }
  return 0;
}

bool isParagraphBreak(QByteArrayView word) {
  return word == "par" || word == "page" || word == "sect" || word == "row";
}

class RichTextBuilder {
 public:
  explicit RichTextBuilder(QTextDocument& document) : cursor_(&document) { groups_.emplace_back(); }

  void read(QByteArrayView bytes) {
    cursor_.beginEditBlock();
    RtfTokenizer tokenizer(bytes);
    // The document ends with its outer group: what follows the closing
    // brace (a NUL, a writer's padding) is no text of it.
    for (RtfToken token = tokenizer.next(); token.kind != RtfToken::Kind::kEnd && !document_ended_;
         token = tokenizer.next()) {
      if (token.kind != RtfToken::Kind::kText && token.kind != RtfToken::Kind::kHexByte) {
        decodePendingBytes();
      }
      switch (token.kind) {
        case RtfToken::Kind::kGroupStart:
          openGroup();
          break;
        case RtfToken::Kind::kGroupEnd:
          closeGroup();
          break;
        case RtfToken::Kind::kControlWord:
          if (!skipFallback()) onControlWord(token);
          break;
        case RtfToken::Kind::kControlSymbol:
          if (!skipFallback()) onControlSymbol(token.symbol);
          break;
        case RtfToken::Kind::kHexByte:
          if (!skipFallback()) onBytes(QByteArrayView(&token.symbol, 1));
          break;
        case RtfToken::Kind::kText:
          onText(token.text);
          break;
        case RtfToken::Kind::kEnd:
          break;
      }
    }
    decodePendingBytes();
    flushText();
    cursor_.endEditBlock();
  }

 private:
  static CharsetDecoder codePageDecoder(int code_page) {
    return CharsetDecoder("windows-" + QByteArray::number(code_page),
                          QStringConverter::Flag::Stateless);
  }

  // The decoder for the current font's code page, else the document's.
  CharsetDecoder& currentDecoder() {
    const auto font = font_code_pages_.find(currentGroup().font);
    const int code_page = font != font_code_pages_.end() ? font->second : document_code_page_;
    auto decoder = decoders_.find(code_page);
    if (decoder == decoders_.end()) {
      decoder = decoders_.emplace(code_page, codePageDecoder(code_page)).first;
    }
    return decoder->second;
  }

  GroupState& currentGroup() { return groups_.back(); }
  const GroupState& currentGroup() const { return groups_.back(); }

  void openGroup() {
    fallback_to_skip_ = 0;
    if (groups_.size() < kMaxGroupDepth) {
      groups_.push_back(groups_.back());
    } else {
      ++flattened_depth_;
    }
  }

  void closeGroup() {
    fallback_to_skip_ = 0;
    // The text so far takes the group's paragraph properties, before the
    // outer ones come back.
    flushText();
    if (flattened_depth_ > 0) {
      --flattened_depth_;
    } else if (groups_.size() > 1) {
      groups_.pop_back();
      document_ended_ = groups_.size() == 1;
    }
  }

  SymbolFont currentSymbolFont() const {
    const auto font = symbol_fonts_.find(currentGroup().font);
    return font != symbol_fonts_.end() ? font->second : SymbolFont::kNone;
  }

  // Consumes one character of a \uN fallback; true when there was one.
  bool skipFallback() {
    if (fallback_to_skip_ == 0) return false;
    --fallback_to_skip_;
    return true;
  }

  void onControlWord(const RtfToken& token) {
    const QByteArrayView word = token.text;
    GroupState& state = currentGroup();
    if (isSkippedDestination(word)) {
      state.destination = Destination::kSkipped;
      return;
    }
    if (state.destination == Destination::kSkipped) return;
    if (word == "fonttbl") {
      state.destination = Destination::kFontTable;
      return;
    }
    if (word == "colortbl") {
      state.destination = Destination::kColorTable;
      return;
    }
    if (state.destination == Destination::kFontTable) {
      onFontTableWord(word, token.parameter);
      return;
    }
    if (state.destination == Destination::kColorTable) {
      onColorComponent(word, token.parameter);
      return;
    }

    if (setParagraphProperty(word, token.parameter, state)) return;
    const bool on = !token.has_parameter || token.parameter != 0;
    if (word == "b") {
      state.bold = on;
    } else if (word == "i") {
      state.italic = on;
    } else if (word == "ul") {
      state.underline = on;
    } else if (word == "ulnone") {
      state.underline = false;
    } else if (word == "fs") {
      state.font_size = token.parameter > 0
                            ? std::clamp(token.parameter, kMinFontSize, kMaxFontSize)
                            : kDefaultFontSize;
    } else if (word == "cf") {
      state.color = token.parameter;
    } else if (word == "f" || word == "deff") {
      state.font = token.parameter;
    } else if (word == "super") {
      state.vertical = on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
    } else if (word == "sub") {
      state.vertical = on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal;
    } else if (word == "nosupersub") {
      state.vertical = QTextCharFormat::AlignNormal;
    } else if (word == "plain") {
      state.vertical = QTextCharFormat::AlignNormal;
      state.bold = state.italic = state.underline = false;
      state.font_size = 0;
      state.color = 0;
    } else if (word == "uc") {
      state.fallback_length = std::max(0, token.parameter);
    } else if (word == "u") {
      // A signed 16-bit value: negative numbers stand for code units
      // from 32768 up. Surrogate pairs come as two \uN in a row.
      const char16_t unit = static_cast<char16_t>(token.parameter & 0xFFFF);
      const SymbolFont symbol_font = currentSymbolFont();
      appendText(symbol_font == SymbolFont::kNone
                     ? QString(QChar(unit))
                     : mapSymbolPrivateUse(symbol_font, QStringView(&unit, 1)));
      fallback_to_skip_ = state.fallback_length;
    } else if (word == "ansicpg") {
      if (codePageDecoder(token.parameter).isValid()) document_code_page_ = token.parameter;
    } else if (isParagraphBreak(word)) {
      endParagraph();
    } else {
      for (const SpecialCharacter& special : kSpecialCharacters) {
        if (word == special.word) appendText(QStringView(&special.character, 1));
      }
    }
  }

  // Each font's entry names the font (\fN), then its charset, then its name
  // up to a semicolon.
  void onFontTableWord(QByteArrayView word, int value) {
    if (word == "f") {
      font_in_progress_ = value;
      font_name_.clear();
    } else if (word == "fcharset") {
      const int code_page = codePageOfCharset(value);
      if (code_page != 0 && codePageDecoder(code_page).isValid()) {
        font_code_pages_[font_in_progress_] = code_page;
      }
    }
  }

  void onColorComponent(QByteArrayView word, int value) {
    const int component = std::clamp(value, 0, 255);
    if (word == "red") {
      color_in_progress_.setRed(component);
    } else if (word == "green") {
      color_in_progress_.setGreen(component);
    } else if (word == "blue") {
      color_in_progress_.setBlue(component);
    } else {
      return;
    }
    color_has_components_ = true;
  }

  void onControlSymbol(char symbol) {
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        onBytes(QByteArrayView(&symbol, 1));
        break;
      case '~':
        appendText(u"\u00A0");
        break;
      case '_':
        appendText(u"\u2011");
        break;
      case '*':
        currentGroup().destination = Destination::kSkipped;
        break;
      case '\r':
      case '\n':
        // A backslash before a line break is an old spelling of \par.
        if (currentGroup().destination == Destination::kText) endParagraph();
        break;
      default:
        break;
    }
  }

  void onText(QByteArrayView text) {
    const qsizetype skipped = std::min<qsizetype>(fallback_to_skip_, text.size());
    fallback_to_skip_ -= static_cast<int>(skipped);
    onBytes(text.sliced(skipped));
  }

  void onBytes(QByteArrayView bytes) {
    switch (currentGroup().destination) {
      case Destination::kText:
        pending_bytes_.append(bytes);
        break;
      case Destination::kColorTable:
        for (const char c : bytes) {
          if (c == ';') endColorTableEntry();
        }
        break;
      case Destination::kFontTable:
        for (const char c : bytes) {
          if (c == ';') {
            endFontTableEntry();
          } else {
            font_name_.append(c);
          }
        }
        break;
      case Destination::kSkipped:
        break;
    }
  }

  void endFontTableEntry() {
    const SymbolFont symbol_font = symbolFontNamed(font_name_);
    if (symbol_font != SymbolFont::kNone) symbol_fonts_[font_in_progress_] = symbol_font;
    font_name_.clear();
  }

  // An entry without components is the "auto" colour, kept as an invalid QColor.
  void endColorTableEntry() {
    colors_.push_back(color_has_components_ ? color_in_progress_ : QColor());
    color_in_progress_ = QColor(0, 0, 0);
    color_has_components_ = false;
  }

  // Bytes are decoded together so that a multi-byte code page may spread one
  // character over several \'hh escapes.
  void decodePendingBytes() {
    if (pending_bytes_.isEmpty()) return;
    const SymbolFont symbol_font = currentSymbolFont();
    if (symbol_font != SymbolFont::kNone) {
      QString text;
      for (const char byte : std::as_const(pending_bytes_)) {
        text += QChar(symbolCharacter(symbol_font, static_cast<unsigned char>(byte)));
      }
      appendText(text);
    } else {
      appendText(QString(currentDecoder().decode(pending_bytes_)));
    }
    pending_bytes_.clear();
  }

  void appendText(QStringView text) {
    if (currentGroup().destination != Destination::kText || text.isEmpty()) return;
    const QTextCharFormat format = currentFormat();
    if (format != pending_format_) {
      flushText();
      pending_format_ = format;
    }
    pending_text_ += text;
  }

  // A paragraph takes the properties in effect where its text ends, or at
  // its break when it has none.
  void flushText() {
    if (pending_text_.isEmpty()) return;
    cursor_.setBlockFormat(currentBlockFormat());
    cursor_.insertText(pending_text_, pending_format_);
    pending_text_.clear();
  }

  void endParagraph() {
    flushText();
    cursor_.setBlockFormat(currentBlockFormat());
    cursor_.insertBlock();
  }

  QTextBlockFormat currentBlockFormat() const {
    const GroupState& state = currentGroup();
    QTextBlockFormat format;
    format.setAlignment(state.alignment);
    format.setLeftMargin(static_cast<qreal>(state.left_indent) / kTwipsPerPixel);
    format.setRightMargin(static_cast<qreal>(state.right_indent) / kTwipsPerPixel);
    format.setTextIndent(static_cast<qreal>(state.first_line_indent) / kTwipsPerPixel);
    return format;
  }

  QTextCharFormat currentFormat() const {
    const GroupState& state = currentGroup();
    QTextCharFormat format;
    format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.italic);
    format.setFontUnderline(state.underline);
    format.setVerticalAlignment(state.vertical);
    if (state.font_size > 0) format.setFontPointSize(state.font_size / 2.0);
    if (state.color > 0 && static_cast<size_t>(state.color) < colors_.size() &&
        colors_[state.color].isValid()) {
      format.setForeground(colors_[state.color]);
    }
    return format;
  }

  QTextCursor cursor_;
  int document_code_page_ = kDefaultCodePage;
  std::map<int, int> font_code_pages_;      // \fN to its charset's code page
  int font_in_progress_ = -1;               // the font table entry being read
  QByteArray font_name_;                    // the name of that entry so far
  std::map<int, SymbolFont> symbol_fonts_;  // \fN of the symbol fonts
  std::map<int, CharsetDecoder> decoders_;  // by code page, made when first needed
  std::vector<GroupState> groups_;          // never empty; back() is the current group
  size_t flattened_depth_ = 0;              // groups opened beyond kMaxGroupDepth
  int fallback_to_skip_ = 0;                // what is left of the last \uN's fallback
  std::vector<QColor> colors_;
  QColor color_in_progress_{0, 0, 0};
  bool color_has_components_ = false;
  QByteArray pending_bytes_;  // text bytes not yet decoded from the code page
  QString pending_text_;      // decoded text not yet in the document
  QTextCharFormat pending_format_;
  bool document_ended_ = false;  // the outer group is closed
};

}  // namespace

bool isRichText(const QByteArray& bytes) { return bytes.startsWith("{\\rtf"); }

void readRichText(const QByteArray& bytes, QTextDocument& document) {
  // One edit block without undo records: the document lays itself out once
  // at the end instead of after every inserted fragment.
  const bool undo_was_enabled = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  document.clear();
  RichTextBuilder(document).read(bytes);
  document.setUndoRedoEnabled(undo_was_enabled);
}

}  // namespace vorsel::text
