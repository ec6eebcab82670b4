#!/usr/bin/env bash
# Makes packaging/windows/vorsel.ico, the program icon of the Windows build,
# from packaging/vorsel.svg: each size drawn from the SVG on its own, so the
# small ones stay sharp. The .ico is committed, so a Windows build needs
# neither tool; run this after changing the SVG.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
sizes=(16 24 32 48 64 256)
for size in "${sizes[@]}"; do
  rsvg-convert --width="$size" --height="$size" ../vorsel.svg --output="$scratch/$size.png"
done
files=()
for size in "${sizes[@]}"; do files+=("$scratch/$size.png"); done
/usr/bin/convert "${files[@]}" vorsel.ico
