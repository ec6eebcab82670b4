#!/usr/bin/env bash
# Cross-builds Vorsel for 64-bit Windows with mingw-w64 into build-windows:
# the window and huf against the Qt that scripts/windows-qt.sh builds (or
# takes from its cache), runs every test there under wine (the window's on
# Qt's offscreen platform), and checks that huf.exe and the Linux huf make
# the same archives byte for byte and restore each other's.
#
# Usage: scripts/windows-test.sh [LINUX_BUILD_DIR]
# LINUX_BUILD_DIR (default: build) holds the Linux huf to compare with.
# scripts/setup.sh installs the compiler and wine; this script installs
# nothing. scripts/windows-package.sh then packs build-windows.
set -euo pipefail

fail() {
  echo "windows-test: FAILED: $*" >&2
  exit 1
}

linux_build=$(realpath -- "${1:-build}")
cd "$(dirname "$0")/.."
build=$PWD/build-windows
linux_huf=$linux_build/bin/huf
[[ -x $linux_huf ]] || fail "no Linux huf in $linux_build"

qt=$(bash scripts/windows-qt.sh)
# The bench races zlib and libzstd, which this system has for Linux only.
# GoogleTest's cases are listed when ctest starts, one program after the
# other, rather than by the build, where a program started under wine on a
# busy machine can miss the listing's 5 s.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DVORSEL_CODEC_ONLY=OFF \
  -DVORSEL_WINDOWS_QT="$qt" -DVORSEL_BENCH=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST
wine=$(sed -n 's/^VORSEL_WINE:FILEPATH=//p' "$build/CMakeCache.txt")
[[ -x $wine ]] || fail "wine not found; scripts/setup.sh installs wine64"

# The first wine call creates its configuration, which takes longer than
# test discovery waits; create it once, before the build discovers the tests.
# mscoree and mshtml off: no offer to install .NET or a browser engine.
export WINEPREFIX=$build/wine WINEDEBUG=-all
# wine turns file names into Windows names through the locale's character
# set: under the POSIX locale of a bare system a Cyrillic name cannot be
# opened at all. C.UTF-8 is in every Debian's libc, no locales package needed.
if [[ $(locale charmap 2>/dev/null) != UTF-8 ]]; then
  export LC_ALL=C.UTF-8
fi
wineserver=$(dirname "$wine")/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  WINEDLLOVERRIDES="mscoree,mshtml=" "$wine" wineboot --init ||
    fail "wine could not create its prefix $WINEPREFIX (wineboot --init ended with status $?)"
  "$wineserver" --wait
fi

# One wine server for the whole run: the test discovery of the build and the
# tests started in parallel while a server of the prefix is ending would find
# none, start their own and time out or fail at once.
# Its helper processes (services, the desktop) start with the first program
# and stay: they must not hold a test's output pipe open, so a program of
# ours starts them with its output going nowhere.
# (An earlier run of this prefix's server, left persistent, is told so again:
# that answers 2.)
"$wineserver" --persistent || (($? == 2))
trap '"$wineserver" --kill || true' EXIT
"$wine" cmd /c exit >/dev/null 2>&1 </dev/null ||
  fail "wine could not start a program in $WINEPREFIX (cmd /c exit ended with status $?)"
cmake --build "$build" --parallel
# Every test runs under wine but one: the codec's, huf's and the window's.
# Cases that only make sense on POSIX systems skip themselves on Windows and
# say why.
# archive_contents_job_test waits: in some clones (under /tmp) its
# PictureKeepsTheWholeFile never ends under wine and prints nothing, three
# tries of 120 s, while its text, damaged-archive and cancel cases pass; it
# runs on Linux as before.
# Under wine on a loaded machine a test program now and then fails to start
# or stalls (different ones each run, each passes alone): a failed test
# runs again, up to three times in all.
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --repeat until-pass:3 \
  --exclude-regex '^archive_contents_job_test$'

echo "== huf.exe and the Linux huf: the same archives"
huf_exe=$build/bin/huf.exe
scratch=$(mktemp -d)
trap 'cd / && rm -rf "$scratch"; "$wineserver" --kill || true' EXIT
cd "$scratch"
head -c 0 /dev/null >empty
printf 'abracadabra' >abracadabra
head -c 3000000 /dev/urandom >random.bin
# Text-mode traps: CR LF, lone CR and LF, and 0x1A.
for _ in $(seq 2000); do printf 'строка\r\nline\n\r\x1a\x1a'; done >'Отчёт за май.txt'
cat "$linux_huf" "$linux_huf" >'two copies of huf'
seq 200000 >numbers.txt
# Long enough for the codec's threads to share the work.
seq 3000000 >more-numbers.txt
for input in empty abracadabra random.bin 'Отчёт за май.txt' 'two copies of huf' numbers.txt \
  more-numbers.txt; do
  "$linux_huf" -c -- "$input" >linux.HUF
  "$wine" "$huf_exe" -c -- "$input" >windows.HUF
  cmp linux.HUF windows.HUF || fail "archives of '$input' differ"
  "$wine" "$huf_exe" -dc linux.HUF | cmp - "$input" || fail "huf.exe restores '$input' wrongly"
  "$linux_huf" -dc windows.HUF | cmp - "$input" || fail "huf restores '$input' wrongly"
  # By name too: the Windows file layer rather than the standard streams.
  "$wine" "$huf_exe" -f -o windows-by-name.HUF -- "$input"
  cmp linux.HUF windows-by-name.HUF || fail "archive of '$input' by name differs"
  echo "same archive: $input ($(stat -c %s -- "$input") bytes)"
done
echo "huf.exe: $(stat -c %s "$huf_exe") bytes"
