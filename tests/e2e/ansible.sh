#!/usr/bin/env bash
# The Ansible example of examples/ansible against this machine: two hosts
# of the inventory, both reached with Ansible's local connection, each with
# its own runtime and program folders. The playbook installs on both and
# fetches both run logs; with an answer that cancels, every host fails and
# its run log still comes back.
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
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok: $*"; }

cp -R "$src/examples/ansible" "$work/ansible"
cat > "$work/inventory.ini" <<EOF
[installers]
host-a tolvane_root=$work/host-a
host-b tolvane_root=$work/host-b

[installers:vars]
ansible_connection=local
ansible_python_interpreter=$(command -v python3)
tolvane_bin=$bin/tolvane
EOF

play() { # LOG ARGS...
  local log="$1"; shift
  set +e
  ansible-playbook -i "$work/inventory.ini" "$work/ansible/playbook.yml" \
    -e "tolvane_kit_src=$src/kit" "$@" > "$log" 2>&1
  local rc=$?
  set -e
  return $rc
}

play "$work/play1.log" || { cat "$work/play1.log"; fail "the playbook failed"; }
for h in host-a host-b; do
  prog="$work/$h/program"
  [[ -f "$prog/installed/viewer/etc/viewer.cfg" ]] || fail "$h: the viewer is not installed"
  [[ ! -e "$prog/context.dat" ]] || fail "$h: the run left its marker"
  runlog="$work/ansible/runlogs/$h/run.log"
  [[ -f "$runlog" ]] || fail "$h: no run log fetched"
  grep -qx "answered from $work/$h/answers.ini: okcancel Confirmed Viewer" "$runlog" ||
    fail "$h: run log: $(cat "$runlog")"
  grep -qx 'The sequence "Confirmed Viewer" ended: finished.' "$runlog" || fail "$h: not finished"
  [[ "$(stat -c %a "$work/$h/run")" == 700 ]] || fail "$h: runtime folder not private"
done
grep -q 'host-a *: ok=[0-9]* *changed=[1-9]' "$work/play1.log" &&
  grep -q 'host-b *: ok=[0-9]* *changed=[1-9]' "$work/play1.log" || { cat "$work/play1.log"; fail "recap"; }
ok "both hosts installed, each in its own folders, and both run logs fetched"

# An answer that cancels: the sequence stops, every host fails with status 4.
printf '[okcancel]\ntitle = Confirmed Viewer\nanswer = Cancel\n' > "$work/cancel.ini"
rm -rf "$work/ansible/runlogs"
play "$work/play2.log" -e "tolvane_answers_src=$work/cancel.ini" &&
  { cat "$work/play2.log"; fail "the playbook passed although every run was stopped"; }
for h in host-a host-b; do
  grep -q "fatal: \[$h\]: FAILED.*tolvane ended with status 4: the run was stopped or cancelled" \
    "$work/play2.log" || { cat "$work/play2.log"; fail "$h did not fail with status 4"; }
  grep -q 'ended: stopped' "$work/ansible/runlogs/$h/run.log" || fail "$h: run log not fetched"
done
ok "a stopped run fails its host, whose run log still comes back"
