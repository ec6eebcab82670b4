/*
 * Codes a typed phrase with the codes of a listing and decodes typed bits back into bytes and
 * text. The two halves work apart but share listing_ and the charset, which is held nowhere but in
 * the encoding box. codePhrase and decodeBits each rebuild their whole pane from the current
 * input, so they can be called at any time after a change. A change of text or bits runs one of
 * them; a new encoding or listing runs both.
 */
#include "ui/code_table/phrase_code_tab.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTextBrowser>

#include "codec/code_listing_csv.h"
#include "ui/code_table/node_labels.h"
#include "ui/code_table/phrase_code.h"
#include "ui/code_table/russian_count.h"
#include "ui/state/russian_format.h"
#include "ui/text/charset_decoder.h"
#include "ui/text/charset_encoder.h"

namespace vorsel::ui {
namespace {

const char* const kWindows1251 = "windows-1251";

// A light colour of its own for every byte value, so that the same byte
// reads alike wherever it stands.
QString valueColour(std::uint8_t value) {
  // 47 and 360 have no common factor, so the 256 values get different hues, and neighbours lie far
  // apart: 65 gives 3055 % 360 = 175 and 66 gives 222. The low saturation keeps black text
  // readable on top.
  return QColor::fromHsv(value * 47 % 360, 70, 255).name();
}

bool isWindows1251(const QByteArray& charset) {
  return charset.compare(kWindows1251, Qt::CaseInsensitive) == 0;
}

// What a byte is called under its bits: the character, as the table names
// it (windows-1251); in another charset its hex, unless it is ASCII.
QString byteName(std::uint8_t value, const QByteArray& charset) {
  // In UTF-8 a Cyrillic letter takes two bytes, neither of which is a character by itself: П
  // appears as D0 and 9F.
  if (value >= 0x80 && !isWindows1251(charset))
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
  return leafName(value);
}

// The html goes in as it is, so the caller must escape any text in it. The space after the span
// lets a long row of spans break into lines.
QString colouredSpan(const QString& colour, const QString& html) {
  return QStringLiteral("<span style=\"background-color:%1\">%2</span> ").arg(colour, html);
}

QString numberText(qulonglong value) { return russianLocale().toString(value); }

QString bitsText(qulonglong n) {
  return countOf(n, QStringLiteral("бит"), QStringLiteral("бита"), QStringLiteral("бит"));
}

QString bytesText(qulonglong n) {
  return countOf(n, QStringLiteral("байт"), QStringLiteral("байта"), QStringLiteral("байт"));
}

}  // namespace

PhraseCodeTab::PhraseCodeTab(QWidget* parent)
    : QWidget(parent),
      phrase_(new QLineEdit(this)),
      encoding_(new QComboBox(this)),
      coded_(new QTextBrowser(this)),
      coded_totals_(new QLabel(this)),
      bits_(new QLineEdit(this)),
      decoded_(new QTextBrowser(this)),
      decoded_totals_(new QLabel(this)) {
  phrase_->setPlaceholderText(QStringLiteral("Введите или вставьте текст"));
  bits_->setPlaceholderText(QStringLiteral("Нули и единицы, например 0110"));
  encoding_->setToolTip(QStringLiteral("В какие байты превращается текст"));
  for (QLabel* label : {coded_totals_, decoded_totals_}) {
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  auto* take_bits = new QPushButton(QStringLiteral("Декодировать эти биты"), this);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Текст:"), this), 0, 0);
  layout->addWidget(phrase_, 0, 1);
  layout->addWidget(encoding_, 0, 2);
  layout->addWidget(coded_, 1, 0, 1, 3);
  layout->addWidget(coded_totals_, 2, 0, 1, 2);
  layout->addWidget(take_bits, 2, 2);
  layout->addWidget(new QLabel(QStringLiteral("Биты:"), this), 3, 0);
  layout->addWidget(bits_, 3, 1, 1, 2);
  layout->addWidget(decoded_, 4, 0, 1, 3);
  layout->addWidget(decoded_totals_, 5, 0, 1, 3);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(1, 1);
  layout->setRowStretch(4, 1);

  connect(phrase_, &QLineEdit::textChanged, this, &PhraseCodeTab::codePhrase);
  connect(encoding_, &QComboBox::currentIndexChanged, this, [this] {
    codePhrase();
    decodeBits();
  });
  connect(bits_, &QLineEdit::textChanged, this, &PhraseCodeTab::decodeBits);
  // Setting the text runs decodeBits through textChanged. If the bits are the same as before no
  // signal comes, and the pane is already up to date.
  connect(take_bits, &QPushButton::clicked, this,
          [this] { bits_->setText(codedPhrase(listing_, phraseBytes()).bitText()); });
  // With an empty listing the encoding box gets its entries and both panes their hints before a
  // real listing arrives.
  setListing({}, "UTF-8");
}

void PhraseCodeTab::setListing(const codec::CodeListing& listing, const QByteArray& charset) {
  listing_ = listing;
  // Without the blocker, clearing and refilling the box would run both halves on a half-filled
  // list, at one moment with an empty charset name. They are called once at the end instead.
  const QSignalBlocker quiet(encoding_);
  encoding_->clear();
  encoding_->addItems({QStringLiteral("UTF-8"), QString::fromLatin1(kWindows1251)});
  const int offered = encoding_->findText(QString::fromLatin1(charset), Qt::MatchFixedString);
  // The search ignores case, so WINDOWS-1251 finds the entry above. Another charset, say KOI8-R,
  // is appended as the third entry and selected with index 3 - 1 = 2. The clear above drops it
  // again when the next listing comes.
  if (offered == -1) encoding_->addItem(QString::fromLatin1(charset));
  encoding_->setCurrentIndex(offered == -1 ? encoding_->count() - 1 : offered);
  codePhrase();
  decodeBits();
}

QString PhraseCodeTab::codedText() const {
  return coded_->toPlainText() + '\n' + coded_totals_->text();
}

QString PhraseCodeTab::decodedText() const {
  return decoded_->toPlainText() + '\n' + decoded_totals_->text();
}

QByteArray PhraseCodeTab::charset() const { return encoding_->currentText().toLatin1(); }

// The bytes depend on the chosen encoding as well as on the text, so they are made afresh for each
// use.
QByteArray PhraseCodeTab::phraseBytes() const {
  return text::CharsetEncoder(charset()).encode(phrase_->text());
}

void PhraseCodeTab::codePhrase() {
  const QByteArray charset = this->charset();
  const CodedPhrase phrase = codedPhrase(listing_, phraseBytes());
  QString html;
  QString missing;
  for (const CodedByte& coded : phrase.bytes) {
    // The phrase may contain characters such as < or &, which the pane would otherwise read as
    // markup.
    const QString name = byteName(coded.value, charset).toHtmlEscaped();
    if (coded.code) {
      html +=
          colouredSpan(valueColour(coded.value),
                       QStringLiteral("%1&nbsp;<b>%2</b>")
                           .arg(name, QString::fromStdString(codec::CodeBitsText(*coded.code))));
    } else {
      // A byte value that doesn't occur in the listing has no code. It is struck out in its place,
      // so that the row still shows the whole phrase.
      html += QStringLiteral(
                  "<span style=\"background-color:#ffd0d0;color:#b00000\"><s>%1</s>&nbsp;нет "
                  "кода</span> ")
                  .arg(name);
      if (!missing.contains(name)) missing += (missing.isEmpty() ? "" : ", ") + name;
    }
  }
  coded_->setHtml(html);
  // Returning here also keeps the percentage below from dividing by zero.
  if (phrase.bytes.empty()) {
    coded_totals_->setText(
        QStringLiteral("Биты каждого байта появятся здесь, по цвету на значение."));
    return;
  }
  // Eight bits are counted for each byte, with or without a code. For 3 bytes coded in 13 bits the
  // totals say 13 bits, (13 + 7) / 8 = 2 bytes, against 24 bits and 3 bytes, or 54.2 %.
  const std::uint64_t plain_bits = 8 * phrase.bytes.size();
  QString totals =
      QStringLiteral("%1 (%2) вместо %3 (%4) по 8 бит на байт: %5 % от исходного.")
          .arg(bitsText(phrase.bits), bytesText((phrase.bits + 7) / 8), bitsText(plain_bits),
               bytesText(phrase.bytes.size()),
               russianLocale().toString(100.0 * double(phrase.bits) / double(plain_bits), 'f', 1));
  if (phrase.uncodable != 0) {
    totals += QStringLiteral(
                  " Байтов без кода: %1 (%2) — этих значений нет в файле, и его таблица не может "
                  "их закодировать.")
                  .arg(numberText(phrase.uncodable), missing);
  }
  coded_totals_->setText(totals);
}

void PhraseCodeTab::decodeBits() {
  const QByteArray charset = this->charset();
  const QString text = bits_->text();
  const DecodedBits decoded = decodedBits(listing_, text);
  QString bits;
  // The positions in decoded.codes count only the digits, so spaces and other characters must go
  // before mid and right cut pieces out: "01 10x" becomes "0110".
  for (const QChar c : text) {
    if (c == u'0' || c == u'1') bits += c;
  }
  QString html;
  for (const DecodedCode& code : decoded.codes) {
    html += colouredSpan(valueColour(code.value),
                         QStringLiteral("<b>%1</b>&nbsp;%2")
                             .arg(bits.mid(code.first_bit, code.length),
                                  byteName(code.value, charset).toHtmlEscaped()));
  }
  // The input may stop in the middle of a code. These last digits belong to no entry in
  // decoded.codes and are shown after them with an ellipsis.
  if (decoded.dangling_bits != 0) {
    html += QStringLiteral(
                "<span style=\"background-color:#ffd0d0;color:#b00000\"><b>%1</b>&nbsp;…</span>")
                .arg(bits.right(decoded.dangling_bits));
  }
  const QByteArray bytes = decoded.bytes();
  // The bytes are decoded together, not code by code, because one character may need several bytes
  // and so several codes.
  const QString restored = text::CharsetDecoder(charset, {}).decode(bytes);
  if (!bytes.isEmpty()) html += QStringLiteral("<p>Текст: %1</p>").arg(restored.toHtmlEscaped());
  decoded_->setHtml(html);

  // Input without a single 0 or 1 ends here too and gets the hint instead of totals.
  if (bits.isEmpty()) {
    decoded_totals_->setText(
        QStringLiteral("Биты идут по дереву от корня: 1 — к одному потомку, 0 — к другому; на "
                       "листе код кончается."));
    return;
  }
  QString totals = QStringLiteral("Кодов: %1, бит: %2.")
                       .arg(numberText(decoded.codes.size()), numberText(bits.size()));
  // Without a root there is nothing to walk, so this message replaces the count of codes; the
  // notes below are still added to it.
  if (listing_.root == codec::kNoChild)
    totals = QStringLiteral("У файла нет дерева: декодировать нечем.");
  if (decoded.dangling_bits != 0) {
    totals += QStringLiteral(" Последние биты (%1) не доходят до листа: на них код не кончается.")
                  .arg(numberText(decoded.dangling_bits));
  }
  if (decoded.foreign_characters != 0) {
    totals += QStringLiteral(" Пропущено знаков, кроме 0 и 1: %1.")
                  .arg(numberText(decoded.foreign_characters));
  }
  decoded_totals_->setText(totals);
}

}  // namespace vorsel::ui
