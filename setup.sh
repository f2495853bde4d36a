#!/usr/bin/env bash
# Sets up a fresh Debian machine for Colvanta, builds it, and then plays or tests it.
#   ./setup.sh play   install what is missing, build, start the game
#   ./setup.sh test   install what is missing, build, run every test
#   ./setup.sh package   install what is missing, build dist/colvanta_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
case "$mode" in
  play|test|package) ;;
  *) echo "usage: $0 play|test|package" >&2; exit 2 ;;
esac

packages=(build-essential cmake ninja-build pkg-config git python3 fonts-dejavu-core
          libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfreetype-dev)
if [ "$mode" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang clang-format clang-tidy
             libclang-rt-14-dev xvfb xdotool x11-utils imagemagick python3-pil fonts-dejavu-extra)
fi
# The package build (debian/) and the checks the tests make of the package; strace lets the
# process benchmark count disk syncs.
if [ "$mode" = test ] || [ "$mode" = package ]; then
  packages+=(debhelper dpkg-dev lintian)
fi
if [ "$mode" = test ]; then
  packages+=(desktop-file-utils appstream strace)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "These packages are missing; install them and run this again:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

jobs=$(nproc)
if [ "$mode" = play ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOLVANTA_TESTS=OFF -DCOLVANTA_BENCH=OFF
  cmake --build build -j "$jobs"
  exec ./build/colvanta
fi

if [ "$mode" = package ]; then
  exec bash scripts/build-package.sh
fi

exec bash scripts/run-tests.sh
