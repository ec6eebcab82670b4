#!/usr/bin/env bash
# Looks at Vorsel's main window as a user would, on the X display that is
# current: waits until the window is mapped (while the process PID, which
# brings it up, is alive), takes a picture of it and checks that
#   - its chrome at the top (menu, toolbar, status panels) reads, through
#     OCR, the Russian texts a new window shows in its status panels, and
#   - below the chrome, the whole client area is the window's background
#     colour (black).
# A window that paints nothing, draws boxes for missing glyphs or garbles the
# texts fails. The picture is kept in SHOT.
# Usage: scripts/window-check.sh PID SHOT
set -euo pipefail

starter=${1:?usage: window-check.sh PID SHOT}
shot=${2:?usage: window-check.sh PID SHOT}
fail() {
  echo "window-check: FAILED: $*" >&2
  exit 1
}

window=
while [[ -z $window ]]; do
  kill -0 "$starter" 2>/dev/null || fail "the program ended before its window showed"
  window=$(xdotool search --onlyvisible --class vorsel 2>/dev/null | head -n 1) || true
  [[ -n $window ]] || sleep 1
done
# Mapped is not yet painted: wait until two pictures a moment apart agree.
previous=
for _ in $(seq 30); do
  /usr/bin/import -window "$window" "$shot"
  current=$(md5sum <"$shot")
  [[ $current == "$previous" ]] && break
  previous=$current
  sleep 0.5
done
read -r width height < <(/usr/bin/identify -format '%w %h\n' "$shot")
echo "window-check: window $window, ${width}x$height"

# The mean colour of each row, top to bottom: the client area is the run of
# exactly black rows at the bottom (a mean of black is black only when every
# pixel of the row is).
mapfile -t rows < <(/usr/bin/convert "$shot" -scale "1x$height!" -depth 8 txt:- |
  awk -F'[()]' 'NR > 1 { print $2 }')
client_top=$height
while ((client_top > 0)) && [[ ${rows[client_top - 1]} == "0,0,0" ]]; do
  client_top=$((client_top - 1))
done
((client_top > 0)) || fail "the window is black from top to bottom: no menu, toolbar or panels"
((height - client_top >= height / 2)) ||
  fail "the client area is not black across: only the bottom $((height - client_top)) of $height rows are"
echo "window-check: chrome ${client_top} rows, client area $((height - client_top)) rows of the background's black"

# The chrome, four times larger, in grey, read as Russian text.
text=$(/usr/bin/convert "$shot" -crop "${width}x$client_top+0+0" +repage -colorspace Gray \
  -resize 400% png:- | tesseract - - -l rus --psm 6 2>/dev/null)
echo "window-check: the chrome reads: $(tr '\n' ' ' <<<"$text")"
for expected in "Название файла" "Файл:" "Архив:" "Время архивации:" "Степень сжатия:"; do
  [[ $text == *"$expected"* ]] || fail "no status panel reads \"$expected\""
done
echo "window-check: the five status panels read their Russian texts"
