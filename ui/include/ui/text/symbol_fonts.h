// The symbol fonts of word processors. Their characters stand at the byte
// values of an ordinary code page (\'b7 is the bullet of the Symbol font) or,
// written as Unicode, in the private-use block U+F020 to U+F0FF; neither
// means anything to another font, so the preview maps them to the Unicode
// characters they draw.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace vorsel::text {

enum class SymbolFont { kNone, kSymbol, kWingdings };

// The symbol font a font table entry names ("Symbol", "Wingdings"), ignoring
// case and surrounding spaces; kNone for every other name.
SymbolFont symbolFontNamed(QByteArrayView name);

// The Unicode character that `font` draws for the byte `code` (0x20 to 0xFF)
// or for the private-use character U+F000 + `code`. Characters without a
// Unicode counterpart stay U+F000 + `code`. `font` must not be kNone.
char16_t symbolCharacter(SymbolFont font, unsigned char code);

// The private-use characters of `text` (and only those) mapped as above.
QString mapSymbolPrivateUse(SymbolFont font, QStringView text);

}  // namespace vorsel::text
