#!/usr/bin/env bash
# Packs the Windows build as vorsel-VERSION-windows-x64.zip (one folder to
# unpack anywhere and run) and vorsel-VERSION-windows-x64-setup.exe (an
# installer made with NSIS), both in the build folder.
#
# Usage: scripts/windows-package.sh [WINDOWS_BUILD_DIR]
# WINDOWS_BUILD_DIR (default: build-windows) is a finished build of the
# window for Windows (scripts/windows-test.sh makes one). Prints the two
# files' paths.
set -euo pipefail

fail() {
  echo "windows-package: FAILED: $*" >&2
  exit 1
}

tree=$(realpath -- "$(dirname "$0")/..")
build=$(realpath -- "${1:-$tree/build-windows}")
[[ -f $build/bin/vorsel.exe ]] || fail "no vorsel.exe in $build/bin; build the window for Windows first"
command -v makensis >/dev/null || fail "makensis is missing; scripts/setup.sh installs nsis"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || fail "no project version in $build/CMakeCache.txt"
name=vorsel-$version-windows-x64

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
stage=$scratch/$name
cmake --install "$build" --prefix "$stage" >"$scratch/install.log" ||
  fail "cmake --install failed: $(cat "$scratch/install.log")"
# Neither the programs nor Qt need their symbols on a user's machine.
find "$stage" -name '*.exe' -o -name '*.dll' | xargs x86_64-w64-mingw32-strip --strip-unneeded

zip=$build/$name.zip
rm -f "$zip"
(cd "$scratch" && cmake -E tar cf "$zip" --format=zip "$name")

# The installer adds exactly the staged files and its uninstaller removes
# exactly those, so a folder the user chose keeps whatever else it holds.
files=$scratch/files.nsh
{
  echo '!macro Install'
  (cd "$stage" && find . -mindepth 1 -type d | sort) | while read -r folder; do
    printf '  CreateDirectory "$INSTDIR\\%s"\n' "${folder#./}"
  done
  (cd "$stage" && find . -type f | sort) | while read -r file; do
    folder=$(dirname "${file#./}")
    [[ $folder == . ]] && folder= || folder=\\$folder
    printf '  SetOutPath "$INSTDIR%s"\n  File "%s"\n' "${folder//\//\\}" "$stage/${file#./}"
  done
  echo '  SetOutPath "$INSTDIR"'
  echo '!macroend'
  echo '!macro Uninstall'
  (cd "$stage" && find . -type f | sort) | while read -r file; do
    printf '  Delete "$INSTDIR\\%s"\n' "$(printf '%s' "${file#./}" | tr / '\\')"
  done
  (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r folder; do
    printf '  RMDir "$INSTDIR\\%s"\n' "$(printf '%s' "${folder#./}" | tr / '\\')"
  done
  echo '!macroend'
} >"$files"

setup=$build/$name-setup.exe
makensis -V2 -NOCD \
  -DVERSION="$version" -DSTAGE="$stage" -DFILES="$files" -DOUTFILE="$setup" \
  -DICON="$tree/packaging/windows/vorsel.ico" \
  -DINSTALLED_KB="$(du -sk "$stage" | cut -f1)" \
  "$tree/packaging/windows/vorsel.nsi" >"$scratch/makensis.log" 2>&1 ||
  fail "makensis failed: $(cat "$scratch/makensis.log")"
echo "windows-package: $(du -h "$zip" | cut -f1) $zip" >&2
echo "windows-package: $(du -h "$setup" | cut -f1) $setup" >&2
echo "$zip"
echo "$setup"
