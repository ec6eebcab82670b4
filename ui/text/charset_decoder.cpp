#include "ui/text/charset_decoder.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace vorsel::text {
namespace {

#ifdef Q_OS_WIN
// The Windows code page of a charset as uchardet and RTF name them.
unsigned windowsCodePage(const QByteArray& name) {
  const QByteArray lower = name.toLower();
  struct Named {
    const char* name;
    unsigned code_page;
  };
  static constexpr Named kNamed[] = {
      {"koi8-r", 20866},      {"koi8-u", 21866},       {"ibm866", 866},
      {"ibm855", 855},        {"mac-cyrillic", 10007}, {"x-mac-cyrillic", 10007},
      {"maccyrillic", 10007}, {"us-ascii", 20127},     {"ascii", 20127},
      {"tis-620", 874},       {"shift_jis", 932},      {"euc-jp", 20932},
      {"gb18030", 54936},     {"euc-kr", 51949},       {"big5", 950},
  };
  for (const Named& named : kNamed) {
    if (lower == named.name) return named.code_page;
  }
  // windows-1251, cp1251, ibm852, iso-8859-5 (28595) and their kin.
  for (const char* prefix : {"windows-", "cp", "ibm"}) {
    if (lower.startsWith(prefix)) return lower.sliced(qstrlen(prefix)).toUInt();
  }
  if (lower.startsWith("iso-8859-")) {
    const unsigned part = lower.sliced(9).toUInt();
    return part == 0 ? 0 : 28590 + part;
  }
  return 0;
}
#endif

}  // namespace

CharsetDecoder::CharsetDecoder(const QByteArray& name, QStringConverter::Flags flags)
    : qt_(name.constData(), flags) {
#ifdef Q_OS_WIN
  if (!qt_.isValid()) {
    const unsigned code_page = windowsCodePage(name);
    if (code_page != 0 && ::IsValidCodePage(code_page)) code_page_ = code_page;
  }
#endif
}

QString CharsetDecoder::decode(QByteArrayView bytes) {
#ifdef Q_OS_WIN
  if (code_page_ != 0) {
    if (bytes.isEmpty()) return {};
    const int size = static_cast<int>(bytes.size());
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
