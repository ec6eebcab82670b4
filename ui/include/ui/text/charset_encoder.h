// Text to the bytes of one named charset, the counterpart of CharsetDecoder:
// Qt's converter where it knows the charset, else (on Windows, whose Qt has
// no ICU) the system's code page.
#pragma once

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>

namespace vorsel::text {

class CharsetEncoder {
 public:
  explicit CharsetEncoder(const QByteArray& name);

  bool isValid() const { return qt_.isValid() || code_page_ != 0; }
  // A character that the charset lacks becomes the charset's stand-in ('?').
  QByteArray encode(QStringView text);

 private:
  QStringEncoder qt_;
  unsigned code_page_ = 0;
};

}  // namespace vorsel::text
