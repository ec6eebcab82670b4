/*
 * Codes bytes with a listing's table and walks 0/1 text back down its tree. Coding looks each byte
 * up in the rows, decoding follows the child indexes from the root; neither changes the listing.
 */
#include "ui/code_table/phrase_code.h"

#include <array>

#include "codec/code_listing_csv.h"

namespace vorsel::ui {

QString CodedPhrase::bitText() const {
  QString text;
  for (const CodedByte& coded : bytes) {
    if (coded.code) text += QString::fromStdString(codec::CodeBitsText(*coded.code));
  }
  return text;
}

CodedPhrase codedPhrase(const codec::CodeListing& listing, const QByteArray& bytes) {
  std::array<std::optional<codec::Code>, codec::kByteValues> codes;
  // Indexed by byte value; values without a row keep an empty optional, which marks them as
  // uncodable below.
  for (const codec::CodeRow& row : listing.rows) codes[row.value] = row.code;
  CodedPhrase phrase;
  for (const char c : bytes) {
    // Made unsigned before it is an index: where char is signed, bytes from 0x80 up would be
    // negative.
    const auto value = static_cast<std::uint8_t>(c);
    phrase.bytes.push_back({value, codes[value]});
    if (codes[value]) {
      phrase.bits += codes[value]->length;
    } else {
      ++phrase.uncodable;
    }
  }
  return phrase;
}

QByteArray DecodedBits::bytes() const {
  QByteArray result;
  for (const DecodedCode& code : codes) result += static_cast<char>(code.value);
  return result;
}

DecodedBits decodedBits(const codec::CodeListing& listing, const QString& text) {
  DecodedBits decoded;
  // A lone leaf at the root takes no bits, and the reader restores nothing
  // from it either.
  if (listing.root == codec::kNoChild || listing.nodes[listing.root].value != -1) return decoded;
  int at = listing.root;
  int read = 0;
  int code_start = 0;
  // With the codes 1 and 01, the text "1 01 0" gives a code at bit 0 of length 1, one at bit 1 of
  // length 2, and one dangling bit.
  for (const QChar c : text) {
    if (c.isSpace()) continue;
    // A foreign character is counted but does not move the walk, so a code continues across it.
    if (c != u'0' && c != u'1') {
      ++decoded.foreign_characters;
      continue;
    }
    const codec::CodeTreeNode& node = listing.nodes[at];
    at = c == u'1' ? node.one_child : node.zero_child;
    ++read;
    const codec::CodeTreeNode& reached = listing.nodes[at];
    if (reached.value != -1) {
      decoded.codes.push_back(
          {static_cast<std::uint8_t>(reached.value), code_start, read - code_start});
      code_start = read;
      // Back at the root, which is known to be internal, so the next bit finds a child to go to.
      at = listing.root;
    }
  }
  decoded.dangling_bits = read - code_start;
  return decoded;
}

}  // namespace vorsel::ui
