// The bounds that keep the text preview quick on any file: how much of a
// file it loads, where that part may end, and when to give up wrapping at
// word boundaries.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace vorsel::text {

// The preview loads at most this much of a file. A megabyte is some 300
// pages of text, and the preview lays it out in well under a second.
inline constexpr qsizetype kPreviewByteLimit = qsizetype{1} << 20;

// The longest run of characters without a space that the preview still wraps
// at word boundaries. Finding a word boundary in a run costs time that grows
// with the square of its length, so a file of one endless word (a binary
// file, a file of zeros) would hold the window for minutes; such a text is
// wrapped anywhere instead.
inline constexpr qsizetype kLongestWrappedWord = 1000;

// The start of `bytes`, at most `limit` long, that ends with a whole
// character, so the charset test and the decoder see no character cut short:
// - after a UTF-16 byte-order mark, a whole number of code units that does
//   not end with the first half of a surrogate pair;
// - otherwise a UTF-8 sequence that the limit would cut is left out whole.
//   In a single-byte charset this drops at most three characters at the
//   end, which a cut prefix can spare.
QByteArrayView wholeCharacterPrefix(QByteArrayView bytes, qsizetype limit);

// True when `bytes` hold more than `longest` bytes in a row without an ASCII
// space, tab or line break: the test works on the bytes before they are
// decoded, in any charset whose space is the ASCII one (in UTF-16 a run of n
// characters takes 2n bytes). Text of a script without spaces, such as
// Chinese, may break anywhere anyway.
bool hasRunWithoutSpaces(QByteArrayView bytes, qsizetype longest);

}  // namespace vorsel::text
