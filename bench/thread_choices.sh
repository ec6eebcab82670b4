#!/usr/bin/env bash
# Whether the default thread count is ever slower than one thread: huf on
# every core (-T0, the default) against -T1 through a file on disk to
# /dev/null, for text from 1 KiB to 100 MB and for three data parts whose
# chunk walks do not fall into step. Prints the medians over interleaved
# rounds, both ways, and their ratio (above 1: the default is slower).
#   bench/thread_choices.sh [BUILD_FOLDER] [RUNS]
set -euo pipefail
export LC_ALL=C  # a decimal point in $EPOCHREALTIME

build=${1:-build}
runs=${2:-30}
huf="$(realpath "$build/bin/huf")"
folder=$(mktemp -d -p "${TMPDIR:-/tmp}" vorsel-threads.XXXXXX)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

# Text: the GNU GPL again and again, cut to each size.
license=/usr/share/common-licenses/GPL-3
for _ in $(seq $((100000000 / $(stat -c %s "$license") + 1))); do cat "$license"; done > text
head -c 100000000 text > text-100MB
rm text
for size in 1K 64K 1M 4M 16M 32M; do head -c "$size" text-100MB > "text-$size"; done

ones() { head -c "$1" /dev/zero | tr '\0' "$2"; }
# 3 'Y', 20,000,001 'A' (a 1-bit code), 20,000,000 'X' (a 2-bit code whose
# run begins at an odd bit, between the two bits of every chunk's first code).
{ printf YYY; ones 20000001 A; ones 20000000 X; } > runs
# Hand-made archives (header, node records at a bias of 300) whose data is
# one 0 and then ones: the codes 0/10/11 and 0/10/110/1110/1111 of ones start
# at odd bits and at bits 1 mod 4, and every chunk starts inside one.
record() { printf "\\$(printf %o $(($1 >> 8)))\\$(printf %o $(($1 & 255)))"; }
craft() {
  local name=$1; shift
  { printf 'HUF\010\000'; printf "\\$(printf %o $(($# / 3)))"
    while (($#)); do record $(($1 + 300)); record $(($2 + 300)); record $(($3 + 300))
      record $(($1 + 300)); shift 3; done
    printf '\177'; ones 10485760 '\377'; } > "$name"
}
craft ones-3-codes.HUF 256 99 98 257 256 97
craft ones-5-codes.HUF 256 101 100 257 256 99 258 257 98 259 258 97

# Runs the two commands in turn, round after round, so that a machine whose
# load drifts slows both alike, and prints the median of each in ms.
medians() {
  local -a first=() second=()
  local start round
  for ((round = 0; round < runs + 2; ++round)); do
    start=$EPOCHREALTIME; $1 > /dev/null 2>&1; first+=("$start $EPOCHREALTIME")
    start=$EPOCHREALTIME; $2 > /dev/null 2>&1; second+=("$start $EPOCHREALTIME")
  done
  for times in "${first[*]:2}" "${second[*]:2}"; do  # the first two rounds warm up
    # shellcheck disable=SC2086
    printf '%s %s\n' $times | awk '{ print ($2 - $1) * 1000 }' | sort -g |
      awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
  done
}
compare() {  # label, then the command line without its thread option
  local label=$1; shift
  mapfile -t t < <(medians "$huf -T1 $*" "$huf $*")
  awk -v l="$label" -v a="${t[0]}" -v b="${t[1]}" \
    'BEGIN { printf "%-36s %9.2f ms %9.2f ms %6.2f\n", l, a, b, b / a }'
}

printf "%-36s %12s %12s %6s\n" "" "-T1" "default" "ratio"
for file in text-1K text-64K text-1M text-4M text-16M text-32M text-100MB; do
  "$huf" -q -f -T1 "$file"
  compare "compress $file" -c "$file"
  compare "restore $file.HUF" -dc "$file.HUF"
done
"$huf" -q -f -T1 runs
compare "restore runs.HUF (Y, A, odd X)" -dc runs.HUF
compare "restore ones-3-codes.HUF" -dc ones-3-codes.HUF
compare "restore ones-5-codes.HUF" -dc ones-5-codes.HUF
