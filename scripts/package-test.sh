#!/usr/bin/env bash
# Builds the Debian package of Vorsel and checks it the way a user meets it:
# the file list, the dependencies, and the programs and desktop files as they
# come out of the package, unpacked into a scratch root (no root needed).
#
# Usage: scripts/package-test.sh [BUILD_DIR]
# With BUILD_DIR, packs that finished build; without, first builds the
# folder "build" of the repository the way scripts/test.sh does. Exits
# non-zero with a message on the first failure.
set -euo pipefail

fail() {
  echo "package-test: FAILED: $*" >&2
  exit 1
}

# Resolved before leaving the caller's directory.
build_dir=${1:+$(realpath -- "$1")}
cd "$(dirname "$0")/.."
if [[ -z $build_dir ]]; then
  build_dir=build
  # The package holds neither benchmark, so it needs neither zlib nor libzstd.
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORSEL_BENCH=OFF
  cmake --build "$build_dir" --parallel
fi
[[ -f $build_dir/CPackConfig.cmake ]] ||
  fail "$build_dir is not a configured Vorsel build folder (no CPackConfig.cmake)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build_dir" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; fail "cpack could not build the .deb"; }
debs=("$scratch"/out/vorsel_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "cpack made no single vorsel_*.deb in $scratch/out"
deb=${debs[0]}
echo "package-test: built $(basename "$deb")"

# Exactly these files, so that a stray install rule elsewhere in the tree
# shows up here rather than on the users' machines.
expected_files=(
  ./usr/bin/huf
  ./usr/bin/vorsel
  ./usr/share/applications/vorsel.desktop
  ./usr/share/doc/vorsel/README.md
  ./usr/share/doc/vorsel/changelog.gz
  ./usr/share/doc/vorsel/copyright
  ./usr/share/icons/hicolor/scalable/apps/vorsel.svg
  ./usr/share/man/man1/huf.1.gz
  ./usr/share/man/man1/vorsel.1.gz
  ./usr/share/mime/packages/vorsel-huf.xml
)
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort >"$scratch/files.actual"
printf '%s\n' "${expected_files[@]}" | sort >"$scratch/files.expected"
diff -u "$scratch/files.expected" "$scratch/files.actual" >&2 ||
  fail "the package holds other files than expected (- missing, + extra)"

# Debian's own judge of a package: no error and no warning, pedantic tags
# shown. (Its notes on running as root are no finding.)
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log" >&2; fail "lintian finds errors or warnings in the package"; }
grep -v '^running with root privileges' "$scratch/lintian.log" || true

# Set by dpkg-shlibdeps from the linked libraries; the rest of Qt follows
# from libqt6widgets6.
depends=$(dpkg-deb -f "$deb" Depends)
for library_package in libqt6widgets6 libc6 qt6-translations-l10n; do
  [[ $depends == *"$library_package"* ]] ||
    fail "Depends lacks $library_package; it reads: '$depends'"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"

version=$("$root/usr/bin/huf" --version) || fail "installed huf --version exited with $?"
[[ $version == "huf (Vorsel) "* ]] || fail "installed huf --version printed '$version'"

# help2man sets options in bold with escaped dashes.
zcat "$root/usr/share/man/man1/huf.1.gz" | grep -qF '\fB\-\-decompress' ||
  fail "the huf man page does not describe --decompress"
for page in huf vorsel; do
  for section in 'EXIT STATUS' EXAMPLES 'SEE ALSO'; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -qE "^\.SH \"?$section\"?\$" ||
      fail "the $page man page has no $section section"
  done
done

work=$scratch/work
mkdir "$work"
printf 'Шла Саша по шоссе и сосала сушку.\n%.0s' {1..50} >"$work/sample.txt"
"$root/usr/bin/huf" -q "$work/sample.txt" || fail "installed huf could not compress sample.txt"
[[ -s $work/sample.txt.HUF ]] || fail "installed huf wrote no sample.txt.HUF"
"$root/usr/bin/huf" -q -d -o "$work/restored.txt" "$work/sample.txt.HUF" ||
  fail "installed huf could not restore sample.txt.HUF"
cmp "$work/sample.txt" "$work/restored.txt" || fail "the restored file differs from the source"

# The window runs until it is closed, so timeout's 124 means it came up and
# stayed up; any other status is a crash or a failed start. It opens the
# archive as the file manager would hand it over.
mkdir -m 700 "$scratch/runtime"
status=0
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch/runtime \
  timeout 3 "$root/usr/bin/vorsel" "$work/sample.txt.HUF" >"$scratch/vorsel.log" 2>&1 ||
  status=$?
[[ $status -eq 124 ]] || { cat "$scratch/vorsel.log" >&2; fail "installed vorsel ended with status $status within 3 s"; }

desktop=$root/usr/share/applications/vorsel.desktop
desktop-file-validate "$desktop" >"$scratch/desktop.log" 2>&1 || true
[[ ! -s $scratch/desktop.log ]] ||
  { cat "$scratch/desktop.log" >&2; fail "desktop-file-validate has errors or hints for vorsel.desktop"; }
grep -q '^Exec=vorsel %F$' "$desktop" || fail "the desktop entry does not pass every selected file (%F)"
grep -q '^MimeType=.*text/rtf;' "$desktop" || fail "the desktop entry does not offer to open RTF files"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f $root/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] ||
  fail "the desktop entry's icon '$icon' is not installed"
grep -q '^MimeType=.*application/x-vorsel-huf;' "$desktop" ||
  fail "the desktop entry does not offer to open application/x-vorsel-huf"

# Compile the MIME package alone, as the system's trigger would, and read
# back what the database learnt: update-mime-database exits 0 even for
# malformed packages, so only its output tells.
mime=$scratch/mime
mkdir -p "$mime/packages"
cp "$root/usr/share/mime/packages/vorsel-huf.xml" "$mime/packages/"
XDG_DATA_HOME=$scratch update-mime-database "$mime" >"$scratch/mime.log" 2>&1 ||
  fail "update-mime-database failed on vorsel-huf.xml"
[[ ! -s $scratch/mime.log ]] || { cat "$scratch/mime.log" >&2; fail "update-mime-database complained about vorsel-huf.xml"; }
for glob in '*.HUF:cs' '*.huf'; do
  grep -qxF "50:application/x-vorsel-huf:$glob" "$mime/globs2" ||
    fail "the MIME database has no glob $glob for application/x-vorsel-huf"
done
grep -a -A1 -xF '[50:application/x-vorsel-huf]' "$mime/magic" | tail -n 1 >"$scratch/magic.actual"
printf '>0=\0\003HUF\n' >"$scratch/magic.expected"
cmp -s "$scratch/magic.expected" "$scratch/magic.actual" ||
  fail "the MIME database has no magic \"HUF\" at offset 0 for application/x-vorsel-huf"

# The window's icon as taskbars on X11 read it: _NET_WM_ICON on the window,
# on a real X server.
if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v xprop >/dev/null; then
  # test.sh runs everything else on the offscreen platform; this one needs X.
  cat >"$scratch/icon-check.sh" <<'CHECK'
QT_QPA_PLATFORM=xcb "$1" "$2" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
for _ in $(seq 200); do
  for window in $(xdotool search --onlyvisible --class vorsel 2>/dev/null); do
    xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (' && exit 0
  done
  sleep 0.1
done
exit 1
CHECK
  XDG_RUNTIME_DIR=$scratch/runtime xvfb-run -a bash "$scratch/icon-check.sh" \
    "$root/usr/bin/vorsel" "$work/sample.txt.HUF" ||
    fail "the installed window has no icon on X11 (_NET_WM_ICON)"
else
  echo "package-test: X11 icon not checked: xvfb-run, xdotool or xprop (x11-utils) is missing"
fi

echo "package-test: all checks passed"
