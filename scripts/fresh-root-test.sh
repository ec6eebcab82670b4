#!/usr/bin/env bash
# Proves the README's two commands on a machine that has nothing yet: builds a
# minimal Debian 12 root, clones the committed project into it with the one
# tool a newcomer adds to get it (git), and runs there
#   VORSEL_QUICK=1 bash scripts/test.sh
#   bash scripts/run.sh        (under a virtual X server, until the window shows)
# A package that the project needs and scripts/setup.sh does not install makes
# this fail. Needs root (chroot and mounts); run through sudo otherwise.
#
# The pristine root and the downloaded .deb files are kept between runs in
# VORSEL_FRESH_CACHE (default /var/cache/vorsel-fresh-root); every run unpacks a
# new copy of the root, so nothing installed by one run is seen by the next.
# Usage: scripts/fresh-root-test.sh [COMMIT]   (default HEAD)
set -euo pipefail
cd "$(dirname "$0")/.."
project=$(pwd)
commit=${1:-HEAD}

if ((EUID != 0)); then
  exec sudo --preserve-env=VORSEL_FRESH_CACHE bash "$0" "$@"
fi

cache=${VORSEL_FRESH_CACHE:-/var/cache/vorsel-fresh-root}
suite=bookworm
pristine=$cache/$suite-minbase.tar
debs=$cache/debs
mkdir -p "$cache" "$debs"

stage_start=$SECONDS
say() { printf '== fresh root (%ds): %s\n' "$((SECONDS - stage_start))" "$*"; }

if ! command -v debootstrap >/dev/null; then
  say "installing debootstrap on this machine"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
fi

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

cleanup() {
  local status=$?
  set +e
  # Whatever the run left going inside the root (a build server, Xvfb, wine)
  # is ended before its mounts go.
  local pid link
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}
    pid=${pid%/root}
    [[ $(readlink "$link" 2>/dev/null) == "$root"* ]] && kill -KILL "$pid" 2>/dev/null
  done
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
# apt's _apt and the tests' nobody from reaching anything.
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

# A newcomer's shell: no locale, no display, nothing of this session's.
in_root() {
  env -i HOME=/root TERM=dumb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    chroot "$root" "$@"
}

say "apt-get install git (what a newcomer adds to get the project)"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git ca-certificates >/dev/null

# Not under /root (0700): some tests run programs as nobody, who must reach
# the build.
say "cloning $(git rev-parse --short "$commit") into the root"
# A bundle carries refs, not bare commits: a short-lived ref names the one asked for.
sha=$(git -C "$project" rev-parse --verify "$commit^{commit}")
ref=refs/heads/fresh-root-test-$$
git -C "$project" update-ref "$ref" "$sha"
git -C "$project" bundle create --quiet "$root/tmp/vorsel.bundle" "$ref"
git -C "$project" update-ref -d "$ref"
echo "$sha" >"$root/tmp/vorsel.commit"
in_root git clone --quiet --no-checkout /tmp/vorsel.bundle /usr/local/src/vorsel
in_root bash -c 'cd /usr/local/src/vorsel && git -c advice.detachedHead=false checkout --quiet --detach "$(cat /tmp/vorsel.commit)"'

say "VORSEL_QUICK=1 bash scripts/test.sh"
in_root bash -c 'cd /usr/local/src/vorsel && VORSEL_QUICK=1 bash scripts/test.sh' >"$cache/test.log" 2>&1 || {
  tail -n 60 "$cache/test.log" >&2
  echo "fresh root: VORSEL_QUICK=1 bash scripts/test.sh failed (whole log: $cache/test.log)" >&2
  exit 1
}
grep -E 'tests passed|tests failed' "$cache/test.log" | tail -n 1

say "bash scripts/run.sh under a virtual X server"
# run.sh execs the window; the check waits for it to map, looks at it, ends it.
in_root bash -c '
  cd /usr/local/src/vorsel
  xvfb-run -a --server-args="-screen 0 1280x800x24" bash -c "
    bash scripts/run.sh >/tmp/run.log 2>&1 &
    program=\$!
    window=\$(timeout 120 xdotool search --sync --onlyvisible --class vorsel | head -n 1)
    if [[ -n \$window ]]; then
      xdotool getwindowgeometry \"\$window\"
      sleep 2
      /usr/bin/import -window root /tmp/run.png
    fi
    kill \$program 2>/dev/null
    wait \$program 2>/dev/null
    [[ -n \$window ]] || { cat /tmp/run.log; exit 1; }
  "
' || {
  echo "fresh root: bash scripts/run.sh showed no main window" >&2
  exit 1
}
cp "$root/tmp/run.png" "$cache/run.png" 2>/dev/null && echo "screenshot of the window: $cache/run.png"

say "passed"
