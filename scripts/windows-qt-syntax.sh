#!/usr/bin/env bash
# Debian has no Qt for Windows, so the window cannot be built for Windows
# here. This keeps its code honest all the same: every source of ui/,
# commands/ and app/ is compiled for syntax only with the mingw-w64 compiler
# against Debian's Qt headers, so POSIX calls and Linux-only headers show
# up as errors. Exits non-zero on the first file that fails.
set -euo pipefail
cd "$(dirname "$0")/.."

compiler=x86_64-w64-mingw32-g++-posix
qt=$(dirname "$(find /usr/include -maxdepth 3 -type d -path '*qt6/QtCore' | head -n 1)")
[[ -d $qt/QtWidgets ]] || {
  echo "windows-qt-syntax: Qt 6 headers not found" >&2
  exit 1
}
flags=(
  -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror
  # Debian's headers declare Qt's exports for ELF; mingw warns about each.
  -Wno-attributes
  -DUNICODE -D_UNICODE -DQT_CORE_LIB -DQT_GUI_LIB -DQT_WIDGETS_LIB
  -I. -I"$qt" -I"$qt/QtCore" -I"$qt/QtGui" -I"$qt/QtWidgets"
)
mapfile -t sources < <(find ui commands app -name '*.cpp' | sort)
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -I{} sh -c "$compiler $(printf '%q ' "${flags[@]}") {} || exit 255"
echo "windows-qt-syntax: ${#sources[@]} files compile for Windows"
