// Plain-text files for the text preview: which charset their bytes are in.
#pragma once

#include <QByteArray>
#include <QString>

namespace vorsel::text {

// Decodes the bytes of a plain-text file for the text preview, in this order:
// 1. a UTF-16 byte-order mark (FF FE or FE FF) decides UTF-16 LE or BE;
// 2. a UTF-8 byte-order mark decides UTF-8;
// 3. bytes that are valid UTF-8 (pure ASCII among them) are UTF-8;
// 4. otherwise the charset that the detector (uchardet) names;
// 5. when it names none, or one the converter does not know: windows-1251,
//    the usual encoding of Russian text files.
// A byte-order mark is dropped. Bytes that are invalid in the chosen charset
// become U+FFFD. Never fails; empty bytes give an empty string.
QString decodePlainText(const QByteArray& bytes);

// The charset that decodePlainText reads `bytes` in, by the steps above:
// "UTF-16LE", "UTF-16BE", "UTF-8", the detector's name or "windows-1251".
QByteArray plainTextCharset(const QByteArray& bytes);

}  // namespace vorsel::text
