#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vorsel need,
# but only those that are missing, through sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  libuchardet-dev zlib1g-dev libzstd-dev zstd
  libgtest-dev libgmock-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth imagemagick xdotool
  clang libclang-rt-dev
  desktop-file-utils help2man dpkg-dev file
  strace
  g++-mingw-w64-x86-64-posix wine64 googletest
)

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
