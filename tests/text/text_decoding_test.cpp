/*
 * Checks that raw bytes of a text file are turned into the right string and that the charset
 * reported for them agrees. A parameterized suite feeds byte strings to decodePlainText, and a
 * separate table puts similar bytes through plainTextCharset. Both tables build their legacy and
 * UTF-16 input with Encode, so a wrong encoder would fail these tests too.
 */
#include "ui/text/text_decoding.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/text/charset_encoder.h"

namespace vorsel::text {
namespace {

// Serves as both the source of encoded bytes and the expected result, so each character must exist
// in windows-1251 and KOI8-R as well as in Unicode.
const QString kRussian = QStringLiteral(
    "Привет, мир! Это короткий текст на русском языке, записанный в файл. "
    "Съешь же ещё этих мягких французских булок, да выпей чаю.");

// Through the window's own encoder: on Windows Qt's knows no code pages.
QByteArray Encode(const char* charset, const QString& text) {
  return CharsetEncoder(charset).encode(text);
}

struct DecodingCase {
  // Becomes the test name suffix, so it must be unique and hold only ASCII letters, digits and
  // underscores.
  std::string name;
  QByteArray bytes;
  QString expected;
};

// Printed by GoogleTest in failure messages and case names.
void PrintTo(const DecodingCase& c, std::ostream* out) { *out << c.name; }

class DecodePlainTextTest : public testing::TestWithParam<DecodingCase> {};

TEST_P(DecodePlainTextTest, GivesTheText) {
  EXPECT_EQ(decodePlainText(GetParam().bytes), GetParam().expected);
}

// The odd-byte case passes length 5 because its bytes contain a zero, where a plain literal would
// end: FF FE is dropped, 61 00 gives "a", and the lone 62 becomes U+FFFD. An "a" after a hex
// escape is spelled \x61, since the escape would otherwise swallow it as another digit.
INSTANTIATE_TEST_SUITE_P(
    Charsets, DecodePlainTextTest,
    testing::Values(
        DecodingCase{"Empty", {}, {}},
        DecodingCase{"Ascii", "Hello, world.\r\nSecond line\n", "Hello, world.\r\nSecond line\n"},
        DecodingCase{"Utf8", kRussian.toUtf8(), kRussian},
        DecodingCase{"Utf8BomDropped", "\xEF\xBB\xBF" + kRussian.toUtf8(), kRussian},
        DecodingCase{"Utf8BomDecidesDespiteInvalidBytes", "\xEF\xBB\xBF\x61\xFF", u"a\uFFFD"_qs},
        DecodingCase{"Utf16LittleEndianBom", "\xFF\xFE" + Encode("UTF-16LE", kRussian), kRussian},
        DecodingCase{"Utf16BigEndianBom", "\xFE\xFF" + Encode("UTF-16BE", kRussian), kRussian},
        DecodingCase{"Utf16OddByteAtTheEnd", QByteArray("\xFF\xFE\x61\0\x62", 5), u"a\uFFFD"_qs},
        DecodingCase{"OnlyTheFirstBomDropped", "\xEF\xBB\xBF\xEF\xBB\xBFx", u"\uFEFFx"_qs},
        DecodingCase{"Windows1251", Encode("windows-1251", kRussian), kRussian},
        DecodingCase{"Windows1251ShortWord", Encode("windows-1251", u"Привет"_qs), u"Привет"_qs},
        DecodingCase{"Koi8R", Encode("KOI8-R", kRussian), kRussian},
        // The detector still names UTF-8; the cut character is not dropped.
        DecodingCase{"Utf8CutInsideACharacter", "\xD0\x9F\xD1", u"П\uFFFD"_qs},
        // Bytes in which the detector finds no charset.
        DecodingCase{"UndetectedFallsBackToWindows1251", "\x80\x81\x82\x83", u"ЂЃ‚ѓ"_qs}),
    [](const testing::TestParamInfo<DecodingCase>& info) { return info.param.name; });

// The code table's phrase coder starts in the charset the preview reads.
TEST(PlainTextCharsetTest, NamesTheCharsetTheTextIsDecodedIn) {
  const struct {
    QByteArray bytes;
    const char* charset;
  } cases[] = {
      {"plain ASCII", "UTF-8"},
      {kRussian.toUtf8(), "UTF-8"},
      {"\xEF\xBB\xBF\x61\xFF", "UTF-8"},
      {"\xFF\xFE" + Encode("UTF-16LE", kRussian), "UTF-16LE"},
      {"\xFE\xFF" + Encode("UTF-16BE", kRussian), "UTF-16BE"},
      {Encode("windows-1251", kRussian), "WINDOWS-1251"},
      {Encode("KOI8-R", kRussian), "KOI8-R"},
      {"\x80\x81\x82\x83", "windows-1251"},
  };
  for (const auto& test : cases) {
    // Upper-casing both sides makes the comparison ignore letter case. A failure prints at most
    // the first 8 bytes, as 16 hex digits.
    EXPECT_EQ(plainTextCharset(test.bytes).toUpper(), QByteArray(test.charset).toUpper())
        << test.bytes.toHex().left(16).toStdString();
  }
}

}  // namespace
}  // namespace vorsel::text
