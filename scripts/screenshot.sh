#!/usr/bin/env bash
# Takes screenshots of the main window under a real X server (Xvfb):
#   docs/screenshot-main.png        the window alone, a picture open;
#   docs/screenshot-text.png        a text file in the preview;
#   docs/screenshot-picture.jpg     a picture larger than the screen, with scroll bars;
#   docs/screenshot-zoomed.jpg      the same, three keypad − steps smaller;
#   docs/screenshot-fitted.jpg      fitted to the window (Ctrl+N);
#   docs/screenshot-fullscreen.jpg  zoomed, in full-screen mode (Enter);
#   docs/screenshot-codes.png       the code-table window (F11) on a real text,
#                                   the GNU GPL 3 from /usr/share/common-licenses;
#   docs/screenshot-archive.jpg     an opened picture archive showing its picture;
#   docs/screenshot-tree.png, -steps.png, -phrase.png, -tree-picture.png
#                                   the code-table window's «Схема дерева»,
#                                   «Построение» and «Код фразы» tabs.
# The help page gets smaller copies of the code-table and archive shots
# (ui/help/). The keys and clicks go in through xdotool. Usage:
# scripts/screenshot.sh [BUILD_DIR] (default build).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
program="$build_dir/bin/vorsel"
if [[ ! -x "$program" ]]; then
  echo "screenshot.sh: $program not found; build first" >&2
  exit 1
fi
huf="$build_dir/bin/huf"
for tool in xvfb-run xdotool /usr/bin/convert /usr/bin/import "$huf"; do
  if ! command -v "$tool" >/dev/null; then
    echo "screenshot.sh: $tool not found; run scripts/setup.sh" >&2
    exit 1
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

sample="$work/пример.txt"
printf '%s\n' 'Архиватор кодами Хаффмана.' \
  'Эта строка показана в области просмотра текста.' \
  'Текст можно править, но он никогда не сохраняется.' > "$sample"

# A picture of 1600 x 1000, larger than the screen: a sky gradient with a sun,
# hills, a frame and a caption, so scaling and cropping show.
picture="$work/landscape.jpg"
/usr/bin/convert -size 1600x1000 gradient:'#1e3c78-#f0c878' \
  -fill '#ffe060' -stroke '#c08020' -strokewidth 6 -draw 'circle 1200,300 1200,420' \
  -fill '#2f6b2f' -stroke none -draw 'ellipse 400,1000 700,300 180,360' \
  -fill '#3f8f3f' -draw 'ellipse 1250,1000 600,220 180,360' \
  -fill none -stroke white -strokewidth 12 -draw 'rectangle 20,20 1579,979' \
  -fill white -stroke none -font DejaVu-Sans-Bold -pointsize 90 \
  -annotate +120+200 'Vorsel 1600×1000' \
  -quality 92 "$picture"

# The same landscape as a BMP, which the archive shrinks, in its archive.
/usr/bin/convert "$picture" -resize 1000x625 "$work/landscape.bmp"
"$huf" -q "$work/landscape.bmp"
cp /usr/share/common-licenses/GPL-3 "$work/GPL-3.txt"

# Shoots one run of the program: $1 the output file, $2 the keys to press
# (xdotool names separated by spaces, may be empty), the rest its arguments.
# With SHOOT_WINDOW set, only the window whose title starts with it is taken.
shoot() {
  export OUTPUT=$1 KEYS=$2 SHOOT_WINDOW=${SHOOT_WINDOW:-}
  shift 2
  xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24" bash -c '
    "$0" "$@" &
    pid=$!
    # xdotool matches no Cyrillic title here; the class finds the windows.
    window=$(xdotool search --sync --onlyvisible --class vorsel | head -n 1)
    # There is no window manager: focus the window for the keys.
    xdotool windowfocus --sync "$window"
    target=$window
    for key in $KEYS; do
      case $key in
        # The code-table window, once it is up: later clicks and keys go there.
        codes)
          for _ in $(seq 50); do
            for id in $(xdotool search --onlyvisible --class vorsel); do
              [[ $(xdotool getwindowname "$id") == "Таблица кодов"* ]] && target=$id
            done
            [[ $target != "$window" ]] && break
            sleep 0.2
          done
          xdotool windowfocus --sync "$target" ;;
        # click:X,Y and wheel:X,Y (Ctrl+wheel up) inside the window; type:TEXT
        # with _ for a space.
        click:*)
          IFS=, read -r x y <<<"${key#click:}"
          xdotool mousemove --window "$target" "$x" "$y" click 1 ;;
        wheel:*)
          IFS=, read -r x y <<<"${key#wheel:}"
          xdotool mousemove --window "$target" "$x" "$y" keydown ctrl click 4 keyup ctrl ;;
        type:*) xdotool type --delay 40 "$(tr _ " " <<<"${key#type:}")" ;;
        *) xdotool key "$key" ;;
      esac
      sleep 0.5
    done
    # Painting a large picture takes a moment after the last step.
    sleep 2
    shot=root
    if [[ -n $SHOOT_WINDOW ]]; then
      for id in $(xdotool search --onlyvisible --class vorsel); do
        [[ $(xdotool getwindowname "$id") == "$SHOOT_WINDOW"* ]] && shot=$id
      done
    fi
    /usr/bin/import -window "$shot" "$OUTPUT"
    kill "$pid"
  ' "$program" "$@"
}

SHOOT_WINDOW="Архиватор" shoot "$PWD/docs/screenshot-main.png" "" "$work/landscape.bmp"
shoot "$PWD/docs/screenshot-text.png" "" "$sample"
shoot "$PWD/docs/screenshot-picture.jpg" "" "$picture"
shoot "$PWD/docs/screenshot-zoomed.jpg" "KP_Subtract KP_Subtract KP_Subtract" "$picture"
shoot "$PWD/docs/screenshot-fitted.jpg" "ctrl+n" "$picture"
shoot "$PWD/docs/screenshot-fullscreen.jpg" "KP_Subtract KP_Subtract KP_Subtract Return" "$picture"
# Numbers as a Russian user reads them; Qt brings its own locale data.
LANG=ru_RU.UTF-8 SHOOT_WINDOW="Таблица кодов" \
  shoot "$PWD/docs/screenshot-codes.png" "F11" "$work/GPL-3.txt"
LANG=ru_RU.UTF-8 shoot "$PWD/docs/screenshot-archive.jpg" "" "$work/landscape.bmp.HUF"
# The code-table window's drawings: a short text's tree with the path of the
# leaf picked in the table, its build five merges before the end, a phrase
# coded and its bits decoded with the GPL's table, and a picture's tree.
# Forty times over, so that the program does not call it too small.
for _ in $(seq 40); do echo 'she sells sea shells by the sea shore'; done >"$work/shells.txt"
export SHOOT_WINDOW="Таблица кодов" LANG=ru_RU.UTF-8
shoot "$PWD/docs/screenshot-tree.png" "F11 codes click:300,144 click:216,24" "$work/shells.txt"
shoot "$PWD/docs/screenshot-steps.png" \
  "F11 codes click:322,24 click:50,48 click:50,48 click:50,48 click:50,48 click:50,48" \
  "$work/shells.txt"
shoot "$PWD/docs/screenshot-phrase.png" \
  "F11 codes click:419,24 click:400,56 type:Huffman_codes~ click:757,347 click:600,378 End type:01" \
  "$work/GPL-3.txt"
shoot "$PWD/docs/screenshot-tree-picture.png" \
  "F11 codes click:216,24 $(printf 'wheel:430,250 %.0s' $(seq 9))" \
  "$work/landscape.bmp"
unset SHOOT_WINDOW
/usr/bin/convert docs/screenshot-codes.png -resize 520x ui/help/code-table.png
/usr/bin/convert docs/screenshot-archive.jpg -resize 520x -quality 85 ui/help/archive-picture.jpg
for tab in tree steps phrase; do
  /usr/bin/convert "docs/screenshot-$tab.png" -resize 520x "ui/help/code-$tab.png"
done
echo "Wrote docs/screenshot-{main,text,codes,tree,steps,phrase,tree-picture}.png, docs/screenshot-{picture,zoomed,fitted,fullscreen,archive}.jpg and their copies in ui/help/"
