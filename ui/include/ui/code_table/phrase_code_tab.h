// «Код фразы»: a line of text coded with the file's table, byte by byte,
// each byte's bits in a colour of its own, with the totals against 8 bits a
// byte and the bytes the table cannot code; and a line of 0s and 1s decoded
// with the file's tree, showing where each code ends and where the bits
// run out.
#pragma once

#include <QWidget>

#include "codec/code_listing.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTextBrowser;

namespace vorsel::ui {

class PhraseCodeTab : public QWidget {
  Q_OBJECT

 public:
  explicit PhraseCodeTab(QWidget* parent = nullptr);

  // The phrase starts in `charset`, the file's own as the text preview reads
  // it; UTF-8 and windows-1251 are offered beside it.
  void setListing(const codec::CodeListing& listing, const QByteArray& charset);

  QLineEdit* phraseLine() const { return phrase_; }
  QLineEdit* bitsLine() const { return bits_; }
  QComboBox* encodingBox() const { return encoding_; }
  // The coded bits and their totals as the user reads them.
  QString codedText() const;
  QString decodedText() const;

 private:
  void codePhrase();
  void decodeBits();
  QByteArray phraseBytes() const;
  QByteArray charset() const;

  codec::CodeListing listing_;
  QLineEdit* phrase_;
  QComboBox* encoding_;
  QTextBrowser* coded_;
  QLabel* coded_totals_;
  QLineEdit* bits_;
  QTextBrowser* decoded_;
  QLabel* decoded_totals_;
};

}  // namespace vorsel::ui
