/*
 * Checks the rich text reader by giving it small RTF strings and looking at the QTextDocument it
 * fills. The table-driven tests compare the plain text alone, and the later ones look up single
 * characters and compare the format each carries. Those tests use a character that occurs once in
 * the text as a marker, so that FormatOf() can find it without counted positions. Many inputs are
 * cut short or malformed, and their expected text fixes how the reader recovers.
 */
#include "ui/text/rtf_reader.h"

#include <QColor>
#include <QFont>
#include <QTest>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The format of the character at `index` of the document's plain text.
QTextCharFormat FormatAt(QTextDocument& document, int index) {
  QTextCursor cursor(&document);
  cursor.setPosition(index + 1);  // a cursor reports the format before it
  return cursor.charFormat();
}

// The format of the single occurrence of `marker` in the document.
QTextCharFormat FormatOf(QTextDocument& document, QChar marker) {
  // The plain text has one UTF-16 unit for each document position, paragraph ends included, so an
  // index in it serves as a position in the document.
  const QString text = document.toPlainText();
  const int index = static_cast<int>(text.indexOf(marker));
  // This only warns and the test goes on, so a marker must be unique in the text of its test. A
  // missing one gives index -1, and FormatAt() then looks at position 0.
  if (index < 0 || text.indexOf(marker, index + 1) >= 0) {
    qWarning() << "marker" << marker << "not found exactly once in" << text;
  }
  return FormatAt(document, index);
}

}  // namespace

class RtfReaderTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs this with the function of the same name without _data and runs that once for
  // each row. The column names must be those that QFETCH asks for.
  void RecognisesRichText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rich");
    QTest::newRow("rtf1 header") << QByteArray("{\\rtf1\\ansi x}") << true;
    // The mark is enough by itself: neither a version digit nor a closing brace is needed.
    QTest::newRow("bare mark") << QByteArray("{\\rtf") << true;
    QTest::newRow("mark cut short") << QByteArray("{\\rt") << false;
    // The mark must be the very first bytes, and in lower case as the next row shows.
    QTest::newRow("leading space") << QByteArray(" {\\rtf1}") << false;
    QTest::newRow("upper case") << QByteArray("{\\RTF1}") << false;
    QTest::newRow("plain text") << QByteArray("rtf") << false;
    QTest::newRow("empty") << QByteArray() << false;
  }
  void RecognisesRichText() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rich);
    QCOMPARE(vorsel::text::isRichText(bytes), rich);
  }

  void ReadsText_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QByteArray("{\\rtf1\\ansi Hello, world}") << u"Hello, world"_qs;
    // Line ends in the file are no text; a new paragraph comes only from \par.
    QTest::newRow("file line breaks ignored")
        << QByteArray("{\\rtf1 one\r\ntwo\nthree}") << u"onetwothree"_qs;
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1 one\\par two\\par\nthree}")
                                << u"one\ntwo\nthree"_qs;
    QTest::newRow("tab") << QByteArray("{\\rtf1 a\\tab b}") << u"a\tb"_qs;
    QTest::newRow("escaped characters") << QByteArray("{\\rtf1 a\\{b\\}c\\\\d}") << u"a{b}c\\d"_qs;
    // The first space after \b ends the control word and the second is text. The same holds after
    // \b0, which gives one space before each word.
    QTest::newRow("space after a word is its delimiter")
        << QByteArray("{\\rtf1\\b  two\\b0  spaces}") << u" two spaces"_qs;
    QTest::newRow("hex in default code page 1252")
        << QByteArray("{\\rtf1\\ansi caf\\'e9}") << u"café"_qs;
    // The bytes count from the code page's capital letters: 0xC0 is the first Cyrillic capital, so
    // 0xCF is the sixteenth, П, and 0xE0 is the small а.
    QTest::newRow("hex in code page 1251")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\'e0}")
        << u"Привет а"_qs;
    QTest::newRow("unknown code page keeps 1252")
        << QByteArray("{\\rtf1\\ansicpg77777 \\'e9}") << u"é"_qs;
    // One document mixes two code pages: charset 0 leaves \'e9 to 1252, and charset 204 has
    // \'cf\'f0\'e8 read as 1251. The nested \panose group must not end the entry of font 1.
    QTest::newRow("hex in the code page of the font's charset")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
               "{\\f1\\fnil\\fcharset204{\\*\\panose 0};}}\\f0 caf\\'e9 \\f1\\'cf\\'f0\\'e8}")
        << u"café При"_qs;
    // Byte 0xE0 would be à in 1252; charset 0 must not force that page on a document that names
    // 1251.
    QTest::newRow("ANSI font charset keeps the document code page")
        << QByteArray("{\\rtf1\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0\\'e0}")
        << u"а"_qs;
    // The text never selects a font, so \deff1 has to. It comes before the font table, so its
    // charset can be looked up only later.
    QTest::newRow("default font's charset")
        << QByteArray("{\\rtf1\\deff1{\\fonttbl{\\f1\\fcharset204 X;}}\\'e0}") << u"а"_qs;
    // The two bytes form one character, so they must be decoded together, not escape by escape.
    QTest::newRow("multi-byte code page 932")
        << QByteArray("{\\rtf1\\ansicpg932 \\'82\\'a0}") << u"あ"_qs;
    QTest::newRow("unicode with fallback skipped")
        << QByteArray("{\\rtf1 \\u1087?\\u1088?\\u1080\\'3f!}") << u"при!"_qs;
    // The parameter is a signed 16-bit number: -4064 + 65536 = 61472, which is 0xF020.
    QTest::newRow("negative unicode") << QByteArray("{\\rtf1 \\u-4064?}") << u"\uF020"_qs;
    // Leaves the document's group open, so each row using it adds the last brace. It ends on \f0,
    // so text outside an inner group is in Arial.
    const QByteArray symbol_fonts =
        "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\ftech\\fcharset2\\fprq2 Symbol;}"
        "{\\f2\\fnil\\fcharset2{\\*\\panose 05000000000000000000} Wingdings ;}}\\f0 ";
    // -3913 + 65536 is 0xF0B7, byte 0xB7 of a symbol font moved into the private-use area. The
    // reader is to give the real bullet U+2022, and \'b7 is the skipped fallback.
    QTest::newRow("Symbol bullet as private-use unicode")
        << symbol_fonts + "{\\f1 \\u-3913\\'b7}\\tab a}" << u"\u2022\ta"_qs;
    QTest::newRow("Symbol bullet as a byte") << symbol_fonts + "{\\f1\\'b7}x}" << u"\u2022x"_qs;
    // Plain letters are mapped through the Symbol font as well, and 0x2D becomes the minus sign
    // U+2212, not a hyphen.
    QTest::newRow("Symbol Greek letters and minus")
        << symbol_fonts + "{\\f1 abg\\'2d}}" << u"αβγ−"_qs;
    // The first character comes as byte 0xA7, the second as -3844 + 65536 = 0xF0FC, so both ways
    // of writing a symbol are mapped.
    QTest::newRow("Wingdings square bullet and check mark")
        << symbol_fonts + "{\\f2\\'a7\\u-3844?}}" << u"▪✔"_qs;
    // The mapping depends on the font: in Arial 0xF0B7 stays as it is and byte 0xB7 is the middle
    // dot of 1252.
    QTest::newRow("private-use unicode in another font stays")
        << symbol_fonts + "\\u-3913?\\'b7}" << u"\uF0B7·"_qs;
    // The two values are 0xD83D and 0xDE00. They must end up side by side, with the fallback
    // between them dropped, to form one character.
    QTest::newRow("surrogate pair")
        << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << u"\U0001F600"_qs;
    QTest::newRow("uc2 skips two") << QByteArray("{\\rtf1\\uc2 \\u1087\\'3f\\'3fx}") << u"пx"_qs;
    QTest::newRow("uc0 skips none") << QByteArray("{\\rtf1\\uc0 \\u1087 x}") << u"пx"_qs;
    QTest::newRow("uc restored by group end")
        << QByteArray("{\\rtf1{\\uc0 \\u1087}\\u1088?x}") << u"прx"_qs;
    // Three characters are still to be skipped when the group closes; the closing brace cancels
    // them, so xyz is kept.
    QTest::newRow("fallback ends at group end")
        << QByteArray("{\\rtf1\\uc3{\\u1087}xyz}") << u"пxyz"_qs;
    QTest::newRow("font table skipped")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier;}}\\f0 x}") << u"x"_qs;
    QTest::newRow("style sheet, info, header, footer skipped")
        << QByteArray(
               "{\\rtf1{\\stylesheet{\\s1 Heading;}}{\\info{\\title T}{\\author A}}"
               "{\\header H}{\\footer F}x}")
        << u"x"_qs;
    // The four bytes after the delimiting space are }{\} and must be passed over by count. Read as
    // RTF, they would upset the nesting of the groups.
    QTest::newRow("picture with binary data skipped")
        << QByteArray("{\\rtf1 a{\\pict\\bin4 }{\\}}b}") << u"ab"_qs;
    QTest::newRow("object skipped")
        << QByteArray("{\\rtf1 a{\\object{\\objdata 0102}}b}") << u"ab"_qs;
    // The \* mark lets a reader drop a group whose word it does not know, together with the groups
    // nested in it.
    QTest::newRow("ignorable destination skipped")
        << QByteArray("{\\rtf1{\\*\\generator Riched20 10.0;}a{\\*\\unknown {nested} x}b}")
        << u"ab"_qs;
    QTest::newRow("field shows its result")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}") << u"link"_qs;
    QTest::newRow("colour table holds no text")
        << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}x}") << u"x"_qs;
    // The brace that closes the first group ends the document, whatever follows it.
    QTest::newRow("text after the closing brace") << QByteArray("{\\rtf1 a}}}b{{{c") << u"a"_qs;
    // The length is given because QByteArray would otherwise stop at the NUL; 18 counts the 15
    // bytes of the document, CR, LF and the NUL.
    QTest::newRow("NUL and a line break after the closing brace")
        << QByteArray("{\\rtf1 a\\par b}\r\n\0", 18) << u"a\nb"_qs;
    QTest::newRow("inner groups do not end the document")
        << QByteArray("{\\rtf1{\\b a}{{b}}c}d") << u"abc"_qs;
    QTest::newRow("missing closing brace") << QByteArray("{\\rtf1{\\b a") << u"a"_qs;
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 a\\") << u"a"_qs;
    // An escape without two hex digits loses only its \' and the rest is read as text, here and in
    // the next row.
    QTest::newRow("hex cut short") << QByteArray("{\\rtf1 a\\'4") << u"a4"_qs;
    QTest::newRow("hex with a bad digit") << QByteArray("{\\rtf1 a\\'4zb}") << u"a4zb"_qs;
    // The count reaches past the input, so all that is left is taken as binary data and none of it
    // shows.
    QTest::newRow("binary length past the end")
        << QByteArray("{\\rtf1 a{\\pict\\bin999 xyz") << u"a"_qs;
    // The first number is far beyond 32 bits and the second is a negative size. The text around
    // them must come through whole.
    QTest::newRow("huge parameter")
        << QByteArray("{\\rtf1\\u99999999999999999999?x\\fs-999999 y}") << u"\uFFFFxy"_qs;
  }
  void ReadsText() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument document;
    vorsel::text::readRichText(rtf, document);
    QCOMPARE(document.toPlainText(), text);
  }

  // Compares the block's own text, because toPlainText() would turn the separator U+2028 into a
  // newline and hide the difference from \par.
  void LineBreakStaysInItsParagraph() {
    QTextDocument document;
    vorsel::text::readRichText("{\\rtf1 one\\line two}", document);
    QCOMPARE(document.blockCount(), 1);
    QCOMPARE(document.firstBlock().text(), u"one\u2028two"_qs);
  }

  void ReplacesEarlierContents() {
    QTextDocument document(u"old text"_qs);
    vorsel::text::readRichText("{\\rtf1 new}", document);
    QCOMPARE(document.toPlainText(), u"new"_qs);
  }

  void FormatsSpans() {
    QTextDocument document;
    vorsel::text::readRichText(
        "{\\rtf1 a\\b B\\b0 c\\i I\\i0 d\\ul U\\ulnone e\\ul V\\ul0 f\\b\\i\\ul X\\plain g}",
        document);
    QCOMPARE(document.toPlainText(), u"aBcIdUeVfXg"_qs);
    for (const QChar plain : u"acdefg"_qs) {
      const QTextCharFormat format = FormatOf(document, plain);
      QVERIFY2(
          format.fontWeight() == QFont::Normal && !format.fontItalic() && !format.fontUnderline(),
          qPrintable(u"plain "_qs + plain));
    }
    QCOMPARE(FormatOf(document, u'B').fontWeight(), QFont::Bold);
    QVERIFY(FormatOf(document, u'I').fontItalic());
    QVERIFY(FormatOf(document, u'U').fontUnderline());
    QVERIFY(FormatOf(document, u'V').fontUnderline());
    const QTextCharFormat all = FormatOf(document, u'X');
    QVERIFY(all.fontWeight() == QFont::Bold && all.fontItalic() && all.fontUnderline());
  }

  // A paragraph keeps its alignment and indents (twips, 15 to a pixel);
  // \pard resets them, and a group's end restores the outer ones.
  void ParagraphsKeepTheirAlignmentAndIndents() {
    QTextDocument document;
    vorsel::text::readRichText(
        "{\\rtf1\\pard\\qc Centred\\par\\pard\\qr Right\\par"
        "\\pard\\li720\\ri360\\fi-360 Indented\\par\\pard Plain\\par"
        "\\qj Justified\\par{\\qc Grouped\\par}After}",
        document);
    // Indented has \li720, \ri360 and \fi-360, and at 15 twips to a pixel that is 48, 24 and -24.
    // Grouped ends its paragraph inside the group, while \qc still holds; After then gets back the
    // \qj set before the group.
    const struct {
      const char* text;
      Qt::Alignment alignment;
      qreal left, right, first_line;
    } expected[] = {
        {"Centred", Qt::AlignHCenter, 0, 0, 0},   {"Right", Qt::AlignRight, 0, 0, 0},
        {"Indented", Qt::AlignLeft, 48, 24, -24}, {"Plain", Qt::AlignLeft, 0, 0, 0},
        {"Justified", Qt::AlignJustify, 0, 0, 0}, {"Grouped", Qt::AlignHCenter, 0, 0, 0},
        {"After", Qt::AlignJustify, 0, 0, 0},
    };
    QTextBlock block = document.begin();
    for (const auto& e : expected) {
      // Stops at a missing paragraph before its text and format are compared.
      QVERIFY2(block.isValid(), e.text);
      QCOMPARE(block.text(), QString(e.text));
      const QTextBlockFormat format = block.blockFormat();
      // The mask leaves out vertical flags, which share the same value.
      QVERIFY2((format.alignment() & Qt::AlignHorizontal_Mask) == e.alignment, e.text);
      QCOMPARE(format.leftMargin(), e.left);
      QCOMPARE(format.rightMargin(), e.right);
      QCOMPARE(format.textIndent(), e.first_line);
      block = block.next();
    }
  }

  // Each way of ending a shift is tried: the group's end for 2 and i, \nosupersub for s and \plain
  // for t. \super0 before q must not be taken for \super.
  void SuperscriptAndSubscript() {
    QTextDocument document;
    vorsel::text::readRichText(
        "{\\rtf1 x{\\super 2}y{\\sub i}z\\super s\\nosupersub n\\sub t\\plain p\\super0 q}",
        document);
    QCOMPARE(document.toPlainText(), u"x2yizsntpq"_qs);
    const struct {
      QChar marker;
      QTextCharFormat::VerticalAlignment vertical;
    } expected[] = {
        {u'x', QTextCharFormat::AlignNormal}, {u'2', QTextCharFormat::AlignSuperScript},
        {u'y', QTextCharFormat::AlignNormal}, {u'i', QTextCharFormat::AlignSubScript},
        {u'z', QTextCharFormat::AlignNormal}, {u's', QTextCharFormat::AlignSuperScript},
        {u'n', QTextCharFormat::AlignNormal}, {u't', QTextCharFormat::AlignSubScript},
        {u'p', QTextCharFormat::AlignNormal}, {u'q', QTextCharFormat::AlignNormal},
    };
    for (const auto& e : expected) {
      QCOMPARE(FormatOf(document, e.marker).verticalAlignment(), e.vertical);
    }
  }

  // Formatting is inherited inwards and undone at each closing brace: c turns bold off but keeps
  // the italic of b, and d has both again.
  void GroupsRestoreTheirFormatting() {
    QTextDocument document;
    vorsel::text::readRichText("{\\rtf1\\b a{\\i b{\\b0\\fs40 c}d}e}", document);
    QCOMPARE(document.toPlainText(), u"abcde"_qs);
    struct Expected {
      QChar character;
      bool bold;
      bool italic;
    };
    for (const Expected& e :
         {Expected{u'a', true, false}, Expected{u'b', true, true}, Expected{u'c', false, true},
          Expected{u'd', true, true}, Expected{u'e', true, false}}) {
      const QTextCharFormat format = FormatOf(document, e.character);
      QCOMPARE(format.fontWeight() == QFont::Bold, e.bold);
      QCOMPARE(format.fontItalic(), e.italic);
    }
    QCOMPARE(FormatOf(document, u'c').fontPointSize(), 20.0);
    // The size must be absent after the group, not merely different, since none was set outside
    // it.
    QVERIFY(!FormatOf(document, u'd').hasProperty(QTextFormat::FontPointSize));
  }

  void FontSizeInHalfPoints() {
    QTextDocument document;
    // \fs21 gives 10.5 points, so halves must survive. \fs without a number means 24 half-points,
    // which is 12 points, and \fs999999 is held to 1000 points.
    vorsel::text::readRichText("{\\rtf1\\fs40 a{\\fs21 b}c\\fs d\\fs999999 e}", document);
    QCOMPARE(FormatOf(document, u'a').fontPointSize(), 20.0);
    QCOMPARE(FormatOf(document, u'b').fontPointSize(), 10.5);
    QCOMPARE(FormatOf(document, u'c').fontPointSize(), 20.0);
    QCOMPARE(FormatOf(document, u'd').fontPointSize(), 12.0);
    QCOMPARE(FormatOf(document, u'e').fontPointSize(), 1000.0);
  }

  void ColoursFromTheColourTable() {
    QTextDocument document;
    // Entries are counted by semicolons. The empty one before the first semicolon is 0, red is 1,
    // blue is 2, and the second of the two semicolons at the end makes an empty entry 3. R follows
    // the inner group and is red again.
    vorsel::text::readRichText(
        "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;;}"
        "a\\cf1 r{\\cf2 b}R\\cf3 x\\cf9 y\\cf0 z}",
        document);
    QCOMPARE(document.toPlainText(), u"arbRxyz"_qs);
    QCOMPARE(FormatOf(document, u'r').foreground().color(), QColor(255, 0, 0));
    QCOMPARE(FormatOf(document, u'b').foreground().color(), QColor(0, 0, 255));
    QCOMPARE(FormatOf(document, u'R').foreground().color(), QColor(255, 0, 0));
    // The "auto" entries, an index past the table and \cf0: the default colour.
    for (const QChar uncoloured : u"axyz"_qs) {
      QVERIFY2(!FormatOf(document, uncoloured).hasProperty(QTextFormat::ForegroundBrush),
               qPrintable(uncoloured));
    }
  }

  void TextInSkippedGroupDoesNotChangeFormatting() {
    QTextDocument document;
    vorsel::text::readRichText("{\\rtf1{\\*\\x \\b}{\\fonttbl\\i}a}", document);
    const QTextCharFormat format = FormatOf(document, u'a');
    QVERIFY(format.fontWeight() == QFont::Normal && !format.fontItalic());
  }

  // A reader that called itself for each brace could run out of stack at this depth. The levels
  // must still be counted when flattened: one closing brace too many would end the document before
  // y.
  void DeepNestingIsFlattened() {
    constexpr int kDepth = 100000;
    QByteArray rtf = "{\\rtf1\\b ";
    rtf += QByteArray(kDepth, '{') + "\\b0 x" + QByteArray(kDepth, '}') + "y}";
    QTextDocument document;
    vorsel::text::readRichText(rtf, document);
    QCOMPARE(document.toPlainText(), u"xy"_qs);
    // A control word still takes effect at the deepest level.
    QCOMPARE(FormatOf(document, u'x').fontWeight(), QFont::Normal);
    // Every flattened group closed, the outer group's bold is back.
    QCOMPARE(FormatOf(document, u'y').fontWeight(), QFont::Bold);
  }
};

// Supplies main() with the application object that QTextDocument needs. The moc file is included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(RtfReaderTest)
#include "rtf_reader_test.moc"
