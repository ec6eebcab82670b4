#!/usr/bin/env bash
# Installs what is missing, builds Vorsel and runs every test headless:
# the Release build's tests, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the codec's and huf's under ThreadSanitizer,
# a short run of each fuzz target, and the package test, the window and huf
# cross-built for Windows against a Qt built from Debian's sources (cached
# outside the tree) and tested under wine, the Windows ZIP and installer with
# a user's session under wine, and last the README's two commands in a fresh
# Debian 12
# root, which proves that scripts/setup.sh installs everything (it tests the
# committed HEAD). VORSEL_QUICK=1 runs the Release tests and the README's
# huf session only.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh test
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# Every build here treats a warning as an error; a plain cmake build does not.
export VORSEL_WERROR=1
# Identical sources compile once: across runs, and in the fresh root's
# builds, which share this cache. Paths inside the checkout are hashed
# relative to it, so another checkout of the same sources meets the same
# entries. A build folder configured before keeps its own choice.
export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}

# Qt for Windows, when no earlier run has cached it, is the longest build of
# all (half an hour on two cores): it starts now, at the lowest priority, so
# that it takes the cores the Linux stages leave idle while their tests wait
# on files, processes and timers. The Windows stage waits for it.
qt_build=
if [[ "${VORSEL_QUICK:-0}" != 1 ]]; then
  qt_log=$(mktemp --tmpdir vorsel-windows-qt.XXXXXX.log)
  # Its own process group (job control), so that a run that stops early
  # stops it too; an interrupted build goes on where it stopped the next
  # time. Not its own session: the scheduler shares the processor equally
  # between sessions, whatever their nice value.
  set -m
  nice -n 19 bash scripts/windows-qt.sh >/dev/null 2>"$qt_log" &
  qt_build=$!
  set +m
  trap '[[ -z $qt_build ]] || kill -- -"$qt_build" 2>/dev/null || true' EXIT
fi

echo "== Release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DBUILD_TESTING=ON -DVORSEL_BENCH=ON
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs"
bash scripts/skipped-tests.sh build
bash scripts/quick-start-test.sh build

if [[ "${VORSEL_QUICK:-0}" == 1 ]]; then
  exit 0
fi

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build and tests"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVORSEL_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-sanitize --parallel "$jobs"
# Qt's and fontconfig's one-time allocations at exit are not ours to free.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs"
bash scripts/skipped-tests.sh build-sanitize

echo "== ThreadSanitizer build of the codec and huf, and their tests"
bash scripts/thread-sanitizer-test.sh
bash scripts/skipped-tests.sh build-thread-sanitize

echo "== Fuzzing, 60 s a target"
for target in archive_reader round_trip rtf_reader text_decoding bmp_reader; do
  bash scripts/fuzz.sh "$target" 60
done

echo "== Windows: the window and huf cross-built with mingw-w64, tested under wine; ZIP, installer, a session"
qt_status=0
wait "$qt_build" || qt_status=$?
qt_build=
cat "$qt_log"
rm -f "$qt_log"
# On a failure the stage's own call below tries once more and stops with the reason.
[[ $qt_status == 0 ]] || echo "the background build of Qt for Windows ended with status $qt_status"
bash scripts/windows-test.sh build
bash scripts/windows-package.sh build-windows >/dev/null
bash scripts/windows-session-test.sh build-windows build

echo "== Package"
bash scripts/package-test.sh build

echo "== A fresh Debian 12 root: the README's commands where nothing is installed"
bash scripts/fresh-root-test.sh
