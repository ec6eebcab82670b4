/*
 * Turns a charset name into a Windows code page number, or 0 when the name is not recognised or
 * the system does not accept the page.
 */
#include "ui/text/windows_code_page.h"

#include <windows.h>

namespace vorsel::text {
namespace {

unsigned namedCodePage(const QByteArray& name) {
  // Names are matched in lower case, so new entries of kNamed must be lower case too.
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
    // toUInt() yields 0 for a tail that is not a number, which makes the name unknown.
    if (lower.startsWith(prefix)) return lower.sliced(qstrlen(prefix)).toUInt();
  }
  if (lower.startsWith("iso-8859-")) {
    const unsigned part = lower.sliced(9).toUInt();
    // Without the zero check an unreadable part would come out as 28590; part 15 gives 28605.
    return part == 0 ? 0 : 28590 + part;
  }
  return 0;
}

}  // namespace

unsigned windowsCodePage(const QByteArray& name) {
  const unsigned code_page = namedCodePage(name);
  return code_page != 0 && ::IsValidCodePage(code_page) ? code_page : 0;
}

}  // namespace vorsel::text
