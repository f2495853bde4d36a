#!/usr/bin/env bash
# Builds the browser version into DIR/site (default DIR: build-web) with Debian's Emscripten.
#   scripts/build-web.sh [--if-available] [DIR]
# --if-available: without Emscripten, say so and exit 77 (a test that is skipped) instead of 1;
# not on CI (CI=true), where a skipped build would pass a step that built nothing.
# FreeType, which the platform draws dialog text with, is compiled for the browser from Debian's
# own source package (the same version and patches as the desktop's), once, into DIR/deps.
# Nothing is downloaded but that package, through apt.
set -euo pipefail
cd "$(dirname "$0")/.."
missing_exit=1
if [ "${1:-}" = --if-available ]; then
  if [ "${CI:-}" != true ]; then
    missing_exit=77
  fi
  shift
fi
dir=${1:-build-web}
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
deps=$dir/deps
jobs=$(nproc)

# Debian's emcc runs its JavaScript optimizer with the node on PATH, which finds the acorn module
# only through Debian's own module folder when that node is not Debian's.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

for tool in emcmake emcc dpkg-source; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "build-web: $tool is missing (./setup.sh web installs it)" >&2
    exit "$missing_exit"
  fi
done

freetype=$deps/freetype
if [ ! -f "$freetype/lib/libfreetype.a" ]; then
  src=$deps/src
  rm -rf "$src"
  mkdir -p "$src"
  if ! (cd "$src" && apt-get source --download-only freetype >/dev/null); then
    echo "build-web: apt-get cannot fetch FreeType's source: add a deb-src entry (./setup.sh web does)" >&2
    exit 1
  fi
  (cd "$src" && dpkg-source --no-check -x freetype_*.dsc freetype >/dev/null)
  # Only what the platform uses: TrueType outlines from memory, no compressed or coloured fonts.
  emcmake cmake -S "$src/freetype" -B "$deps/freetype-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$freetype" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON >/dev/null
  cmake --build "$deps/freetype-build" -j "$jobs" >/dev/null
  cmake --install "$deps/freetype-build" >/dev/null
  rm -rf "$src" "$deps/freetype-build"
fi

# pkg-config finds the browser's FreeType; CMake may look for it there too.
export EM_PKG_CONFIG_PATH=$freetype/lib/pkgconfig
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOLVANTA_SDL_HOST=OFF \
  -DCOLVANTA_TESTS=OFF -DCOLVANTA_BENCH=OFF -DCMAKE_FIND_ROOT_PATH="$freetype" >/dev/null
cmake --build "$dir" -j "$jobs"
echo "build-web: the site is in $dir/site"
