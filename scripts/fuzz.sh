#!/usr/bin/env bash
# Runs one libFuzzer target for a while: scripts/fuzz.sh TARGET SECONDS
# TARGET is archive_reader, round_trip, rtf_reader or text_decoding. The
# seed corpus in tests/fuzz/corpus/TARGET is copied, so the run never
# changes the repository; a crash leaves its input in build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS}

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVORSEL_FUZZ=ON -DBUILD_TESTING=ON >/dev/null
cmake --build build-fuzz --target "fuzz_$target" --parallel

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
if [[ -d "tests/fuzz/corpus/$target" ]]; then
  cp -r "tests/fuzz/corpus/$target/." "$corpus/"
fi
mkdir -p build-fuzz/artifacts
QT_QPA_PLATFORM=offscreen "build-fuzz/bin/fuzz_$target" "$corpus" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1
