#!/usr/bin/env bash
# Debian has no Qt for Windows, so the window cannot be built for Windows
# here. This keeps its code honest all the same: every source of ui/,
# commands/ and app/ is compiled for syntax only with the mingw-w64 compiler
# against Debian's Qt headers, so POSIX calls and Linux-only headers show
# up as errors; the program's resources (icon, version) are compiled too.
# Exits non-zero on the first file that fails.
set -euo pipefail
cd "$(dirname "$0")/.."

compiler=x86_64-w64-mingw32-g++-posix
qt=$(dirname "$(find /usr/include -maxdepth 3 -type d -path '*qt6/QtCore' | head -n 1)")
[[ -d $qt/QtWidgets ]] || {
  echo "windows-qt-syntax: Qt 6 headers not found" >&2
  exit 1
}
# uchardet's header alone, without the rest of Linux's /usr/include.
extra=$(mktemp -d)
trap 'rm -rf "$extra"' EXIT
ln -s /usr/include/uchardet "$extra/uchardet"
flags=(
  -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror
  # Debian's headers declare Qt's exports for ELF; mingw warns about each.
  -Wno-attributes
  -DUNICODE -D_UNICODE -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB -DQT_CHARTS_LIB
  -I. -I"$qt" -I"$qt/QtCore" -I"$qt/QtGui" -I"$qt/QtWidgets" -I"$qt/QtCharts"
  -isystem "$extra"
)
mapfile -t sources < <(find ui commands app -name '*.cpp' | sort)
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -I{} sh -c "$compiler $(printf '%q ' "${flags[@]}") {} || exit 255"
x86_64-w64-mingw32-windres -DVORSEL_VERSION_COMMAS=0,0,0,0 '-DVORSEL_VERSION_TEXT=\"0\"' \
  packaging/windows/vorsel.rc -O coff -o "$extra/vorsel_rc.o"
echo "windows-qt-syntax: ${#sources[@]} files and the resources compile for Windows"
