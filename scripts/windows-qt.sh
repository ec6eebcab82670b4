#!/usr/bin/env bash
# Builds the Qt that the window needs on Windows (qtbase and qtcharts 6.4.2)
# and uchardet for x86_64-w64-mingw32 from Debian's own source packages, and
# keeps the result in a cache outside the tree that later runs reuse.
#
# Usage: scripts/windows-qt.sh
# Prints the prefix (the cached install) on stdout; progress goes to stderr
# and the build's output to a log file in the cache folder.
#
# VORSEL_WINDOWS_QT_CACHE  the cache folder (default /var/cache/vorsel-windows-qt,
#                          or ~/.cache/vorsel-windows-qt when that cannot be written)
# VORSEL_WINDOWS_QT_JOBS   parallel build steps (default: the number of cores, at most 8)
#
# The prefix is named after the Qt version and a hash of the build's flags
# and of this script, so that a change of either builds anew. A build happens
# in a work folder that is renamed to the prefix only once everything is
# installed: a broken or interrupted build never passes for a cache, and the
# next run goes on with it. (Edits
# of this script that change what is built raise `recipe` below.)
# The sources come through the mirror of this machine's own apt sources,
# through a private sources and lists folder, so the system's apt state is
# left as it was.
set -euo pipefail

fail() {
  echo "windows-qt: FAILED: $*" >&2
  exit 1
}

tree=$(realpath -- "$(dirname "$0")/..")
qt_version=6.4.2
triple=x86_64-w64-mingw32

# Only what the window uses: Widgets, Gui, the Windows platform and style,
# offscreen for its tests, the JPEG reader; Charts on top. On a small
# machine this build is the longest step of the tests, so whatever the
# window never shows stays out: the Direct2D platform (a second build of
# the Windows one), the GIF and ICO readers, Markdown and ODF text, animated
# pictures, other calendars, and widgets the window has none of.
# Debian's repacked tarball lacks src/3rdparty/wintab, which the tablet
# events of the Windows platform plugin need.
qtbase_flags=(
  -xplatform win32-g++ -device-option CROSS_COMPILE=$triple-
  -qt-host-path /usr -release -opensource -confirm-license
  -nomake examples -nomake tests
  -no-opengl -no-dbus -no-icu -no-feature-sql -no-feature-network
  -no-feature-printsupport -no-feature-concurrent -no-feature-vulkan
  -no-feature-tabletevent
  -no-feature-direct2d1_1 -no-gif -no-ico -no-feature-movie
  -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-textodfwriter
  -no-feature-jalalicalendar -no-feature-islamiccivilcalendar
  -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-lcdnumber -no-feature-dial
  -no-feature-mdiarea -no-feature-keysequenceedit -no-feature-wizard
  -no-feature-commandlinkbutton -no-feature-undoview -no-feature-fontcombobox
  -no-feature-splashscreen -no-feature-syntaxhighlighter -no-feature-toolbox
  -no-feature-columnview -no-feature-datawidgetmapper -no-feature-errormessage
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
)
# Debian keeps the host Qt's CMake files under its multiarch folder.
host_cmake_dir=/usr/lib/$(gcc -print-multiarch)/cmake
cmake_flags=(
  -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir"
  -DCMAKE_C_COMPILER=$triple-gcc-posix -DCMAKE_CXX_COMPILER=$triple-g++-posix
  -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_RC_COMPILER=$triple-windres
)
uchardet_flags=(-DBUILD_SHARED_LIBS=OFF -DBUILD_BINARY=OFF -DCMAKE_BUILD_TYPE=Release)

# Raise when the steps below change what gets built or installed.
recipe=1
flags_hash=$(
  printf '%s\n' "$recipe" "$qt_version" "${qtbase_flags[@]}" "${cmake_flags[@]}" \
    "${uchardet_flags[@]}" | sha256sum | cut -c1-12
)

cache=${VORSEL_WINDOWS_QT_CACHE:-}
if [[ -z $cache ]]; then
  cache=/var/cache/vorsel-windows-qt
  if ! mkdir -p "$cache" 2>/dev/null || [[ ! -w $cache ]]; then
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/vorsel-windows-qt
  fi
fi
mkdir -p "$cache"
cache=$(realpath -- "$cache")
prefix=$cache/$qt_version-$flags_hash

if [[ -f $prefix/lib/cmake/Qt6Charts/Qt6ChartsConfig.cmake ]]; then
  echo "windows-qt: Qt $qt_version for Windows from the cache: $prefix" >&2
  echo "$prefix"
  exit 0
fi

for tool in $triple-g++-posix $triple-windres cmake ninja dpkg-source; do
  command -v "$tool" >/dev/null || fail "$tool is missing; scripts/setup.sh installs it"
done
jobs=${VORSEL_WINDOWS_QT_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}

# Two runs at once would build the same thing twice; the second waits.
exec 9>"$cache/.lock"
flock 9
if [[ -f $prefix/lib/cmake/Qt6Charts/Qt6ChartsConfig.cmake ]]; then
  echo "$prefix"
  exit 0
fi

# A build that failed (a full disk, a lost machine) goes on from where it
# stopped: each step that finished leaves a mark in the work folder.
work=$cache/.build-$qt_version-$flags_hash
mkdir -p "$work"
log=$cache/build-$qt_version-$flags_hash.log
echo "== $(date -u)" >>"$log"
staged=$work/prefix
started=$SECONDS

# step MARK TEXT: true when the step named MARK is still to be done.
step() {
  [[ -f $work/$1.done ]] && return 1
  echo "windows-qt: $2 ($((SECONDS - started)) s)" >&2
  echo "== $2" >>"$log"
}
done_step() { : >"$work/$1.done"; }
run() {
  "$@" >>"$log" 2>&1 || fail "'$*' failed; the log is $log (last lines below)
$(tail -n 30 "$log")"
}

if step fetch "fetching the sources of qt6-base, qt6-charts and uchardet"; then
  rm -rf "$work/src" "$work/apt"
  # The machine's own mirror, as its apt sources name it, for source packages.
  apt_dir=$work/apt
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  system_sources=/etc/apt/sources.list.d/debian.sources
  [[ -f $system_sources ]] || fail "no $system_sources to take the mirror from"
  sed 's/^Types:.*/Types: deb-src/' "$system_sources" >"$apt_dir/sources.list.d/debian-src.sources"
  apt_options=(
    -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
    -o APT::Sandbox::User=root -o Debug::NoLocking=1
  )
  run apt-get "${apt_options[@]}" update
  mkdir -p "$work/src"
  (cd "$work/src" && run apt-get "${apt_options[@]}" source --download-only qt6-base qt6-charts uchardet)
  for dsc in "$work"/src/*.dsc; do
    (cd "$work/src" && run dpkg-source --no-check -x "$dsc")
  done
  done_step fetch
fi
source_of() {
  local found
  found=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1)
  [[ -n $found ]] || fail "no source folder for $1"
  echo "$found"
}
qtbase_src=$(source_of qt6-base)
qtcharts_src=$(source_of qt6-charts)
uchardet_src=$(source_of uchardet)
[[ $(basename "$qtbase_src") == qt6-base-$qt_version* ]] ||
  fail "the mirror has $(basename "$qtbase_src"), not Qt $qt_version; change qt_version here"

if step qtbase "building qtbase ($jobs steps at once)"; then
  mkdir -p "$work/qtbase"
  cd "$work/qtbase"
  [[ -f build.ninja ]] ||
    run "$qtbase_src/configure" -prefix "$staged" "${qtbase_flags[@]}" -- "${cmake_flags[@]}"
  run ninja -j "$jobs"
  run cmake --install .
  done_step qtbase
fi

# The project's own mingw toolchain, with the staged Qt to find packages in.
toolchain=$work/toolchain.cmake
printf 'include(%s)\nlist(APPEND CMAKE_FIND_ROOT_PATH %s)\n' \
  "$tree/cmake/mingw-w64-x86_64.cmake" "$staged" >"$toolchain"

if step qtcharts "building qtcharts"; then
  mkdir -p "$work/qtcharts"
  cd "$work/qtcharts"
  [[ -f build.ninja ]] ||
    run "$staged/bin/qt-configure-module" "$qtcharts_src" -- -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  run ninja -j "$jobs"
  run cmake --install .
  done_step qtcharts
fi

if step uchardet "building uchardet"; then
  run cmake -S "$uchardet_src" -B "$work/uchardet" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$staged" "${uchardet_flags[@]}"
  run cmake --build "$work/uchardet" -j "$jobs"
  run cmake --install "$work/uchardet"
  done_step uchardet
fi

[[ -f $staged/plugins/platforms/qwindows.dll && -f $staged/plugins/platforms/qoffscreen.dll ]] ||
  fail "the build made no qwindows.dll or qoffscreen.dll platform plugin"
# Some installed files (uchardet's pkg-config file, Qt's build-internal CMake
# files) name the folder they were installed into; they name the prefix now.
grep -rlIF -- "$staged" "$staged" | xargs -r sed -i "s|$staged|$prefix|g"
mv -T "$staged" "$prefix"
rm -rf "$work"
echo "windows-qt: done in $((SECONDS - started)) s: $(du -sh "$prefix" | cut -f1) in $prefix" >&2
echo "$prefix"
