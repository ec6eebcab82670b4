#!/usr/bin/env bash
# A Windows user's session under wine, on a real X server with a window
# manager (Xvfb + openbox): the installer run silently into a fresh wine
# prefix, the installed vorsel.exe started on a picture and on a text file
# with Cyrillic letters and spaces in their names, F9 pressed (the archive
# must be the Linux huf's byte for byte), each archive opened and F10 pressed
# (the restored file must be the original), a screenshot whose pixels must
# show the picture and the window's bars, then the uninstaller run silently
# and the prefix searched for anything it left (files, registry entries).
#
# Usage: scripts/windows-session-test.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]]
# (defaults build-windows and build). The installer is the one that
# scripts/windows-package.sh wrote into WINDOWS_BUILD_DIR; the screenshots
# are kept in WINDOWS_BUILD_DIR/session. Uses one free X display of :70-:79.
set -euo pipefail

fail() {
  echo "windows-session-test: FAILED: $*" >&2
  exit 1
}
say() { echo "windows-session-test: $*" >&2; }

tree=$(realpath -- "$(dirname "$0")/..")
build=$(realpath -- "${1:-$tree/build-windows}")
linux_huf=$(realpath -- "${2:-$tree/build}")/bin/huf
[[ -x $linux_huf ]] || fail "no Linux huf at $linux_huf"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
setup=$build/vorsel-$version-windows-x64-setup.exe
[[ -f $setup ]] || fail "no installer $setup; scripts/windows-package.sh makes it"
for tool in Xvfb openbox xdotool xprop /usr/bin/import /usr/bin/convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing; scripts/setup.sh installs it"
done
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[[ -x $wine ]] || fail "no $wine; scripts/setup.sh installs wine64"

shots=$build/session
rm -rf "$shots"
mkdir -p "$shots"
scratch=$(mktemp -d)
pids=()
cleanup() {
  # The programs first, then the servers they talk to.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  # The server may have ended already, having nothing left to serve.
  if [[ -d ${WINEPREFIX:-} ]]; then "$wineserver" -k 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

export WINEPREFIX=$scratch/prefix WINEDEBUG=-all
# wine's menu builder would copy the Start-menu entry and the file types into
# this machine's own desktop menus and icons, outside the prefix.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
# wine names files through the locale's character set; Cyrillic names need UTF-8.
if [[ $(locale charmap 2>/dev/null) != UTF-8 ]]; then
  export LC_ALL=C.UTF-8
fi

display=
for number in $(seq 70 79); do
  if [[ ! -e /tmp/.X$number-lock && ! -e /tmp/.X11-unix/X$number ]]; then
    display=:$number
    break
  fi
done
[[ -n $display ]] || fail "no free X display among :70-:79"
export DISPLAY=$display
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1
  shift
  for ((i = 0; i < tenths; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
wait_for 100 xdotool getdisplaygeometry || fail "Xvfb did not start on $display"
openbox >"$scratch/openbox.log" 2>&1 &
pids+=($!)
wait_for 100 xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window || wait_for 100 sh -c \
  'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window' || fail "openbox did not start"

say "a fresh wine prefix"
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mscoree,mshtml=" "$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w

say "the installer, silently"
"$wine" "$setup" /S
"$wineserver" -w
user_folder=$WINEPREFIX/drive_c/users/$(id -un)
installed=$user_folder/AppData/Local/Programs/Vorsel
[[ -f $installed/vorsel.exe && -f $installed/huf.exe && -f $installed/platforms/qwindows.dll ]] ||
  fail "the installer put no vorsel.exe, huf.exe and qwindows.dll into $installed"
[[ -f "$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Vorsel.lnk" ]] ||
  fail "no Start-menu entry"
grep -q '^@="Vorsel.Archive"' <(sed -n '/^\[Software\\\\Classes\\\\.HUF\]/,/^$/p' "$WINEPREFIX/user.reg") ||
  fail ".HUF is not registered to Vorsel in the user's classes"

files=$scratch/files
mkdir -p "$files/restore"
picture="$files/Картинка с пробелом.bmp"
# Red and blue halves: the screenshot must show them, the archive shrinks them.
/usr/bin/convert -size 320x200 xc:'rgb(220,30,30)' \( -size 320x200 xc:'rgb(30,60,220)' \) \
  +append -type TrueColor "BMP3:$picture"
text="$files/Заметки о сжатии.txt"
for _ in $(seq 300); do echo 'Строка текста для сжатия кодом Хаффмана.'; done >"$text"

windows_name() { local path=$1; echo "Z:${path//\//\\}"; }

# Starts the installed vorsel.exe on $1, waits for its window and brings it
# to the front; sets `window` and `program`.
start_vorsel() {
  local started=$SECONDS
  (cd "$installed" && exec "$wine" "$installed/vorsel.exe" "$(windows_name "$1")") \
    >>"$scratch/vorsel.log" 2>&1 &
  program=$!
  pids+=("$program")
  window=
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --class vorsel 2>/dev/null | head -n 1) || true
    [[ -n $window ]] && break
    kill -0 "$program" 2>/dev/null || fail "vorsel.exe ended at start on $1: $(tail "$scratch/vorsel.log")"
    sleep 0.1
  done
  [[ -n $window ]] || fail "no window of vorsel.exe on $1"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
  say "window up on $(basename "$1") after $((SECONDS - started)) s"
}

# Ends the program as a user does: Alt+F4, and OK in the close question.
close_vorsel() {
  xdotool key --clearmodifiers alt+F4
  question=
  for _ in $(seq 100); do
    question=$(xdotool search --onlyvisible --class vorsel 2>/dev/null | grep -vx "$window" | head -n 1) ||
      true
    [[ -n $question ]] && break
    sleep 0.1
  done
  [[ -n $question ]] || fail "no close question after Alt+F4"
  # Return answers OK, the question's default button.
  xdotool windowactivate --sync "$question" >/dev/null 2>&1 || true
  xdotool key Return
  wait_for 100 sh -c "! kill -0 $program" || fail "vorsel.exe did not end after OK"
  wait "$program" 2>/dev/null || true
  unset 'pids[-1]'
}

# Waits until $1 holds the bytes of $2.
wait_for_same() {
  wait_for 600 cmp -s "$1" "$2" || fail "$(basename "$1") is not as expected$(
    [[ -f $1 ]] && echo " ($(stat -c %s "$1") bytes)" || echo ": not there")"
}

# The share of the screenshot $1 in the colour $2, in thousandths.
colour_share() {
  /usr/bin/convert "$1" -alpha off -fuzz 8% -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:int(1000*mean)]' info:
}

say "the picture: shown, F9"
start_vorsel "$picture"
# The window is drawn once the picture is there.
shot=$shots/picture.png
shown() {
  /usr/bin/import -window root "$shot" 2>/dev/null &&
    (($(colour_share "$shot" 'rgb(220,30,30)') >= 20 && $(colour_share "$shot" 'rgb(30,60,220)') >= 20))
}
wait_for 300 shown || fail "the screenshot shows no red and blue picture ($shot)"
# The bars: the menu, the tool bar and the status panels above the picture
# carry text and icons, so the window's top strip is not a few flat colours,
# and the panels name the file in dark letters.
eval "$(xdotool getwindowgeometry --shell "$window")"
colours=$(/usr/bin/convert "$shot" -crop "${WIDTH}x90+$X+$Y" +repage -unique-colors -format '%w' info:)
((colours >= 16)) || fail "the window's bars show only $colours colours ($shot)"
"$linux_huf" -c -- "$picture" >"$scratch/picture.HUF"
xdotool key F9
wait_for_same "$picture.HUF" "$scratch/picture.HUF"
/usr/bin/import -window root "$shots/picture-compressed.png"
close_vorsel

say "the text: shown, F9"
start_vorsel "$text"
"$linux_huf" -c -- "$text" >"$scratch/text.HUF"
xdotool key F9
wait_for_same "$text.HUF" "$scratch/text.HUF"
/usr/bin/import -window root "$shots/text-compressed.png"
close_vorsel

for original in "$picture" "$text"; do
  say "the archive of $(basename "$original"): F10"
  mv -- "$original.HUF" "$files/restore/"
  start_vorsel "$files/restore/$(basename "$original").HUF"
  xdotool key F10
  wait_for_same "$files/restore/$(basename "$original")" "$original"
  close_vorsel
done
/usr/bin/import -window root "$shots/after.png"

say "the uninstaller, silently"
"$wine" "$installed/uninstall.exe" /S
"$wineserver" -w
left=$(find "$WINEPREFIX/drive_c" -iname '*vorsel*' -printf '%P\n')
[[ -z $left ]] || fail "the uninstaller left files: $left"
[[ ! -e $installed ]] || fail "the uninstaller left $installed"
left=$(grep -i -n 'vorsel' "$WINEPREFIX"/*.reg || true)
[[ -z $left ]] || fail "the uninstaller left registry entries: $left"
say "passed; screenshots in $shots"
