/*
 * Encodes text through Qt's converter or, on Windows, through a system code page when Qt does not
 * know the name.
 */
#include "ui/text/charset_encoder.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include "ui/text/windows_code_page.h"
#endif

namespace vorsel::text {

CharsetEncoder::CharsetEncoder(const QByteArray& name) : qt_(name.constData()) {
#ifdef Q_OS_WIN
  if (!qt_.isValid()) code_page_ = windowsCodePage(name);
#endif
}

QByteArray CharsetEncoder::encode(QStringView text) {
#ifdef Q_OS_WIN
  if (code_page_ != 0) {
    if (text.isEmpty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
    const int size = static_cast<int>(text.size());
    // Measures first, so the buffer gets its exact length; the two null arguments let characters
    // missing from the code page become its default character, unreported.
    const int length =
        ::WideCharToMultiByte(code_page_, 0, wide, size, nullptr, 0, nullptr, nullptr);
    QByteArray bytes(length, Qt::Uninitialized);
    ::WideCharToMultiByte(code_page_, 0, wide, size, bytes.data(), length, nullptr, nullptr);
    return bytes;
  }
#endif
  return qt_.encode(text);
}

}  // namespace vorsel::text
