#!/usr/bin/env bash
# Takes screenshots of the main window under a real X server (Xvfb):
# docs/screenshot-main.png at start, docs/screenshot-text.png with a text
# file in the preview. Usage: scripts/screenshot.sh [BUILD_DIR] (default build).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
program="$build_dir/bin/vorsel"
if [[ ! -x "$program" ]]; then
  echo "screenshot.sh: $program not found; build first" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

sample="$work/пример.txt"
printf '%s\n' 'Архиватор кодами Хаффмана.' \
  'Эта строка показана в области просмотра текста.' \
  'Текст можно править, но он никогда не сохраняется.' > "$sample"

# Shoots one run of the program: $1 the output file, the rest its arguments.
shoot() {
  export OUTPUT=$1
  shift
  xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" bash -c '
    "$0" "$@" &
    pid=$!
    # The window is up and painted well within this time.
    sleep 3
    /usr/bin/import -window root "$OUTPUT"
    kill "$pid"
  ' "$program" "$@"
}

shoot "$PWD/docs/screenshot-main.png"
shoot "$PWD/docs/screenshot-text.png" "$sample"
echo "Wrote docs/screenshot-main.png and docs/screenshot-text.png"
