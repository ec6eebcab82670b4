// The phrase coder codes as the archive writer does and walks bits as the
// reader does.
#include "ui/code_table/phrase_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/byte_sink.h"
#include "codec/byte_source.h"
#include "codec/code_listing.h"
#include "codec/codec.h"

namespace vorsel::ui {
namespace {

std::vector<std::uint8_t> Bytes(const QByteArray& text) { return {text.begin(), text.end()}; }

codec::CodeListing ListingOf(const QByteArray& text) {
  const std::vector<std::uint8_t> bytes = Bytes(text);
  codec::MemorySource source(bytes);
  return codec::ListSourceCodes(source);
}

// The data part of the archive the writer makes of `text`, as bit text:
// what follows the header and the records. The last byte holds its bits
// right-aligned, as many as the header's byte 3 says (0 for all eight).
QString ArchiveDataBits(const QByteArray& text, std::size_t records) {
  const std::vector<std::uint8_t> source = Bytes(text);
  codec::MemorySource input(source);
  codec::MemorySink output;
  codec::Compress(input, output);
  const std::vector<std::uint8_t>& archive = output.bytes();
  QString bits;
  for (std::size_t i = 6 + 8 * records; i < archive.size(); ++i) {
    const int held = i + 1 == archive.size() && archive[3] != 0 ? archive[3] : 8;
    for (int bit = held - 1; bit >= 0; --bit) bits += (archive[i] >> bit & 1) ? u'1' : u'0';
  }
  return bits;
}

TEST(PhraseCodeTest, APhraseGetsTheBitsTheArchiveWriterWrites) {
  const QByteArray cases[] = {
      "abracadabra",
      "zzzz",
      "Съешь же ещё этих мягких французских булок",
      QByteArray::fromHex("00ff00fe7f80"),
  };
  for (const QByteArray& text : cases) {
    SCOPED_TRACE(text.toHex().toStdString());
    const codec::CodeListing listing = ListingOf(text);
    const CodedPhrase phrase = codedPhrase(listing, text);
    EXPECT_EQ(phrase.uncodable, 0);
    EXPECT_EQ(phrase.bitText(), ArchiveDataBits(text, listing.nodes.size()));
    EXPECT_EQ(phrase.bits, static_cast<std::uint64_t>(phrase.bitText().size()));
    // And the tree walks them back.
    const DecodedBits decoded = decodedBits(listing, phrase.bitText());
    EXPECT_EQ(decoded.bytes(), text);
    EXPECT_EQ(decoded.dangling_bits, 0);
  }
}

TEST(PhraseCodeTest, BytesTheFileLacksAreMarkedAndCodeNothing) {
  const codec::CodeListing listing = ListingOf("abracadabra");
  const CodedPhrase phrase = codedPhrase(listing, "crab?");
  ASSERT_EQ(phrase.bytes.size(), 5u);
  EXPECT_EQ(phrase.uncodable, 1);
  EXPECT_FALSE(phrase.bytes[4].code.has_value());
  EXPECT_EQ(phrase.bitText(), QStringLiteral("0110001001"));
  EXPECT_EQ(phrase.bits, 10u);
}

TEST(PhraseCodeTest, BitsShowWhereEachCodeEndsAndWhereTheyRunOut) {
  const codec::CodeListing listing = ListingOf("abracadabra");
  const struct {
    QString bits;
    QByteArray bytes;
    std::vector<int> starts;
    int dangling;
    int foreign;
  } cases[] = {
      {"1001000", "abr", {0, 1, 4}, 0, 0},
      {"1 001 000", "abr", {0, 1, 4}, 0, 0},
      {"10", "a", {0}, 1, 0},
      {"01", "", {}, 2, 0},
      {"1x1 0", "aa", {0, 1}, 1, 1},
      {"", "", {}, 0, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.bits.toStdString());
    const DecodedBits decoded = decodedBits(listing, test.bits);
    EXPECT_EQ(decoded.bytes(), test.bytes);
    std::vector<int> starts;
    for (const DecodedCode& code : decoded.codes) starts.push_back(code.first_bit);
    EXPECT_EQ(starts, test.starts);
    EXPECT_EQ(decoded.dangling_bits, test.dangling);
    EXPECT_EQ(decoded.foreign_characters, test.foreign);
  }
  // An empty file has no tree to walk.
  EXPECT_TRUE(decodedBits(ListingOf(""), "0101").codes.empty());
}

}  // namespace
}  // namespace vorsel::ui
