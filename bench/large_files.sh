#!/usr/bin/env bash
# Compresses and restores two large files with huf and checks that the
# restored bytes are identical: a sparse 5 GiB file and a 3 GiB file of
# varied bytes. Prints the time and the peak resident memory of each run.
# Not part of the tests: it needs about 12 GiB of free disk in FOLDER.
#   bench/large_files.sh [BUILD_FOLDER] [FOLDER]
set -euo pipefail

build=${1:-build}
folder=${2:-$(mktemp -d -p "${TMPDIR:-/tmp}" vorsel-large.XXXXXX)}
huf="$(realpath "$build/bin/huf")"
mkdir -p "$folder"
trap 'rm -rf "$folder"' EXIT
cd "$folder"

truncate -s 5G sparse.bin
# Varied bytes: a repeating 64 MiB pattern of pseudo-random text and binary.
head -c 36M /dev/urandom | base64 -w 76 > varied.part
head -c 16M /dev/urandom >> varied.part
for _ in $(seq 48); do cat varied.part; done > varied.bin
rm varied.part

measure() {
  /usr/bin/time -f "%e s, peak %M KiB" "$@" 2>&1 >/dev/null | tail -1
}

for file in sparse.bin varied.bin; do
  size=$(stat -c %s "$file")
  echo "$file: $((size / 1048576)) MiB"
  echo "  compress:   $(measure "$huf" -f "$file")"
  echo "  archive:    $(stat -c %s "$file.HUF") bytes"
  echo "  decompress: $(measure "$huf" -f -o "$file.restored" -d "$file.HUF")"
  if cmp -s "$file" "$file.restored"; then echo "  identical"; else echo "  DIFFERENT"; exit 1; fi
  rm -f "$file.HUF" "$file.restored"
done
