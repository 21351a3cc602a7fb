#!/usr/bin/env python3
"""Which module of the monitor (displaymonitor/) uses which other.

A module is a source file at the top of displaymonitor/, or one of its
folders (toldlg/, log/, unattended/, tolutil/, resources/) as a whole, as
docs/architecture.md lists them; with --files every source file is one. The uses are read from the built object files
with nm, as the linker sees them: module A uses module B when A refers to a
function or a global that B defines. Prints every use with the names it goes
through, then the pairs of modules that use each other both ways.

  tools/moddeps.py [BUILD-DIR]          the uses and the two-way pairs
  tools/moddeps.py --check [BUILD-DIR]  fails on a two-way pair that
                                        tools/moddeps-allowed.txt does not list
  tools/moddeps.py --files [BUILD-DIR]  the same between single files

BUILD-DIR defaults to build/. The allowed pairs are written one a line as
"tolmain tolwin" (a folder with its "/": "toldlg/"); "#" starts a comment.
"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ALLOWED = os.path.join(ROOT, "tools", "moddeps-allowed.txt")
OBJDIR = os.path.join("CMakeFiles", "tolmonitor.dir", "displaymonitor")
DEFINED = set("TDBRVWGSiu")  # text, data, bss, read-only, weak, unique


def module_of(rel, files):
    rel = rel[: -len(".cpp")]
    if files or "/" not in rel:
        return rel
    return rel.split("/")[0] + "/"


def modules(build, files):
    top = os.path.join(build, OBJDIR)
    if not os.path.isdir(top):
        sys.exit(f"moddeps: no {top}; build first")
    found = {}
    for folder, _, names in os.walk(top):
        for name in names:
            if name.endswith(".cpp.o"):
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, top)[: -len(".o")]
                # An object whose source has moved or gone stays in a build
                # folder until it is cleaned; it is no part of the monitor.
                if not os.path.exists(os.path.join(ROOT, "displaymonitor", rel)):
                    continue
                module = module_of(rel, files)
                found.setdefault(module, []).append(path)
    return found


def symbols(paths):
    out = subprocess.run(["nm", *paths], check=True, capture_output=True, text=True).stdout
    defined, used = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == "U":
            used.add(parts[1])
        elif len(parts) == 3 and parts[1] in DEFINED:
            defined.add(parts[2])
    return defined, used - defined


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                         text=True).stdout
    return out.splitlines()


def uses(build, files):
    table = {m: symbols(p) for m, p in modules(build, files).items()}
    owner = {}
    for module, (defined, _) in table.items():
        for name in defined:
            owner.setdefault(name, module)
    edges = {}
    for module, (_, used) in table.items():
        for name in used:
            other = owner.get(name)
            # Inline functions and templates are defined wherever they are
            # used; only a name another module alone defines is a use.
            if other and other != module and name not in table[module][0]:
                edges.setdefault((module, other), set()).add(name)
    return edges


def allowed_pairs():
    pairs = set()
    if os.path.exists(ALLOWED):
        for line in open(ALLOWED):
            words = line.split("#")[0].split()
            if len(words) == 2:
                pairs.add(tuple(sorted(words)))
    return pairs


def main(argv):
    check = "--check" in argv
    files = "--files" in argv
    argv = [a for a in argv if a not in ("--check", "--files")]
    build = os.path.abspath(argv[0] if argv else os.path.join(ROOT, "build"))
    edges = uses(build, files)
    two_way = sorted({tuple(sorted(e)) for e in edges if (e[1], e[0]) in edges})
    if not check:
        for (a, b), names in sorted(edges.items()):
            print(f"{a} -> {b}: {', '.join(sorted(demangle(sorted(names))))}")
        print()
    allowed = set() if files else allowed_pairs()
    new = [p for p in two_way if p not in allowed]
    print(f"{len(two_way)} two-way pairs ({len(two_way) - len(new)} allowed):")
    for a, b in two_way:
        mark = "" if (a, b) in allowed else "   NEW"
        print(f"  {a} <-> {b}{mark}")
        for x, y in ((a, b), (b, a)):
            print(f"      {x} -> {y}: {', '.join(sorted(demangle(sorted(edges[(x, y)]))))}")
    gone = sorted(allowed - set(two_way))
    for a, b in gone:
        print(f"  (allowed but no longer two-way: {a} {b})")
    if check and new:
        print(f"moddeps: {len(new)} two-way pair(s) not in {os.path.relpath(ALLOWED, ROOT)}",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
