#!/usr/bin/env bash
# Builds the codec, huf and their tests with ThreadSanitizer into
# build-thread-sanitize and runs those tests: the codec counts, encodes and
# restores on worker threads, and a race there would change archive bytes
# only now and then. Qt is not built for ThreadSanitizer, so the window's
# code is not in this build. scripts/setup.sh installs clang and its
# sanitizer runtimes; this script installs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-thread-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVORSEL_CODEC_ONLY=ON -DVORSEL_THREAD_SANITIZE=ON \
  ${VORSEL_WERROR:+-DCMAKE_COMPILE_WARNING_AS_ERROR=ON}
cmake --build build-thread-sanitize --parallel "$(nproc)"
# ThreadSanitizer's runtime makes a file of its own in TMPDIR as huf starts
# (tsan.rodata.PID) and removes it at once, which an append-only folder
# refuses; the one test that points huf's TMPDIR at such a folder and counts
# the names left there runs in the other two builds only.
not_here='^HufFaultsTest\.RefusesFoldersAndFilesThatKeepTheirNames$'
echo "thread-sanitizer-test: not run here (TMPDIR in an append-only folder): $not_here"
# A report fails the test that made it, not only the run's log.
TSAN_OPTIONS=halt_on_error=1:abort_on_error=1:second_deadlock_stack=1 \
  ctest --test-dir build-thread-sanitize --output-on-failure --parallel "$(nproc)" \
  --exclude-regex "$not_here"
