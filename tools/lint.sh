#!/usr/bin/env bash
# Lint: clang-tidy with the checks of .clang-tidy over the program's own
# sources (displaymonitor/, platform/, client/, wplocate/), compiled as the
# build compiles them (its compile_commands.json). Fails on any finding that
# the committed baseline does not list; the baseline names each finding by
# file, check, message and the code of its line, without line numbers, so
# that moving code does not make an old finding new and a new finding does
# not hide behind a fixed one of the same kind. It also fails on a new pair of the monitor's
# modules that use each other both ways (tools/moddeps.py --check).
#
#   tools/lint.sh [BUILD-DIR]            check against tools/lint-baseline.txt
#   tools/lint.sh --update [BUILD-DIR]   write the current findings as the baseline
#
# BUILD-DIR defaults to build/ (configured as tools/build.sh does);
# TOL_LINT_JOBS clang-tidy processes run at once (default 4).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
update=0
if [[ "${1:-}" == "--update" ]]; then update=1; shift; fi
build="$(cd "${1:-$root/build}" && pwd)"
baseline="$root/tools/lint-baseline.txt"
jobs="${TOL_LINT_JOBS:-4}"
[[ -f "$build/compile_commands.json" ]] || { echo "lint: no $build/compile_commands.json; build first" >&2; exit 2; }
command -v clang-tidy >/dev/null || { echo "lint: clang-tidy is not installed (tools/deps.sh)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Each source once, whatever number of targets compile it.
python3 - "$build/compile_commands.json" "$root" > "$work/files" <<'PY'
import json, os, sys
root = sys.argv[2]
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.split(os.sep)[0] in ("displaymonitor", "platform", "client", "wplocate") and rel not in seen:
        seen.add(rel)
        print(path)
PY

start=$(date +%s)
xargs -a "$work/files" -P "$jobs" -I{} sh -c 'clang-tidy -p "$1" --quiet "$2" > "$3/$(echo "$2" | tr / _).out" 2>/dev/null || true' \
  sh "$build" {} "$work"
# "path:line:col: warning: message [check]" -> "path: [check] message | code",
# each finding once (a header's findings come with every file that includes
# it). The code is the finding's source line with its spaces collapsed: two
# findings of one kind in one file differ by it, so that a new one never
# passes for an old one that was fixed, and moving the line keeps it.
cat "$work"/*.out 2>/dev/null | python3 -c '
import os, re, sys
root = sys.argv[1]
seen, out, lines = set(), [], {}
def code(path, n):
    if path not in lines:
        try:
            lines[path] = open(os.path.join(root, path), errors="replace").read().split("\n")
        except OSError:
            lines[path] = []
    text = lines[path][n - 1] if 0 < n <= len(lines[path]) else ""
    return " ".join(text.split())
for line in sys.stdin:
    m = re.match(r"^(\S+):(\d+):(\d+): (?:warning|error): (.*) \[([^]]+)\]$", line.rstrip("\n"))
    if not m:
        continue
    path = os.path.relpath(os.path.normpath(m.group(1)), root)
    if (path, m.group(2), m.group(3), m.group(5)) in seen:
        continue
    seen.add((path, m.group(2), m.group(3), m.group(5)))
    out.append("%s: [%s] %s | %s" % (path, m.group(5), m.group(4), code(path, int(m.group(2)))))
print("\n".join(sorted(out)), end="\n" if out else "")
' "$root" > "$work/findings"
echo "lint: $(wc -l < "$work/files") files, $(wc -l < "$work/findings") findings, $(( $(date +%s) - start )) s"

if (( update )); then
  { echo "# Findings of tools/lint.sh known when it was written; tools/lint.sh --update rewrites it."
    cat "$work/findings"; } > "$baseline"
  echo "lint: baseline written to tools/lint-baseline.txt"
  exit 0
fi
touch "$baseline"
# A finding is new when it occurs more often than the baseline lists it.
new="$(python3 - "$work/findings" "$baseline" <<'PY'
import collections, sys
now = collections.Counter(open(sys.argv[1]).read().splitlines())
known = collections.Counter(l for l in open(sys.argv[2]).read().splitlines() if l and not l.startswith("#"))
for finding, n in sorted(now.items()):
    if n > known[finding]:
        print(finding)
PY
)"
if [[ -n "$new" ]]; then
  echo "lint: findings not in the baseline:"
  echo "$new" | sed 's/^/  /'
  exit 1
fi
# Nor a new pair of the monitor's modules that use each other both ways.
if ! python3 "$root/tools/moddeps.py" --check "$build" > "$work/moddeps" 2>&1; then
  echo "lint: modules that use each other both ways (tools/moddeps.py):"
  grep -E ' NEW$|^moddeps:' "$work/moddeps" | sed 's/^/  /'
  exit 1
fi
echo "lint: no new findings"
