// The phrase coder behind «Код фразы»: a few bytes coded with a file's
// table, exactly as the archive writer would code them, and 0/1 text walked
// down the file's tree as the reader would walk it.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "codec/code_listing.h"

namespace vorsel::ui {

struct CodedByte {
  std::uint8_t value = 0;
  // None for a value that does not occur in the file: the table has no code
  // for it.
  std::optional<codec::Code> code;
};

struct CodedPhrase {
  std::vector<CodedByte> bytes;
  // The bits of the codes, and how many bytes had none.
  std::uint64_t bits = 0;
  int uncodable = 0;
  // The codes' bits one after another, "1" and "0".
  QString bitText() const;
};

// Codes `bytes` with the codes of the listing's rows.
CodedPhrase codedPhrase(const codec::CodeListing& listing, const QByteArray& bytes);

struct DecodedCode {
  std::uint8_t value = 0;
  // Where its code stands among the bits read, and its length.
  int first_bit = 0;
  int length = 0;
};

struct DecodedBits {
  std::vector<DecodedCode> codes;
  // Bits after the last whole code: they stop inside the tree.
  int dangling_bits = 0;
  // Characters of the text that are neither 0 nor 1 nor white space.
  int foreign_characters = 0;
  QByteArray bytes() const;
};

// Walks `text` (its 0s and 1s; white space is passed over) from the root
// of the listing's tree. Nothing decodes without a tree, or from a tree
// that is a single leaf.
DecodedBits decodedBits(const codec::CodeListing& listing, const QString& text);

}  // namespace vorsel::ui
