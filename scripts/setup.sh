#!/usr/bin/env bash
# Installs the Debian packages of one set, but only those that are missing,
# through sudo when not root:
#   run      building Vorsel and running the window and huf
#   package  run, and building the .deb
#   test     package, and every stage of scripts/test.sh
# Usage: scripts/setup.sh [run|package|test]   (default test)
#        scripts/setup.sh --list SET            prints the set's packages
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  libuchardet-dev
  help2man
  fonts-liberation2 fonts-dejavu-core
)
package_packages=(dpkg-dev file)
test_packages=(
  libgtest-dev libgmock-dev googletest zstd
  zlib1g-dev libzstd-dev
  xvfb xauth imagemagick xdotool x11-utils tesseract-ocr tesseract-ocr-rus
  clang libclang-rt-dev
  desktop-file-utils lintian strace
  g++-mingw-w64-x86-64-posix wine64 nsis openbox
  debootstrap ccache
)

list=0
if [[ ${1:-} == --list ]]; then
  list=1
  shift
fi
set_name=${1:-test}
case $set_name in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "setup.sh: unknown set '$set_name'; the sets are run, package and test" >&2
    exit 2
    ;;
esac

if ((list)); then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo=()
if ((EUID != 0)); then
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
