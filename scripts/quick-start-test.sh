#!/usr/bin/env bash
# Runs the README's first huf session, line by line in the order shown, with
# the programs of BUILD_DIR (default build), so that the README cannot drift
# from what huf does. The session is the block that starts with the line that
# puts the build on the PATH.
# Usage: scripts/quick-start-test.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}

session=$(awk '/^export PATH=\$PWD\/build\/bin:\$PATH$/ { inside = 1 } inside && /^```/ { exit } inside' README.md)
[[ -n $session ]] || { echo "quick-start-test: no huf session found in README.md" >&2; exit 1; }
session=${session//\$PWD\/build\/bin/$(realpath "$build_dir")/bin}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
log=$scratch/log
# -e, pipefail and -x: the first failing line stops the run and is the last
# one shown. The session's own scratch folder is made under ours.
if ! TMPDIR=$scratch bash -ex -o pipefail <<<"$session" >"$log" 2>&1; then
  tail -n 20 "$log" >&2
  echo "quick-start-test: the README's huf session failed at the last line shown" >&2
  exit 1
fi
echo "quick-start-test: the README's huf session ran, $(grep -c . <<<"$session") lines"
