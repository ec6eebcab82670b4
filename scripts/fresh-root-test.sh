#!/usr/bin/env bash
# Proves the README's routes on a machine that has nothing yet: builds a
# minimal Debian 12 root, installs the one tool a newcomer adds to get the
# project (git), clones the committed project and there
#   - prints what each route would download and install (apt's own figures);
#   - as root, in /root/vorsel (the usual place on a new server):
#       bash scripts/run.sh               the window, shown on this machine's
#                                         Xvfb, where scripts/window-check.sh
#                                         looks at its texts and background
#       VORSEL_QUICK=1 bash scripts/test.sh
#   - as an ordinary user made with adduser (home 0700, sudo allowed), in a
#     clone in that home: the same two commands.
# The root has the POSIX locale and no display, as a bare system has them.
# A package that the project needs and scripts/setup.sh does not install
# makes this fail. Needs root (chroot and mounts); runs itself through sudo
# otherwise.
#
# Kept between runs: the pristine root and the downloaded .deb files in
# VORSEL_FRESH_CACHE (default /var/cache/vorsel-fresh-root), and the
# compiler's results in this machine's ccache (CCACHE_DIR, else ccache's
# default), which the root's builds share, so that sources this machine has
# compiled with the same flags compile once. Every run unpacks a new copy of
# the root, so nothing installed by one run is seen by the next.
# Usage: scripts/fresh-root-test.sh [COMMIT]   (default HEAD)
set -euo pipefail
cd "$(dirname "$0")/.."
project=$(pwd)
commit=${1:-HEAD}

if ((EUID != 0)); then
  exec sudo --preserve-env=VORSEL_FRESH_CACHE,CCACHE_DIR bash "$0" "$@"
fi

# debootstrap, Xvfb, xdotool, ImageMagick, tesseract and ccache, here.
bash scripts/setup.sh test

cache=${VORSEL_FRESH_CACHE:-/var/cache/vorsel-fresh-root}
suite=bookworm
pristine=$cache/$suite-minbase.tar
debs=$cache/debs
mkdir -p "$cache" "$debs"
compiler_cache=$(ccache --get-config cache_dir)
mkdir -p "$compiler_cache"

stage_start=$SECONDS
say() { printf '== fresh root (%ds): %s\n' "$((SECONDS - stage_start))" "$*"; }

# The mirror is this machine's own, read now, so no host name is kept anywhere.
host_sources=/etc/apt/sources.list.d/debian.sources
mirror=$(awk '$1 == "URIs:" { print $2; exit }' "$host_sources" 2>/dev/null || true)
if [[ -z $mirror ]]; then
  mirror=$(awk '$1 == "deb" && $0 ~ / '"$suite"' / { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
fi
[[ -n $mirror ]] || { echo "fresh root: no Debian mirror in this machine's apt sources" >&2; exit 1; }

if [[ ! -s $pristine ]]; then
  say "debootstrap --variant=minbase $suite"
  building=$(mktemp -d /var/tmp/vorsel-debootstrap.XXXXXX)
  if ! debootstrap --variant=minbase "$suite" "$building" "$mirror" >"$cache/debootstrap.log" 2>&1; then
    tail -n 20 "$cache/debootstrap.log" >&2
    rm -rf "$building"
    exit 1
  fi
  tar -C "$building" -cf "$pristine.partial" .
  mv "$pristine.partial" "$pristine"
  rm -rf "$building"
fi

root=$(mktemp -d /var/tmp/vorsel-fresh-root.XXXXXX)
mounted=()
mount_in() {  # mount_in TARGET_IN_ROOT MOUNT_ARGUMENTS...
  local target=$root$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}
display_server=

# Ends what the run left going inside the root (a build server, the window,
# wine), by pid.
end_root_processes() {
  local link pid
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}
    pid=${pid%/root}
    [[ $(readlink "$link" 2>/dev/null) == "$root" ]] && kill -KILL "$pid" 2>/dev/null
  done
  return 0
}

cleanup() {
  local status=$?
  set +e
  end_root_processes
  [[ -n $display_server ]] && kill "$display_server" 2>/dev/null
  sleep 0.5
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
  done
  if ((${#mounted[@]} > 0)) && ! grep -q " $root" /proc/mounts; then
    # Keep what was downloaded for the next run; the root itself goes.
    find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -n -t "$debs" {} + 2>/dev/null
  fi
  if grep -q " $root" /proc/mounts; then
    echo "fresh root: $root is still mounted; left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

say "unpacking the pristine root"
tar -C "$root" -xf "$pristine"
# The tarball's "." is mktemp's 0700 folder: as the root's "/" it would keep
# apt's _apt and the ordinary user from reaching anything.
chmod 755 "$root"

# What the machine's own apt needs to reach its mirror: its sources, the keys
# they name and its acquire settings. Nothing else of the machine goes in.
install -m 644 "$host_sources" "$root/etc/apt/sources.list.d/debian.sources" 2>/dev/null || true
[[ -s $root/etc/apt/sources.list.d/debian.sources ]] && rm -f "$root/etc/apt/sources.list"
cp -n /usr/share/keyrings/*.gpg "$root/usr/share/keyrings/" 2>/dev/null || true
for conf in /etc/apt/apt.conf.d/*; do
  grep -q -E '^Acquire::' "$conf" 2>/dev/null && install -m 644 "$conf" "$root/etc/apt/apt.conf.d/"
done
find "$debs" -maxdepth 1 -name '*.deb' -exec cp -t "$root/var/cache/apt/archives" {} +
# The root's own apt keeps what it downloads, so the next run needs less.
rm -f "$root/etc/apt/apt.conf.d/docker-clean"

mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
mount_in /dev --bind /dev
mount_in /dev/pts -t devpts -o newinstance,ptmxmode=0666 devpts
mount_in /tmp -t tmpfs -o mode=1777 tmpfs
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# The display: an X server of this machine's, from :99 down as xvfb-run -a
# picks one, whose socket the root sees, as a desktop's programs see theirs.
# A number another server holds (its lock here, or its abstract socket from
# inside another root) makes the new server end at once: the next is tried.
display=
for number in $(seq 99 -1 90); do
  [[ -e /tmp/.X$number-lock ]] && continue
  Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >"$cache/xvfb.log" 2>&1 &
  display_server=$!
  until [[ -S /tmp/.X11-unix/X$number ]] || ! kill -0 "$display_server" 2>/dev/null; do
    sleep 0.2
  done
  if kill -0 "$display_server" 2>/dev/null; then
    display=:$number
    break
  fi
  display_server=
done
[[ -n $display ]] || { echo "fresh root: no X display from :99 to :90 would start" >&2; exit 1; }
mount_in /tmp/.X11-unix --bind /tmp/.X11-unix
mount_in /var/cache/vorsel-ccache --bind "$compiler_cache"

# A newcomer's shell: no locale, no display, nothing of this session's.
path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
in_root() {
  env -i HOME=/root TERM=dumb PATH=$path chroot "$root" "$@"
}
# The same for the ordinary user, in a login of its own.
as_user() {
  in_root runuser -u newcomer -- env -i HOME=/home/newcomer USER=newcomer LOGNAME=newcomer \
    TERM=dumb PATH=$path "$@"
}
# The builds share this machine's compiler cache; paths inside the checkout
# are hashed relative to it, so any checkout meets the same entries. -Werror
# is left out of the hash: run.sh's build (without it) then meets what this
# machine's test.sh compiled (with it, so without a warning) from the same
# sources. The ordinary user only reads the cache (its entries are root's).
root_build=(CCACHE_DIR=/var/cache/vorsel-ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_IGNOREOPTIONS=-Werror)
user_build=("${root_build[@]}" CCACHE_READONLY=1 CCACHE_TEMPDIR=/tmp/ccache-newcomer)

say "apt-get install git (what a newcomer adds to get the project)"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git ca-certificates >/dev/null

say "cloning $(git rev-parse --short "$commit") into /root/vorsel"
# A bundle carries refs, not bare commits: a short-lived ref names the one asked for.
sha=$(git -C "$project" rev-parse --verify "$commit^{commit}")
ref=refs/heads/fresh-root-test-$$
git -C "$project" update-ref "$ref" "$sha"
git -C "$project" bundle create --quiet "$root/tmp/vorsel.bundle" "$ref"
git -C "$project" update-ref -d "$ref"
chmod 644 "$root/tmp/vorsel.bundle"
clone() {  # clone RUNNER FOLDER
  "$1" git clone --quiet --no-checkout /tmp/vorsel.bundle "$2"
  "$1" git -C "$2" -c advice.detachedHead=false checkout --quiet --detach "$sha"
}
clone in_root /root/vorsel

# apt's own summary of each route on the bare root (with git only): the
# packages, the download ("Need to get", less what the kept .deb files
# already hold, and then in full) and the space on disk.
for set in run test; do
  summary=$(in_root bash -c "apt-get install --assume-no --no-install-recommends \
    \$(bash /root/vorsel/scripts/setup.sh --list $set)" 2>&1 |
    grep -E 'newly installed|^Need to get|^After this operation' | tr '\n' ' ' || true)
  echo "route $set: $summary" | tee -a "$cache/routes.log"
done

# The stage's own tools, not the newcomer's: the compiler cache, and the
# ordinary user with sudo.
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  ccache adduser sudo >/dev/null

# RUNNER FOLDER LABEL BUILD_ENVIRONMENT...: bash scripts/run.sh on the display
# until scripts/window-check.sh has looked at the window, then the window
# ends.
run_route() {
  local runner=$1 folder=$2 label=$3
  shift 3
  local log=$cache/run-$label.log shot=$cache/window-$label.png
  "$runner" env DISPLAY="$display" CCACHE_BASEDIR="$folder" "$@" \
    bash -c "cd $folder && bash scripts/run.sh" >"$log" 2>&1 &
  local starter=$!
  DISPLAY=$display bash scripts/window-check.sh "$starter" "$shot" &
  if ! wait "$!"; then
    tail -n 40 "$log" >&2
    echo "fresh root: bash scripts/run.sh in $folder ($label) showed no sound window (log $log, picture $shot)" >&2
    exit 1
  fi
  local pid
  for pid in $(pgrep -x vorsel); do
    [[ $(readlink "/proc/$pid/root") == "$root" ]] && kill "$pid"
  done
  wait "$starter" || true
  echo "fresh root: the window of $label, as it showed: $shot"
}

# RUNNER FOLDER LABEL BUILD_ENVIRONMENT...: VORSEL_QUICK=1 bash scripts/test.sh.
test_route() {
  local runner=$1 folder=$2 label=$3
  shift 3
  local log=$cache/test-$label.log
  # In the background and waited for, so that an INT or TERM meanwhile ends
  # the stage (and what runs in the root) at once.
  "$runner" env CCACHE_BASEDIR="$folder" "$@" \
    bash -c "cd $folder && VORSEL_QUICK=1 bash scripts/test.sh" >"$log" 2>&1 &
  wait "$!" || {
    tail -n 60 "$log" >&2
    echo "fresh root: VORSEL_QUICK=1 bash scripts/test.sh in $folder ($label) failed (whole log: $log)" >&2
    exit 1
  }
  # ctest's summary, the skipped tests with their reasons, the README's session.
  awk '/tests passed|tests failed|No test was skipped|quick-start-test/ { print; next }
       /skipped here:$/ { print; listing = 1; next }
       listing && /^  / { print; next }
       { listing = 0 }' "$log"
}

say "as root in /root/vorsel: bash scripts/run.sh"
run_route in_root /root/vorsel root "${root_build[@]}"
say "as root in /root/vorsel: VORSEL_QUICK=1 bash scripts/test.sh"
test_route in_root /root/vorsel root "${root_build[@]}"

say "an ordinary user, made with adduser, home 0700, sudo allowed"
in_root adduser --quiet --disabled-password --comment "" newcomer
chmod 0700 "$root/home/newcomer"
echo "newcomer ALL=(ALL:ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/newcomer"
chmod 0440 "$root/etc/sudoers.d/newcomer"
clone as_user /home/newcomer/vorsel
say "as newcomer in /home/newcomer/vorsel: bash scripts/run.sh"
run_route as_user /home/newcomer/vorsel newcomer "${user_build[@]}"
say "as newcomer in /home/newcomer/vorsel: VORSEL_QUICK=1 bash scripts/test.sh"
test_route as_user /home/newcomer/vorsel newcomer "${user_build[@]}"

say "passed"
