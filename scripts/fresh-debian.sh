#!/usr/bin/env bash
# Runs a command of the project on a newcomer's machine: a new minimal Debian 12 made by
# debootstrap in a folder, with nothing installed but what the project's own scripts install, and
# a clean clone of the committed project inside it. CI runs the test command this way.
# Usage (as root): scripts/fresh-debian.sh [COMMAND...]   (default: bash scripts/test.sh)
# FRESH_DIR: where the system is made (default a new folder under /var/tmp); FRESH_KEEP=1 keeps it.
# Exit status: the command's (2 when the system could not be made).
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "fresh-debian: run as root (debootstrap and chroot need it)"; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- bash scripts/test.sh

if ! command -v debootstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
fi
mirror=$(sed -n 's/^URIs: *\(\S*\/debian\)\/\?$/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
[ -n "$mirror" ] || mirror=$(awk '$1=="deb" && $2 ~ /\/debian\/?$/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null)
[ -n "$mirror" ] || { echo "fresh-debian: no Debian mirror in the apt sources"; exit 2; }

root=${FRESH_DIR:-$(mktemp -d /var/tmp/fresh-debian.XXXXXX)}
chmod 755 "$root"  # a system's root folder is open to every user
mounts=()
cleanup() {
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[$i]}" 2>/dev/null || true; done
  if [ "${FRESH_KEEP:-0}" = 1 ]; then echo "fresh-debian: kept $root"; return; fi
  # Never remove through a mount still in place: /tmp and /dev are the machine's own.
  for m in "${mounts[@]}"; do
    if mountpoint -q "$m"; then echo "fresh-debian: still mounted, left in place: $root"; return; fi
  done
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

started=$SECONDS
echo "== fresh-debian: a minimal Debian 12 in $root"
if ! debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1; then
  tail -20 "$root.debootstrap.log"; rm -f "$root.debootstrap.log"; exit 2
fi
rm -f "$root.debootstrap.log"
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  cp /etc/apt/sources.list.d/debian.sources "$root/etc/apt/sources.list.d/" && rm -f "$root/etc/apt/sources.list"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
DEBIAN_FRONTEND=noninteractive chroot "$root" sh -c \
  'apt-get update -qq && apt-get install -y -qq git ca-certificates sudo >/dev/null'
for m in proc sys dev dev/pts; do
  mount --bind "/$m" "$root/$m"; mounts+=("$root/$m")
done
mount -t tmpfs tmpfs "$root/dev/shm"; mounts+=("$root/dev/shm")
# X servers already running here hold their display numbers by lock files in /tmp: share it.
mount --bind /tmp "$root/tmp"; mounts+=("$root/tmp")
git clone -q "$top" "$root/project"
echo "== fresh-debian: system ready in $((SECONDS - started)) s; in a clean clone of $(git -C "$top" rev-parse --short HEAD): $*"

set +e
chroot "$root" env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  TERM=dumb CI="${CI:-}" bash -c 'cd /project && "$@"' bash "$@"
status=$?
set -e
echo "== fresh-debian: exit status $status after $((SECONDS - started)) s"
exit $status
