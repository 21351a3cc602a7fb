#!/usr/bin/env bash
# The Ansible example of examples/ansible against this machine: two hosts
# of the inventory, both reached with Ansible's local connection, each with
# its own runtime and program folders. ansible-lint finds nothing in it;
# under --check it makes nothing; the playbook installs on both hosts and
# fetches both run logs; played again it changes nothing and the monitor
# does not run; under --check then it changes nothing either; with an answer
# that cancels, every host fails and its run log still comes back; an answer
# no page could give fails the host before anything runs.
set -euo pipefail
src="${TOLVANE_SOURCE_DIR:?}"
bin="${TOLVANE_BINARY_DIR:?}"
if ! command -v ansible-playbook >/dev/null; then
  echo "SKIP: ansible-playbook is not installed (tools/deps.sh installs it for the tests)"
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" ANSIBLE_LOCAL_TEMP="$work/ansible-tmp" ANSIBLE_REMOTE_TEMP="$work/ansible-tmp"
export ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0
mkdir -p "$HOME"
cd "$work"  # no ansible.cfg of a working folder is taken
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_RUNTIME_DIR
fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok: $*"; }

cp -R "$src/examples/ansible" "$work/ansible"
inventory() { # FILE ROOT-PREFIX: two hosts, their roots PREFIX-a and PREFIX-b
  {
    echo "[installers]"
    echo "host-a tolvane_root=$2-a"
    echo "host-b tolvane_root=$2-b"
    echo
    echo "[installers:vars]"
    echo "ansible_connection=local"
    echo "ansible_python_interpreter=$(command -v python3)"
    echo "tolvane_bin=$bin/tolvane"
  } > "$1"
}
inventory "$work/inventory.ini" "$work/host"

play() { # INVENTORY LOG ARGS...
  local inv="$1" log="$2"
  shift 2
  set +e
  ansible-playbook -i "$inv" "$work/ansible/playbook.yml" -e "tolvane_kit_src=$src/kit" "$@" \
    > "$log" 2>&1
  local rc=$?
  set -e
  return $rc
}
recap() { # LOG HOST: that host's "ok=N changed=N ..." with single blanks
  grep -E "^$2 +: " "$1" | sed -E 's/^[^:]*: *//; s/ +/ /g'
}
# Every file below the folders with its modification time and mode, to tell
# whether a play touched anything.
snapshot() { find "$@" -printf '%p %T@ %m\n' 2>/dev/null | sort; }

command -v ansible-lint >/dev/null ||
  fail "ansible-lint is not installed (tools/deps.sh installs it for the tests)"
( cd "$work/ansible" && ansible-lint --offline --nocolor -p playbook.yml roles/tolvane_unattended ) \
  > "$work/lint.log" 2>&1 || { cat "$work/lint.log"; fail "ansible-lint has findings"; }
ok "ansible-lint: no finding"

play "$work/inventory.ini" "$work/check0.log" --check ||
  { cat "$work/check0.log"; fail "--check failed on fresh hosts"; }
[[ ! -e "$work/host-a" && ! -e "$work/host-b" ]] || fail "--check made $(ls -d "$work"/host-*)"
ok "--check on fresh hosts: exit 0, nothing made"

play "$work/inventory.ini" "$work/play1.log" || { cat "$work/play1.log"; fail "the playbook failed"; }
for h in host-a host-b; do
  prog="$work/$h/program"
  [[ -f "$prog/installed/viewer/etc/viewer.cfg" ]] || fail "$h: the viewer is not installed"
  [[ ! -e "$prog/context.dat" ]] || fail "$h: the run left its marker"
  runlog="$work/ansible/runlogs/$h/run.log"
  [[ -f "$runlog" ]] || fail "$h: no run log fetched"
  grep -qx "answered from $work/$h/answers.ini: okcancel Confirmed Viewer" "$runlog" ||
    fail "$h: run log: $(cat "$runlog")"
  grep -qx 'The sequence "Confirmed Viewer" ended: finished.' "$runlog" || fail "$h: not finished"
  ! grep -q 'XDG_RUNTIME_DIR' "$runlog" || fail "$h: the toolkit's complaint in the run log"
  [[ "$(stat -c %a "$work/$h/run")" == 700 ]] || fail "$h: runtime folder not private"
  [[ "$(recap "$work/play1.log" "$h")" =~ changed=[1-9] ]] || { cat "$work/play1.log"; fail "$h: recap"; }
done
ok "both hosts installed, each in its own folders, and both run logs fetched"

before="$(snapshot "$work/host-a" "$work/host-b")"
play "$work/inventory.ini" "$work/again.log" || { cat "$work/again.log"; fail "the second play failed"; }
for h in host-a host-b; do
  [[ "$(recap "$work/again.log" "$h")" == *" changed=0 "*" failed=0 "* ]] ||
    { cat "$work/again.log"; fail "$h, played again: $(recap "$work/again.log" "$h")"; }
  grep -A3 'TASK \[tolvane_unattended : Run the monitor headless\]' "$work/again.log" |
    grep -q "^skipping: \[$h\]" || { cat "$work/again.log"; fail "$h: the monitor ran again"; }
done
[[ "$(snapshot "$work/host-a" "$work/host-b")" == "$before" ]] || fail "the second play touched files"
ok "played again: changed=0, the monitor not run, no file touched"

play "$work/inventory.ini" "$work/check1.log" --check ||
  { cat "$work/check1.log"; fail "--check failed on installed hosts"; }
for h in host-a host-b; do
  [[ "$(recap "$work/check1.log" "$h")" == *" changed=0 "* ]] ||
    { cat "$work/check1.log"; fail "$h under --check: $(recap "$work/check1.log" "$h")"; }
done
[[ "$(snapshot "$work/host-a" "$work/host-b")" == "$before" ]] || fail "--check touched files"
ok "--check on installed hosts: exit 0, changed=0, nothing touched"

# An answer that cancels, on hosts of their own: the sequence stops, every
# host fails with status 4, and no marker says that it completed.
printf '[okcancel]\ntitle = Confirmed Viewer\nanswer = Cancel\n' > "$work/cancel.ini"
rm -rf "$work/ansible/runlogs"
inventory "$work/cancel-hosts.ini" "$work/cancel"
play "$work/cancel-hosts.ini" "$work/play2.log" -e "tolvane_answers_src=$work/cancel.ini" &&
  { cat "$work/play2.log"; fail "the playbook passed although every run was stopped"; }
for h in host-a host-b; do
  grep -q "fatal: \[$h\]: FAILED.*\"msg\": \"tolvane ended with status 4: the run was stopped or cancelled" \
    "$work/play2.log" || { cat "$work/play2.log"; fail "$h did not fail with status 4"; }
  [[ "$(recap "$work/play2.log" "$h")" == *" failed=1 "* ]] || fail "$h: $(recap "$work/play2.log" "$h")"
  grep -q 'ended: stopped' "$work/ansible/runlogs/$h/run.log" || fail "$h: run log not fetched"
  [[ ! -e "$work/cancel-${h#host-}/completed.yml" ]] || fail "$h: a stopped run was marked completed"
done
ok "a stopped run fails its host, whose run log still comes back"

# An answer no page could give fails the host at the check, naming the line.
printf '[okcancel]\ntitle = Confirmed Viewer\nanswer = Yes\n' > "$work/yes.ini"
inventory "$work/yes-hosts.ini" "$work/yes"
play "$work/yes-hosts.ini" "$work/play3.log" -e "tolvane_answers_src=$work/yes.ini" &&
  { cat "$work/play3.log"; fail "the playbook passed with an answer no page gives"; }
grep -q 'answers.ini:1: \[okcancel\] \\"Confirmed Viewer\\": the page answers OK or Cancel, not \\"Yes\\"' \
  "$work/play3.log" || { cat "$work/play3.log"; fail "the check of the answers did not name the line"; }
[[ ! -e "$work/yes-a/program/installed" ]] || fail "installed with an unusable answers file"
ok "an unusable answers file fails the host at its check, naming the line"
