#!/usr/bin/env bash
# Debian has no Qt for Windows, so the window cannot be built for Windows
# here. This keeps its code honest all the same: every source of ui/,
# commands/ and app/ and of their tests is compiled for syntax only with the
# mingw-w64 compiler against Debian's Qt headers, so POSIX calls and
# Linux-only headers show up as errors; the program's resources (icon,
# version) are compiled too. Exits non-zero on the first file that fails.
set -euo pipefail
cd "$(dirname "$0")/.."

compiler=x86_64-w64-mingw32-g++-posix
qt=$(dirname "$(find /usr/include -maxdepth 3 -type d -path '*qt6/QtCore' | head -n 1)")
[[ -d $qt/QtWidgets ]] || {
  echo "windows-qt-syntax: Qt 6 headers not found" >&2
  exit 1
}
# uchardet's header alone, without the rest of Linux's /usr/include, and
# empty stand-ins for what moc makes.
extra=$(mktemp -d)
trap 'rm -rf "$extra"' EXIT
ln -s /usr/include/uchardet "$extra/uchardet"
flags=(
  -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror
  # Qt's headers as for a static Qt: no DLL imports, which mingw would find
  # declared differently from one header to the next.
  -DQT_STATIC
  -DUNICODE -D_UNICODE
  -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB -DQT_CHARTS_LIB -DQT_SVG_LIB -DQT_TESTLIB_LIB
  -I. -Itests/support
  -I"$qt" -I"$qt/QtCore" -I"$qt/QtGui" -I"$qt/QtWidgets" -I"$qt/QtCharts" -I"$qt/QtSvg" -I"$qt/QtTest"
  -isystem "$extra"
  -isystem /usr/src/googletest/googletest/include -isystem /usr/src/googletest/googlemock/include
)
# With the tests of the window and the commands, which a Windows build runs.
mapfile -t sources < <(find ui commands app tests/ui tests/commands tests/support tests/picture \
  tests/text -name '*.cpp' | sort)
for moc in $(sed -n 's/^#include "\(.*\.moc\)"$/\1/p' "${sources[@]}"); do : >"$extra/$moc"; done
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -I{} sh -c "$compiler $(printf '%q ' "${flags[@]}") {} || exit 255"
printf '#define VORSEL_VERSION_COMMAS 0,0,0,0\n#define VORSEL_VERSION_TEXT "0"\n' \
  >"$extra/vorsel_version.h"
x86_64-w64-mingw32-windres -I"$extra" packaging/windows/vorsel.rc -O coff -o "$extra/vorsel_rc.o"
echo "windows-qt-syntax: ${#sources[@]} files and the resources compile for Windows"
