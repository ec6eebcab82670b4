// The text preview on its own: what it shows of a file in each charset and
// as rich text, how it wraps, the note under a text shown in part, a file
// that cannot be read, and the focus it gives back when hidden.
#include "ui/text/text_preview.h"

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QStringDecoder>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "codec/codec_error.h"
#include "test_folder.h"
#include "ui/text/charset_encoder.h"
#include "ui/text/preview_bounds.h"

namespace vorsel::text {
namespace {

QString LastLine(const TextPreview& preview) { return preview.document()->lastBlock().text(); }

class TextPreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void showsAFileInItsCharset_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("wrap");
    const QString russian = QStringLiteral("Съешь же ещё этих мягких французских булок");
    QTest::newRow("UTF-8") << russian.toUtf8() << russian << int(QTextOption::WordWrap);
    QTest::newRow("windows-1251") << text::CharsetEncoder("windows-1251").encode(russian) << russian
                                  << int(QTextOption::WordWrap);
    QTest::newRow("rich text") << QByteArray("{\\rtf1 {\\b Bold} plain}")
                               << QStringLiteral("Bold plain") << int(QTextOption::WordWrap);
    // A word longer than 1000 characters would take minutes to wrap at
    // word boundaries.
    QTest::newRow("one endless word")
        << QByteArray(1001, 'x') << QString(1001, 'x') << int(QTextOption::WrapAnywhere);
    QTest::newRow("a long word that still wraps")
        << QByteArray(1000, 'x') << QString(1000, 'x') << int(QTextOption::WordWrap);
  }
  void showsAFileInItsCharset() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(int, wrap);
    test_support::TestFolder folder;
    TextPreview preview;
    preview.showFile(folder.Write("notes.txt", bytes));
    QCOMPARE(preview.toPlainText(), text);
    QCOMPARE(int(preview.wordWrapMode()), wrap);
  }

  void richTextKeepsItsFormats() {
    TextPreview preview;
    preview.showStart("{\\rtf1 {\\b B}n}", 15);
    QTextCursor cursor(preview.document());
    cursor.setPosition(1);  // a cursor reports the format before it
    QCOMPARE(cursor.charFormat().fontWeight(), QFont::Bold);
    cursor.setPosition(2);
    QCOMPARE(cursor.charFormat().fontWeight(), QFont::Normal);
  }

  void aFileShownInPartSaysSo() {
    test_support::TestFolder folder;
    TextPreview preview;
    QByteArray lines;
    while (lines.size() <= kPreviewByteLimit) lines += "строка\n";
    preview.showFile(folder.Write("big.txt", lines));
    QCOMPARE(LastLine(preview), QStringLiteral("… показано начало файла: 1 МБ из 1 МБ."));
    // The first megabyte, to its last whole character: a line of 13 bytes
    // ("строка" and the line break), and the start of one more.
    const QString shown = preview.toPlainText();
    QCOMPARE(shown.count(QStringLiteral("строка")), kPreviewByteLimit / 13);
    QVERIFY(shown.endsWith(QStringLiteral("\nстро\n") + LastLine(preview)));

    preview.showStart("abc", qint64{5} << 20);
    QCOMPARE(preview.toPlainText(), QStringLiteral("abc\n… показано начало файла: 0 МБ из 5 МБ."));
    preview.showStart("abc", 3);
    QCOMPARE(preview.toPlainText(), QStringLiteral("abc"));
  }

  // The window's colour is for the area around the preview; the corner
  // between its scroll bars keeps the preview's own.
  void theScrollBarCornerKeepsItsColour() {
    const QColor chosen(Qt::red);
    for (const bool chosen_first : {true, false}) {
      QWidget window;
      QPalette coloured = window.palette();
      coloured.setColor(QPalette::Window, chosen);
      if (chosen_first) window.setPalette(coloured);
      TextPreview preview(&window);
      preview.resize(200, 150);
      if (!chosen_first) window.setPalette(coloured);
      window.resize(200, 150);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      const QImage shot = preview.grab().toImage();
      const QColor corner = shot.pixelColor(shot.width() - 4, shot.height() - 4);
      QVERIFY2(corner != chosen, chosen_first ? "chosen before" : "chosen after");
    }
  }

  void aMissingFileIsAnError() {
    test_support::TestFolder folder;
    TextPreview preview;
    preview.showStart("old", 3);
    QVERIFY_THROWS_EXCEPTION(codec::CodecError, preview.showFile(folder.Path("missing.txt")));
  }

  void hidingGivesTheFocusBackToTheWindow() {
    QWidget window;
    auto* preview = new TextPreview(&window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    preview->setFocus();
    QCOMPARE(window.focusWidget(), preview);
    preview->hide();
    QCOMPARE(window.focusWidget(), &window);
  }
};

}  // namespace
}  // namespace vorsel::text

QTEST_MAIN(vorsel::text::TextPreviewTest)
#include "text_preview_test.moc"
