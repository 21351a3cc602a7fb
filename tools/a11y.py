#!/usr/bin/python3
# Finds the monitor's controls as a screen reader does, through AT-SPI, for
# the tour and the desktop tests: by role and accessible name, among what
# is on the screen now.
#
#   a11y.py point ROLE NAME    the centre of the control on the screen: "X Y"
#   a11y.py name ROLE PREFIX   the whole name of the first control whose
#                              name starts with PREFIX
#   a11y.py count ROLE PREFIX  how many such controls are showing
#
# ROLE is an AT-SPI role name ("push button", "page tab", "list item",
# "label", "text"); NAME may end in "*" to match names that start with it
# ("*" alone matches any name).
# Exits 1 when nothing matches.
import os
import sys

import pyatspi


def matches(acc, role, name):
    if acc.getRoleName() != role:
        return False
    n = acc.name or ""
    return n.startswith(name[:-1]) if name.endswith("*") else n == name


def showing(acc):
    states = acc.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def find(acc, role, name, out, depth=0):
    if acc is None or depth > 25:
        return
    try:
        if not showing(acc) and acc.getRole() not in (pyatspi.ROLE_APPLICATION,):
            return
        if matches(acc, role, name):
            out.append(acc)
        for i in range(acc.childCount):
            find(acc.getChildAtIndex(i), role, name, out, depth + 1)
    except Exception:
        pass


def controls(role, name):
    out = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "tolvane":
            find(app, role, name, out)
    return out


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: a11y.py point|name|count ROLE NAME")
    what, role, name = sys.argv[1:]
    found = controls(role, name)
    if what == "count":
        print(len(found))
        return
    if not found:
        sys.exit(1)
    acc = found[0]
    if what == "name":
        print(acc.name)
    elif what == "point":
        ext = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x, y = ext.x + ext.width / 2, ext.y + ext.height / 2
        # Under a scale factor the toolkit tells places in its own units,
        # not in the screen's pixels: they are scaled by how much larger
        # the window is on the screen (TOL_WINDOW_GEOMETRY="X Y W H").
        geometry = os.environ.get("TOL_WINDOW_GEOMETRY", "").split()
        frames = controls("frame", "*")
        if len(geometry) == 4 and frames:
            fx, fy, fw, fh = (int(v) for v in geometry)
            f = frames[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if f.width > 0 and f.height > 0:
                x = fx + (x - f.x) * fw / f.width
                y = fy + (y - f.y) * fh / f.height
        print(int(x), int(y))


main()
