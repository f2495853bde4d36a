#!/usr/bin/env bash
# Proves that Colvanta sets itself up on a freshly installed, minimal Debian 12: makes one with
# debootstrap in a scratch folder, clones the repository into it and runs CI there as CI runs it
# (root, CI=true, no terminal, nothing else installed). Then it unmounts what it mounted and
# removes the tree, also on failure or interrupt.
#
#   scripts/fresh-debian.sh [--package] [--ref REF] [--dir DIR] [--keep]
#
# --package: instead of CI, build the .deb on this machine (./setup.sh package in a clean clone),
#            install it in the fresh system with apt-get, play a short headless script with
#            the installed game and see its window module load. --ref: what to clone (default: main, else HEAD). --dir: where the
#            scratch tree goes (default: /var/tmp). --keep: leave the tree for a look afterwards.
# Needs root (debootstrap, chroot, mounts) and the network to the Debian mirror apt uses here.
# Slow (a whole CI run): not a step of .ci/run.
set -euo pipefail
# The whole script is read before it runs, so that editing it meanwhile cannot change a run.
{
repo=$(cd "$(dirname "$0")/.." && pwd)
mode=ci
ref=
scratch=${TMPDIR:-/var/tmp}
keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --package) mode=package; shift ;;
    --ref) ref=$2; shift 2 ;;
    --dir) scratch=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) echo "fresh-debian: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-debian: needs root (debootstrap, chroot and mounts)" >&2
  exit 2
fi
if [ -z "$ref" ]; then
  ref=$(git -C "$repo" rev-parse --verify -q main >/dev/null && echo main || echo HEAD)
fi
commit=$(git -C "$repo" rev-parse --verify "$ref^{commit}")

# The Debian mirror and security mirror apt uses on this machine, from either source format.
mirror_for() {
  local suite=$1
  local files=()
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk -v suite="$suite" '
    /^deb[ \t]/ { i = 2; if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                  if ($(i + 1) == suite) { print $i; exit } }
    /^[ \t]*$/ { uris = ""; suites = "" }
    /^URIs:/ { uris = $2 }
    /^Suites:/ { for (j = 2; j <= NF; j++) if ($j == suite) suites = suite }
    uris != "" && suites != "" { print uris; exit }' "${files[@]}"
}
mirror=$(mirror_for bookworm)
mirror=${mirror:-http://deb.debian.org/debian}
security=$(mirror_for bookworm-security)
security=${security:-http://deb.debian.org/debian-security}

if ! command -v debootstrap >/dev/null 2>&1; then
  echo "=== installing debootstrap"
  apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap
fi

mkdir -p "$scratch"
root=$(mktemp -d "$scratch/colvanta-fresh.XXXXXX")
chmod 755 "$root"  # the root folder of a system: everyone may pass it (mktemp made it private)
build=
mounted=()
child=
cleanup() {
  local i
  set +e  # take down all that can be, whatever fails on the way
  if [ -n "$child" ]; then
    # unshare ignores SIGTERM while it waits for its command; its death kills the namespace.
    kill -KILL "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
  fi
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
  done
  mounted=()
  # And what debootstrap mounted, should it have been stopped before it took that down itself.
  findmnt -rn -o TARGET | grep -F "$root/" | sort -r | while read -r target; do
    umount "$target" 2>/dev/null || umount -l "$target" 2>/dev/null
  done
  rm -f "$root.debootstrap.log"
  if [ -n "$build" ]; then
    rm -rf "$build"
  fi
  if findmnt -rn -o TARGET | grep -qF "$root/"; then
    echo "fresh-debian: something is still mounted under $root; the tree is left in place" >&2
  elif [ "$keep" -eq 1 ]; then
    echo "fresh-debian: the tree is kept in $root"
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
trap 'echo "fresh-debian: interrupted" >&2; exit 130' INT TERM HUP

# Runs a command in a PID namespace of its own, in the background, and waits for it: an interrupt
# then ends the script at once (bash would wait for a command in the foreground first), and
# ending the namespace ends everything started in it, so no process keeps a mount busy. Options
# for unshare may come before the command.
guarded() {
  unshare --pid --fork --kill-child "$@" &
  child=$!
  local code=0
  wait "$child" || code=$?
  child=
  return "$code"
}

mount_in() {
  local target=$root/$1; shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

started=$(date +%s)
echo "=== debootstrap bookworm (minbase) from $mirror into $root"
guarded debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 || {
  tail -n 30 "$root.debootstrap.log" >&2
  rm -f "$root.debootstrap.log"
  exit 1
}
rm -f "$root.debootstrap.log"

# What a new Debian 12 has: the release, its updates and the security archive.
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
# The mirror here may serve an older snapshot: keep this machine's date checks, if it relaxes them.
apt-config dump | grep -E '^Acquire::Check-(Valid-Until|Date) ' >"$root/etc/apt/apt.conf.d/99fresh-debian" || true
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# Likewise this machine's way out to the package registries: certificate authorities it added
# (a proxy's) join the fresh system's store when ca-certificates is installed there, and npm and
# Node.js are pointed at that store as here.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -L /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
if [ -f /etc/npmrc ]; then
  cp -L /etc/npmrc "$root/etc/npmrc"
fi
network_env=()
for name in NODE_EXTRA_CA_CERTS SSL_CERT_FILE SSL_CERT_DIR; do
  if [ -n "${!name:-}" ]; then
    network_env+=("$name=${!name}")
  fi
done

mount_in proc -t proc proc
mount_in sys -t sysfs sysfs
mount_in dev --bind /dev
mount_in dev/pts -t devpts devpts -o newinstance,ptmxmode=0666,mode=0620
mount_in dev/shm -t tmpfs tmpfs -o mode=1777
mount_in tmp -t tmpfs tmpfs -o mode=1777

# Runs a command as root in the fresh system with the environment CI gets: no terminal, nothing
# of this machine's.
in_fresh() {
  # Its own /proc too, so that a process there finds itself and its children under their numbers.
  guarded --mount-proc="$root/proc" chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root CI=true "${network_env[@]}" "$@" </dev/null
}

log=$(mktemp "$scratch/colvanta-fresh-$mode.XXXXXX.log")  # kept for reading afterwards
status=0
if [ "$mode" = ci ]; then
  echo "=== cloning $ref ($commit) into the fresh system"
  git clone -q --no-hardlinks "$repo" "$root/root/colvanta"
  git -C "$root/root/colvanta" checkout -q --detach "$commit"
  echo "=== CI=true bash .ci/run (log: $log)"
  in_fresh bash -c 'cd /root/colvanta && bash .ci/run' >"$log" 2>&1 || status=$?
else
  build=$(mktemp -d "$scratch/colvanta-package.XXXXXX")
  echo "=== ./setup.sh package in a clean clone of $ref ($commit), on this machine"
  git clone -q --no-hardlinks "$repo" "$build/colvanta"
  git -C "$build/colvanta" checkout -q --detach "$commit"
  guarded bash -c 'cd "$1" && ./setup.sh package </dev/null' _ "$build/colvanta" >"$log" 2>&1 || {
    tail -n 40 "$log"
    echo "fresh-debian: FAILED: the package did not build"
    exit 1
  }
  deb=$(ls "$build"/colvanta/dist/colvanta_*.deb)
  mkdir -p "$root/root/package"
  cp "$deb" "$root/root/package/"
  cat >"$root/root/play.txt" <<'EOF'
wait 500
key ACTION
wait 500
key DOWN
key ACTION
key SOFT2
wait 1000
shot /root/shot.png
EOF
  echo "=== apt-get install ./$(basename "$deb") in the fresh system and a headless game (log: $log)"
  in_fresh bash -c 'set -e
    apt-get update -q
    cd /root/package
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./colvanta_*.deb
    /usr/games/colvanta --version
    /usr/games/colvanta --headless --script /root/play.txt --trace /root/trace.txt --seed 7 --home /root/home
    echo "exit code: $?"
    test -s /root/shot.png && grep -c "^" /root/trace.txt | sed "s/^/trace lines: /"
    # The window module loads with what apt installed: without a display, SDL in it refuses.
    code=0; env -u DISPLAY -u WAYLAND_DISPLAY /usr/games/colvanta --home /root/window 2>/root/window.txt || code=$?
    cat /root/window.txt; test "$code" -eq 1 && grep -q "cannot open a window" /root/window.txt
    man -w colvanta 2>/dev/null || test -f /usr/share/man/man6/colvanta.6.gz' >>"$log" 2>&1 || status=$?
fi

elapsed=$(($(date +%s) - started))
echo "=== the last lines"
tail -n 25 "$log"
if [ "$status" -eq 0 ]; then
  echo "fresh-debian: PASSED ($mode, $ref at $commit, ${elapsed}s)"
else
  echo "fresh-debian: FAILED with exit code $status ($mode, $ref at $commit, ${elapsed}s; log: $log)"
fi
exit "$status"
}
