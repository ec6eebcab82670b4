// Bytes of one named charset ("windows-1251", "KOI8-R", "UTF-8") to text.
// Qt's own converter knows every charset where Qt is built with ICU, as
// Debian's is; the Windows build of Qt has no ICU and knows only the UTF
// encodings and Latin-1, so there the system's code pages decode the others.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

namespace vorsel::text {

class CharsetDecoder {
 public:
  CharsetDecoder(const QByteArray& name, QStringConverter::Flags flags);

  // False for a charset that neither Qt nor the system knows.
  bool isValid() const { return qt_.isValid() || code_page_ != 0; }
  // A byte that is no character of the charset becomes U+FFFD.
  QString decode(QByteArrayView bytes);

 private:
  QStringDecoder qt_;
  // The Windows code page, where Qt does not know the charset (else 0).
  unsigned code_page_ = 0;
};

}  // namespace vorsel::text
