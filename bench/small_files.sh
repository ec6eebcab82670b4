#!/usr/bin/env bash
# Many small files in one call: huf against zstd -q and gzip -1 (Debian's),
# 100 files of 1 KiB and of 64 KiB, each program compressing all of them
# into their own outputs beside them. Prints the medians over interleaved
# rounds in ms a file, and huf's over zstd's. huf makes every output durable
# (flushed, named, its folder flushed) before it exits; zstd and gzip flush
# nothing, so what huf pays above them is the price of that.
#
# The folder must be on a disk: a tmpfs flushes nothing and says nothing
# about the price of durability. FOLDER defaults to a new one beside the
# build folder; one on tmpfs or ramfs is refused. BEFORE_BUILD_FOLDER, when
# given, holds another huf (an earlier version) timed in the same rounds.
#   bench/small_files.sh [BUILD_FOLDER] [ROUNDS] [FOLDER] [BEFORE_BUILD_FOLDER]
set -euo pipefail
export LC_ALL=C  # a decimal point in $EPOCHREALTIME

build=${1:-build}
rounds=${2:-9}
huf="$(realpath "$build/bin/huf")"
parent=${3:-$(realpath "$build")}
before=${4:+$(realpath "$4/bin/huf")}
folder=$(mktemp -d -p "$parent" vorsel-small-files.XXXXXX)
trap '[[ -n "${VORSEL_KEEP_BENCH:-}" ]] || rm -rf "$folder"' EXIT
kind=$(stat -f -c %T "$folder")
case $kind in
  tmpfs | ramfs) echo "small_files.sh: $folder is on $kind, not on a disk" >&2; exit 2 ;;
esac
cd "$folder"
echo "folder: $folder ($kind, $(df --output=source "$folder" | tail -1))"

# Text: the GNU GPL, each file a different stretch of it.
license=/usr/share/common-licenses/GPL-3
for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28; do
  cat "$license"
done > text
files=100
for size in 1024 65536; do
  mkdir "$size"
  for i in $(seq $files); do
    head -c $((i * 7919 + size)) text | tail -c "$size" > "$size/file-$i.txt"
  done
done
sync

# One call over every file of `size`, the last round's outputs removed (and
# that synced) first; prints its wall time in ms.
timed() {
  local size=$1; shift
  rm -f "$size"/*.HUF "$size"/*.zst "$size"/*.gz
  sync
  local start=$EPOCHREALTIME
  "$@" "$size"/file-*.txt
  local end=$EPOCHREALTIME
  echo "($end - $start) * 1000" | bc -l
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-8s %10s %10s %10s %10s %10s %10s\n' size huf zstd gzip-1 huf/zstd huf/gzip \
  "${before:+before/zstd}"
for size in 1024 65536; do
  : > "huf-$size" ; : > "zstd-$size" ; : > "gzip-$size" ; : > "before-$size"
  for _ in $(seq "$rounds"); do
    timed "$size" "$huf" -q >> "huf-$size"
    timed "$size" zstd -q >> "zstd-$size"
    timed "$size" gzip -1 -k >> "gzip-$size"
    [[ -z $before ]] || timed "$size" "$before" -q >> "before-$size"
  done
  h=$(median < "huf-$size"); z=$(median < "zstd-$size"); g=$(median < "gzip-$size")
  printf '%-8s %10.3f %10.3f %10.3f %10.2f %10.2f' "$((size / 1024)) KiB" \
    "$(echo "$h / $files" | bc -l)" "$(echo "$z / $files" | bc -l)" "$(echo "$g / $files" | bc -l)" \
    "$(echo "$h / $z" | bc -l)" "$(echo "$h / $g" | bc -l)"
  [[ -z $before ]] || printf ' %10.2f (%.3f ms a file)' \
    "$(echo "$(median < "before-$size") / $z" | bc -l)" \
    "$(echo "$(median < "before-$size") / $files" | bc -l)"
  printf '\n'
done
echo "(ms a file, medians of $rounds interleaved rounds, $files files a call)"
