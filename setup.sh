#!/usr/bin/env bash
# Sets up a fresh Debian machine for Colvanta, builds it, and then plays or tests it.
#   ./setup.sh play   install what is missing, build, start the game
#   ./setup.sh test   install what is missing, build, run every test
#   ./setup.sh package   install what is missing, build dist/colvanta_<version>_<arch>.deb
#   ./setup.sh web [PORT]   install what is missing, build the browser version into
#                           build-web/site and serve it on http://127.0.0.1:PORT/ (default 8080)
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
case "$mode" in
  play|test|package) ;;
  web)
    port=${2:-8080}
    if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
      echo "$0 web: the port must be a number from 1 to 65535, not '$port'" >&2
      exit 2
    fi
    ;;
  *) echo "usage: $0 play|test|package|web [PORT]" >&2; exit 2 ;;
esac

packages=(build-essential cmake ninja-build pkg-config git python3 fonts-dejavu-core
          libsdl2-dev libfreetype-dev libstb-dev libx11-dev libspeechd-dev)
if [ "$mode" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang clang-format clang-tidy
             libclang-rt-14-dev xvfb xdotool x11-utils openbox python3-pil fonts-dejavu-extra)
fi
# The package build (debian/) and the checks the tests make of the package; strace lets the
# process benchmark count disk syncs.
if [ "$mode" = test ] || [ "$mode" = package ]; then
  packages+=(debhelper dpkg-dev lintian)
fi
if [ "$mode" = test ]; then
  packages+=(desktop-file-utils appstream strace)
fi

# The browser version: Debian's Emscripten, FreeType's source package built with it (dpkg-source),
# brotli and gzip for the site's compressed copies, fontTools' pyftsubset for the part of the dialog
# font the browser's program carries, and for its tests Debian's Chromium with playwright-core
# from npm.
if [ "$mode" = web ] || [ "$mode" = test ]; then
  packages+=(emscripten dpkg-dev libstb-dev brotli gzip fonttools)
  # A machine may have its own Node.js (with npm inside); Debian's would conflict with it.
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
fi
if [ "$mode" = test ]; then
  packages+=(chromium)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo "$@"
  else
    return 1
  fi
}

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

# apt-get source needs the source lists of the archive the packages come from: a deb-src entry
# for each deb one, unless the machine has them already.
ensure_source_lists() {
  if [ -n "$(apt-cache showsrc freetype 2>/dev/null)" ]; then
    return 0
  fi
  local entries
  entries=$(python3 scripts/deb_src_entries.py) || return 1
  if ! printf '%s\n' "$entries" | as_root tee /etc/apt/sources.list.d/colvanta-deb-src.sources >/dev/null ||
     ! as_root apt-get update >/dev/null; then
    echo "Cannot add the source lists; add a deb-src entry for your archive and run this again." >&2
    return 1
  fi
}

jobs=$(nproc)
if [ "$mode" = play ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOLVANTA_TESTS=OFF -DCOLVANTA_BENCH=OFF
  cmake --build build -j "$jobs"
  exec ./build/colvanta
fi

if [ "$mode" = web ]; then
  ensure_source_lists
  bash scripts/build-web.sh build-web
  # Our small server sends the build's compressed copies to browsers that take them.
  exec node scripts/site_server.js build-web/site "$port"
fi

if [ "$mode" = test ]; then
  ensure_source_lists
  # The browser tests' driver, exactly as the lock file names it.
  (cd tests/web && npm ci --no-audit --no-fund)
fi

if [ "$mode" = package ]; then
  exec bash scripts/build-package.sh
fi

exec bash scripts/run-tests.sh
