#!/usr/bin/env bash
# Runs one libFuzzer target for a while: scripts/fuzz.sh TARGET SECONDS
# TARGET is archive_reader, round_trip, rtf_reader, text_decoding or
# bmp_reader. The target's seed corpus (tests/fuzz/corpus/TARGET for the
# codec's targets, tests/text/corpus/TARGET for the text preview's,
# tests/picture/corpus/TARGET for the BMP reader's) is copied, so the run
# never changes the repository; a crash leaves its input in
# build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?usage: scripts/fuzz.sh TARGET SECONDS}
seconds=${2:?usage: scripts/fuzz.sh TARGET SECONDS}

case "$target" in
  archive_reader | round_trip) seeds=tests/fuzz/corpus/$target ;;
  rtf_reader | text_decoding) seeds=tests/text/corpus/$target ;;
  bmp_reader) seeds=tests/picture/corpus/$target ;;
  *)
    echo "scripts/fuzz.sh: unknown target '$target'" >&2
    exit 2
    ;;
esac

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVORSEL_FUZZ=ON -DBUILD_TESTING=ON \
  ${VORSEL_WERROR:+-DCMAKE_COMPILE_WARNING_AS_ERROR=ON} >/dev/null
cmake --build build-fuzz --target "fuzz_$target" --parallel

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp -r "$seeds/." "$corpus/"
mkdir -p build-fuzz/artifacts
QT_QPA_PLATFORM=offscreen "build-fuzz/bin/fuzz_$target" "$corpus" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1
