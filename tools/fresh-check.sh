#!/usr/bin/env bash
# The fresh-machine check: the README's two commands, word for word, as
# root on a clean Debian 12 root that holds nothing but Debian's "apt"
# variant (essential packages and apt), the way a new user meets them.
#
#   tools/fresh-check.sh                 tools/run.sh, then tools/test.sh
#   tools/fresh-check.sh -- COMMAND...   COMMAND instead, in the same place
#
# It needs root (a chroot, mounts) and Debian's mmdebstrap, which it
# installs when missing. The root is made from this machine's own apt
# sources and cached, as a tarball, for the rest of the day in
# $TOL_FRESH_CACHE (default /var/cache/tolvane-fresh); only the bootstrap is
# cached, never what the commands install. Every run unpacks it anew into a
# folder of its own, clones the checkout's committed HEAD into /root/tolvane
# there, and runs the commands from that clone with /proc, /dev and a private
# /tmp mounted, in mount and process namespaces of their own: whatever way it
# ends (success, failure, Ctrl+C) the mounts go with the namespace, every
# process started inside is killed, and the folder is removed.
#
# The environment inside is a root login's (HOME, PATH, TERM); the caller's
# TOL_* settings (TOL_FUZZ_SECONDS, TOL_SHUFFLE_SEED, ...) are passed on.
# After tools/run.sh the pictures of its tour must be there.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
suite=bookworm

commands=()
if [[ "${1:-}" == "--" ]]; then
  shift
  commands=("$@")
  [[ ${#commands[@]} -gt 0 ]] || { echo "fresh-check: -- needs a command" >&2; exit 2; }
elif [[ $# -gt 0 ]]; then
  echo "fresh-check: unknown argument $1 (use: tools/fresh-check.sh [-- COMMAND...])" >&2
  exit 2
fi
[[ $(id -u) -eq 0 ]] || { echo "fresh-check: needs root (it makes a chroot and mounts)" >&2; exit 2; }

say() { echo "fresh-check: $*"; }
started=$SECONDS
elapsed() { echo "$(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s"; }

if ! command -v mmdebstrap >/dev/null; then
  say "installing mmdebstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
fi

# The machine's own sources, so that the root reaches Debian wherever this
# machine does, and nothing here names a host.
sources=()
[[ -s /etc/apt/sources.list ]] && grep -Eq '^[[:space:]]*deb ' /etc/apt/sources.list && sources+=(/etc/apt/sources.list)
for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -f "$f" ]] && sources+=("$f")
done
[[ ${#sources[@]} -gt 0 ]] || { echo "fresh-check: this machine has no apt sources" >&2; exit 1; }

# ------------------------------------------------------------ the day's root
cache="${TOL_FRESH_CACHE:-/var/cache/tolvane-fresh}"
mkdir -p "$cache"
tarball="$cache/$suite-apt-$(date +%Y%m%d).tar"
(
  # One bootstrap at a time; a second check of the same day waits for it.
  flock 9
  if [[ ! -s "$tarball" ]]; then
    rm -f "$cache/$suite-apt-"*.tar "$cache/$suite-apt-"*.tar.part
    echo "fresh-check: bootstrapping a clean $suite root (variant apt) into $tarball"
    mmdebstrap --quiet --variant=apt --format=tar "$suite" "$tarball.part" "${sources[@]}"
    mv "$tarball.part" "$tarball"
  fi
) 9>"$cache/.lock"

# ------------------------------------------------------------ this run's copy
work="$(mktemp -d /var/tmp/tolvane-fresh.XXXXXX)"
root="$work/root"
cleanup() {
  local rc=$?
  trap - EXIT INT TERM
  # The mounts live in the run's own namespace and end with it; should one
  # have leaked all the same, it is let go before anything is removed, and
  # the removal never leaves this file system.
  if grep -q " $work/" /proc/self/mounts; then
    grep " $work/" /proc/self/mounts | awk '{print $2}' | sort -r | xargs -r -n1 umount -l || true
  fi
  grep -q " $work/" /proc/self/mounts || rm -rf --one-file-system "$work"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir "$root"
tar -C "$root" -xf "$tarball"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
git clone --quiet --no-hardlinks "$repo" "$root/root/tolvane"
say "a clean $suite root with the checkout at $(git -C "$repo" rev-parse --short HEAD) ($(elapsed))"

if [[ ${#commands[@]} -eq 0 ]]; then
  # The README's commands as a user types them, and a look at what the
  # first one leaves: a picture of every page of its tour.
  script='set -e
tools/run.sh
n=$(ls build/tour/*.png 2>/dev/null | wc -l)
if [ "$n" -lt 20 ] || [ -e build/tour/failed-step.png ]; then
  echo "fresh-check: tools/run.sh left $n pictures in build/tour" >&2
  exit 1
fi
echo "fresh-check: tools/run.sh left $n pictures in build/tour"
tools/test.sh'
else
  script="$(printf '%q ' "${commands[@]}")"
fi

inner_env=(HOME=/root USER=root LOGNAME=root SHELL=/bin/bash
           PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
           TERM="${TERM:-dumb}")
while IFS='=' read -r name _; do
  [[ "$name" == TOL_* ]] && inner_env+=("$name=${!name}")
done < <(env)

# A process namespace of its own: when the run ends, or this script is
# interrupted, the kernel kills everything that was started inside.
rc=0
unshare --mount --pid --fork --kill-child -- bash -c '
  set -e
  root="$1"; shift
  mount --make-rprivate /
  # A mount point of its own as the root, so that inside, / can be made
  # private and hidden under (the install tests make mount namespaces).
  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
  mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/tmp"
  exec chroot "$root" /usr/bin/env -i "$@"
' fresh "$root" "${inner_env[@]}" /bin/bash -c "cd /root/tolvane && $script" || rc=$?

if [[ $rc -eq 0 ]]; then
  say "passed ($(elapsed))"
else
  say "failed with exit code $rc ($(elapsed))" >&2
fi
exit "$rc"
