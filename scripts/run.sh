#!/usr/bin/env bash
# Installs what building and running need and is missing, builds Vorsel and
# starts it; the arguments go to the window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh run
# The tests and the benchmarks need the test set's packages; a build folder
# that scripts/test.sh made keeps them.
testing=()
[[ -f build/CMakeCache.txt ]] || testing=(-DBUILD_TESTING=OFF -DVORSEL_BENCH=OFF)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${testing[@]}"
cmake --build build --parallel
exec build/bin/vorsel "$@"
