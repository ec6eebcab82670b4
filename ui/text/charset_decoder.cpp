/*
 * Decodes bytes through Qt's converter or, on Windows, through a system code page when Qt does not
 * know the name; a nonzero code_page_ selects that second path.
 */
#include "ui/text/charset_decoder.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include "ui/text/windows_code_page.h"
#endif

namespace vorsel::text {

CharsetDecoder::CharsetDecoder(const QByteArray& name, QStringConverter::Flags flags)
    : qt_(name.constData(), flags) {
#ifdef Q_OS_WIN
  if (!qt_.isValid()) code_page_ = windowsCodePage(name);
#endif
}

QString CharsetDecoder::decode(QByteArrayView bytes) {
#ifdef Q_OS_WIN
  if (code_page_ != 0) {
    // MultiByteToWideChar treats a size of zero as an error.
    if (bytes.isEmpty()) return {};
    const int size = static_cast<int>(bytes.size());
    // This call only measures; with an explicit size no terminating NUL is added to the count.
    const int length = ::MultiByteToWideChar(code_page_, 0, bytes.data(), size, nullptr, 0);
    QString text(length, Qt::Uninitialized);
    ::MultiByteToWideChar(code_page_, 0, bytes.data(), size,
                          reinterpret_cast<wchar_t*>(text.data()), length);
    return text;
  }
#endif
  return qt_.decode(bytes);
}

}  // namespace vorsel::text
