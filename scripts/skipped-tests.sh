#!/usr/bin/env bash
# Lists the tests that the last ctest run in BUILD_DIR skipped, each with the
# reason it gave (GoogleTest's GTEST_SKIP and Qt Test's QSKIP), so that a run
# as an ordinary user, or without some tool, says what it did not prove.
# Usage: scripts/skipped-tests.sh BUILD_DIR
set -euo pipefail

log=${1:?usage: skipped-tests.sh BUILD_DIR}/Testing/Temporary/LastTest.log
[[ -f $log ]] || { echo "skipped-tests: no ctest log at $log" >&2; exit 1; }

awk '
  /^\[ RUN      \] / { test = $4; reason = ""; skipping = 0; traced = 0; next }
  /: Skipped$/ && test != "" { skipping = 1; next }
  /^\[  SKIPPED \] / && skipping {
    skipped[++count] = test ": " (reason == "" ? "(no reason given)" : reason)
    test = ""; skipping = 0; next
  }
  /^\[       OK \] |^\[  FAILED  \] / { test = ""; skipping = 0; next }
  skipping && /^Google Test trace:$/ { traced = 1; next }
  skipping && !traced && NF > 0 { reason = reason (reason == "" ? "" : " ") $0; next }
  /^SKIP   : / { sub(/^SKIP   : /, ""); skipped[++count] = $0; next }
  END {
    if (count == 0) { print "No test was skipped."; exit }
    print count (count == 1 ? " test" : " tests") " skipped here:"
    for (i = 1; i <= count; i++) print "  " skipped[i]
  }
' "$log"
