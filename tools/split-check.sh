#!/usr/bin/env bash
# The package split on a machine without Qt: a clean Debian 12 root (the
# "apt" variant of mmdebstrap: essential packages and apt, nothing else)
# gets the package tolvane from apt, without recommends; it must bring no Qt
# and no X library, and the monitor must run there in a terminal (tmux) and
# headless. Then tolvane-qt is installed with apt, and the window comes up
# on Xvfb; its picture is saved beside the packages.
#
#   tools/split-check.sh BUILD_DIR [OUT_DIR]
#
# BUILD_DIR is a full build (cpack builds the packages from it); OUT_DIR
# (default: a new folder under /var/tmp) receives the packages, the screen
# captures and the picture. Needs root, mmdebstrap (installed when missing)
# and a Debian mirror; the root lives in a folder under /var/tmp that is
# removed at the end, and its mounts in a mount namespace of their own.
set -euo pipefail
build="$(realpath "${1:?usage: tools/split-check.sh BUILD_DIR [OUT_DIR]}")"
out="${2:-$(mktemp -d /var/tmp/tolvane-split.XXXXXX)}"
mkdir -p "$out"
out="$(realpath "$out")"
[[ $(id -u) -eq 0 ]] || { echo "split-check: needs root (a chroot, mounts)" >&2; exit 2; }
if ! command -v mmdebstrap >/dev/null; then
  echo "split-check: installing mmdebstrap"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
fi

work="$(mktemp -d /var/tmp/tolvane-split-root.XXXXXX)"
cleanup() {
  if grep -q " $work/" /proc/self/mounts; then
    echo "split-check: $work still has mounts; left in place" >&2
    return
  fi
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$out/pkg" >"$out/cpack.log")
cp "$out"/pkg/tolvane_*.deb "$out"/pkg/tolvane-qt_*.deb "$out/"

echo "split-check: a clean bookworm root in $work"
mmdebstrap --quiet --variant=apt bookworm "$work/root"
cp "$out"/tolvane_*.deb "$out"/tolvane-qt_*.deb "$work/root/root/"
cp /etc/resolv.conf "$work/root/etc/resolv.conf"

cat >"$work/root/root/check.sh" <<'CHECK'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=xterm
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
cd /root
say() { echo "split-check: $*"; }
fail() { echo "split-check: FAIL: $*"; exit 1; }
wait_for() { for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done; return 1; }

apt-get update -qq
apt-get install -y -qq --no-install-recommends tmux >/dev/null
before="$(dpkg-query -W -f '${Package}\n' | sort)"
apt-get install -y --no-install-recommends ./tolvane_*.deb >apt-tolvane.log
added="$(comm -13 <(echo "$before") <(dpkg-query -W -f '${Package}\n' | sort) | tr '\n' ' ')"
say "apt install ./tolvane_*.deb added: $added"
[[ "$added" != *qt* && "$added" != *libx11* && "$added" != *libxcb* && "$added" != *libgl* ]] ||
  fail "tolvane brought Qt or X"
[[ -z "$(dpkg-query -W -f '${Package}\n' | grep -E '^libqt|^libx11|^libxcb')" ]] ||
  fail "a Qt or X library is installed"
say "no Qt and no X library on the machine"

mkdir -m 700 /root/run
export TOLVANE_RUNTIME_DIR=/root/run
# The terminal front end, in tmux.
cat >/root/pane.sh <<'PANE'
( echo $BASHPID >/root/term.pid; exec tolvane --frontend terminal 2>/root/term.err )
echo $? >/root/term.rc
sleep 600
PANE
tmux -f /dev/null new-session -d -x 100 -y 30 "bash /root/pane.sh"
wait_for test -S /root/run/pipe/tolvane || fail "the terminal front end has no endpoint"
wait_for bash -c 'tmux capture-pane -p | grep -q "F6 next page"' || fail "no terminal screen"
tolsend '!log a line from a script'
sleep 0.5
tmux capture-pane -p >/root/terminal.txt
pid="$(cat /root/term.pid)"
grep -o '/[^ ]*\.so[^ ]*' "/proc/$pid/maps" | sort -u >/root/terminal.maps
! grep -qi qt /root/terminal.maps || fail "the terminal run maps a Qt library"
tolsend '!quit'
wait_for test -f /root/term.rc || fail "the terminal front end did not end"
[[ "$(cat /root/term.rc)" == 0 ]] || fail "the terminal front end ended with $(cat /root/term.rc)"
tmux kill-server
say "tolvane --frontend terminal ran in tmux and ended with 0"

# Headless.
tolvane --headless >/root/headless.out 2>/root/headless.err </dev/null &
hpid=$!
wait_for test -S /root/run/pipe/tolvane || fail "headless: no endpoint"
tolsend 'a line of the headless run'
rc=0
tolsend -w -t 5 '!okcancel Ask' 'Go on?' 2>/dev/null || rc=$?
[[ $rc == 6 ]] || fail "headless: an unanswered page gave $rc"
tolsend '!quit'
rc=0
wait "$hpid" || rc=$?
[[ $rc == 6 ]] || fail "headless ended with $rc"
grep -qx 'a line of the headless run' /root/headless.out || fail "headless: no log line"
say "tolvane --headless ran, logged to standard output and ended with 6 (a page left unanswered)"

# The desktop module, and a display to show it on.
apt-get install -y --no-install-recommends ./tolvane-qt_*.deb xvfb xauth x11-apps >apt-qt.log
say "apt install ./tolvane-qt_*.deb: $(dpkg-query -W -f '${Package} ${Version}' tolvane-qt)"
Xvfb :5 -screen 0 1024x700x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
export DISPLAY=:5
wait_for test -S /tmp/.X11-unix/X5 || fail "no Xvfb"
tolvane 2>/root/qt.err &
qpid=$!
wait_for test -S /root/run/pipe/tolvane || fail "the desktop front end has no endpoint"
tolsend '!message Installed' 'The desktop window, from tolvane-qt.'
sleep 2
xwd -root -silent >/root/window.xwd
grep -c 'libQt6Widgets' "/proc/$qpid/maps" >/dev/null || fail "the desktop run has no Qt"
tolsend '!quit'
wait "$qpid" || fail "the desktop front end ended with $?"
kill "$xpid"
say "after apt install tolvane-qt the window came up on Xvfb"
CHECK

unshare -m -p -f --propagation private bash -c '
  set -e
  root="$1"
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs tmpfs "$root/tmp"
  chroot "$root" bash /root/check.sh' split "$work/root" 2>&1 | tee "$out/check.log"
rc=${PIPESTATUS[0]}
for f in terminal.txt terminal.maps headless.out apt-tolvane.log apt-qt.log window.xwd; do
  [[ -f "$work/root/root/$f" ]] && cp "$work/root/root/$f" "$out/"
done
if [[ -f "$out/window.xwd" ]] && command -v convert >/dev/null; then
  convert "xwd:$out/window.xwd" "$out/window.png" && rm "$out/window.xwd"
fi
echo "split-check: results in $out"
exit "$rc"
