/*
 * Translates the codes of two symbol fonts into Unicode through constant tables. A font name is
 * first resolved to a SymbolFont, with which a caller translates either a single byte code or a
 * whole string of private-use characters. The string route strips the private-use base and ends in
 * the same single-code lookup, so both spellings of a character give the same result.
 */
#include "ui/text/symbol_fonts.h"

#include <array>

namespace vorsel::text {
namespace {

constexpr char16_t kPrivateUseBase = 0xF000;
// The code of the first entry in kSymbol; its 224 entries therefore end at 0xFF.
constexpr unsigned char kFirstCode = 0x20;

// The Symbol font from 0x20 to 0xFF; 0 where it draws nothing of its own
// (0x7F to 0x9F, 0xF0). Below 0x80 it mostly follows ASCII with Greek
// letters for Latin ones.
constexpr std::array<char16_t, 224> kSymbol = {
    // 0x20
    u' ',
    u'!',
    u'∀',
    u'#',
    u'∃',
    u'%',
    u'&',
    u'∋',
    u'(',
    u')',
    u'∗',
    u'+',
    u',',
    u'−',
    u'.',
    u'/',
    // 0x30
    u'0',
    u'1',
    u'2',
    u'3',
    u'4',
    u'5',
    u'6',
    u'7',
    u'8',
    u'9',
    u':',
    u';',
    u'<',
    u'=',
    u'>',
    u'?',
    // 0x40
    u'≅',
    u'Α',
    u'Β',
    u'Χ',
    u'Δ',
    u'Ε',
    u'Φ',
    u'Γ',
    u'Η',
    u'Ι',
    u'ϑ',
    u'Κ',
    u'Λ',
    u'Μ',
    u'Ν',
    u'Ο',
    // 0x50
    u'Π',
    u'Θ',
    u'Ρ',
    u'Σ',
    u'Τ',
    u'Υ',
    u'ς',
    u'Ω',
    u'Ξ',
    u'Ψ',
    u'Ζ',
    u'[',
    u'∴',
    u']',
    u'⊥',
    u'_',
    // 0x60
    u'‾',
    u'α',
    u'β',
    u'χ',
    u'δ',
    u'ε',
    u'φ',
    u'γ',
    u'η',
    u'ι',
    u'ϕ',
    u'κ',
    u'λ',
    u'μ',
    u'ν',
    u'ο',
    // 0x70
    u'π',
    u'θ',
    u'ρ',
    u'σ',
    u'τ',
    u'υ',
    u'ϖ',
    u'ω',
    u'ξ',
    u'ψ',
    u'ζ',
    u'{',
    u'|',
    u'}',
    u'∼',
    0,
    // 0x80
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0x90
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    // 0xA0
    u'€',
    u'ϒ',
    u'′',
    u'≤',
    u'⁄',
    u'∞',
    u'ƒ',
    u'♣',
    u'♦',
    u'♥',
    u'♠',
    u'↔',
    u'←',
    u'↑',
    u'→',
    u'↓',
    // 0xB0
    u'°',
    u'±',
    u'″',
    u'≥',
    u'×',
    u'∝',
    u'∂',
    u'•',
    u'÷',
    u'≠',
    u'≡',
    u'≈',
    u'…',
    u'⏐',
    u'⎯',
    u'↵',
    // 0xC0
    u'ℵ',
    u'ℑ',
    u'ℜ',
    u'℘',
    u'⊗',
    u'⊕',
    u'∅',
    u'∩',
    u'∪',
    u'⊃',
    u'⊇',
    u'⊄',
    u'⊂',
    u'⊆',
    u'∈',
    u'∉',
    // 0xD0
    u'∠',
    u'∇',
    u'®',
    u'©',
    u'™',
    u'∏',
    u'√',
    u'⋅',
    u'¬',
    u'∧',
    u'∨',
    u'⇔',
    u'⇐',
    u'⇑',
    u'⇒',
    u'⇓',
    // 0xE0
    u'◊',
    u'〈',
    u'®',
    u'©',
    u'™',
    u'∑',
    u'⎛',
    u'⎜',
    u'⎝',
    u'⎡',
    u'⎢',
    u'⎣',
    u'⎧',
    u'⎨',
    u'⎩',
    u'⎪',
    // 0xF0
    0,
    u'〉',
    u'∫',
    u'⌠',
    u'⎮',
    u'⌡',
    u'⎞',
    u'⎟',
    u'⎠',
    u'⎤',
    u'⎥',
    u'⎦',
    u'⎫',
    u'⎬',
    u'⎭',
    0,
};

// The Wingdings characters that lists and check boxes use; the rest of the
// font's pictures have no Unicode counterpart worth guessing.
struct WingdingsCharacter {
  unsigned char code;
  char16_t character;
};
// Searched by code from the front, so an entry can be added anywhere as long as its code is not
// listed yet.
constexpr WingdingsCharacter kWingdings[] = {
    {0x6C, u'●'}, {0x6E, u'■'}, {0x6F, u'□'}, {0x71, u'❑'}, {0x75, u'◆'}, {0x76, u'❖'},
    {0x77, u'⬥'}, {0x9F, u'•'}, {0xA1, u'○'}, {0xA7, u'▪'}, {0xA8, u'◻'}, {0xD8, u'➢'},
    {0xE8, u'➔'}, {0xFB, u'✘'}, {0xFC, u'✔'}, {0xFD, u'☒'}, {0xFE, u'☑'},
};

}  // namespace

// The whole name has to match after trimming and lowering: " Symbol " is found, while "Wingdings
// 2" gives kNone.
SymbolFont symbolFontNamed(QByteArrayView name) {
  const QByteArray trimmed = name.trimmed().toByteArray().toLower();
  if (trimmed == "symbol") return SymbolFont::kSymbol;
  if (trimmed == "wingdings") return SymbolFont::kWingdings;
  return SymbolFont::kNone;
}

char16_t symbolCharacter(SymbolFont font, unsigned char code) {
  // The fallback keeps the code recoverable: 0x80 in the Symbol font becomes U+F080, and mapping
  // that again leaves it as it is.
  const char16_t unmapped = kPrivateUseBase + code;
  if (font == SymbolFont::kSymbol) {
    // A smaller code would give a negative index. From 0x20 to 0xFF the index runs from 0 to 223,
    // the whole table; 0xB7 gives 151, the bullet.
    if (code < kFirstCode) return unmapped;
    const char16_t character = kSymbol[code - kFirstCode];
    return character != 0 ? character : unmapped;
  }
  // Every font other than kSymbol gets here, so kNone would be looked up as Wingdings; callers
  // have to rule it out first.
  for (const WingdingsCharacter& entry : kWingdings) {
    if (entry.code == code) return entry.character;
  }
  return unmapped;
}

QString mapSymbolPrivateUse(SymbolFont font, QStringView text) {
  QString mapped = text.toString();
  // Each character is replaced in place by exactly one UTF-16 unit, so the length of the text and
  // the positions in it do not change.
  for (QChar& character : mapped) {
    const char16_t unit = character.unicode();
    // The bounds are U+F020 and U+F0FF, so the difference fits the unsigned char: U+F0FC gives
    // 0xFC, the check mark of Wingdings.
    if (unit >= kPrivateUseBase + kFirstCode && unit <= kPrivateUseBase + 0xFF) {
      character = QChar(symbolCharacter(font, static_cast<unsigned char>(unit - kPrivateUseBase)));
    }
  }
  return mapped;
}

}  // namespace vorsel::text
