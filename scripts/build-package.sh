#!/usr/bin/env bash
# Builds the Debian package dist/colvanta_<version>_<arch>.deb from the files git tracks (as they
# are in the work tree), in a scratch copy, so that nothing of an earlier build gets in. The
# build is dh's (debian/rules), runs without network where the machine allows it, and gives the
# same package for the same tree: the file dates come from debian/changelog.
#
#   scripts/build-package.sh [--out DIR] [--work DIR]
#
# --out: where the .deb goes (default: dist/); --work: the scratch folder (default: a new one,
# removed afterwards). Ends with lintian's report on the package; fails on any lintian error.
# ./setup.sh package installs what this needs and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)

out=dist
work=
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "build-package: unknown argument $1" >&2; exit 2 ;;
  esac
done

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
remove_work=0
if [ -z "$work" ]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/colvanta-package.XXXXXX")
  remove_work=1
fi
cleanup() {
  if [ "$remove_work" -eq 1 ]; then
    rm -rf "$work"
  fi
}
trap cleanup EXIT

# The tree as git knows it; a folder that is no checkout is copied without its build outputs.
tree=$work/colvanta-$version
rm -rf "$tree"
mkdir -p "$tree"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z --cached | while IFS= read -r -d '' file; do
    if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
  done | tar -C "$source_dir" --null -T - -cf - | tar -C "$tree" -xf -
else
  tar -C "$source_dir" --exclude='./build*' --exclude=./dist --exclude=./.git -cf - . | tar -C "$tree" -xf -
fi

# Every file dated at the release, so that a package built from a fresh clone or from an old
# work tree carries the same dates (dpkg-deb brings newer ones, the built files, back to it).
epoch=$(dpkg-parsechangelog -S Timestamp)
find "$tree" -exec touch -h -d "@$epoch" {} +

# No network: the build must need none. unshare gives it an empty network where it may.
isolate=()
if unshare --net true 2>/dev/null; then
  isolate=(unshare --net)
fi
log=$work/build.log
echo "=== dpkg-buildpackage in $tree${isolate:+ (no network)}"
if ! (cd "$tree" &&
  DEB_BUILD_OPTIONS="parallel=$(nproc) noautodbgsym" "${isolate[@]}" dpkg-buildpackage -b -us -uc) >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "build-package: dpkg-buildpackage failed" >&2
  exit 1
fi

deb=colvanta_${version}_${arch}.deb
mkdir -p "$out"
mv "$work/$deb" "$out/$deb"
echo "=== lintian $out/$deb"
lintian --fail-on error --display-info "$out/$deb"
echo "built $out/$deb"
