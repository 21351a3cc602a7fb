#!/usr/bin/python3
# Finds the monitor's controls as a screen reader does, through AT-SPI, for
# the tour and the desktop tests: by role and accessible name, among what
# is on the screen now.
#
#   a11y.py point ROLE NAME    the centre of the control on the screen: "X Y"
#   a11y.py name ROLE PREFIX   the whole name of the first control whose
#                              name starts with PREFIX
#   a11y.py count ROLE PREFIX  how many such controls are showing
#   a11y.py layout             checks the page on top: each of its controls
#                              lies whole within it, none covers another (a
#                              group box holds its own), and a text's last
#                              character lies within its control unless the
#                              control shows it elided (its description, the
#                              tool tip, is then its whole text, as its name
#                              and its text are); prints what is wrong.
#                              Under the pseudo-locale, whose own texts each
#                              end in " !!]", an own text anywhere in the
#                              window (a tab, the status line) that is shown
#                              elided or cut off before that marker is wrong
#                              as well
#
# ROLE is an AT-SPI role name ("push button", "page tab", "list item",
# "label", "text"); NAME may end in "*" to match names that start with it
# ("*" alone matches any name).
# Exits 1 when nothing matches.
#
# The monitor's own texts in the language it runs in, for finding its
# controls under any locale (no display needed):
#
#   a11y.py tr TEXT [CONTEXT]  the name of a control the monitor labels with
#                              its own English TEXT, as in its sources ("O~K",
#                              "~Cancel"; CONTEXT "dlg400" where the catalogue
#                              has more than one translation of TEXT)
#   a11y.py key TEXT [CONTEXT] the key that presses that control: "alt+" and
#                              its mnemonic letter, lower case
#
# The language is that of the locale TOL_A11Y_LANG names, the one the
# monitor runs in ("de_DE.UTF-8"; unset or "C": English), and its catalogue
# translations/tolvane_de_DE.ts, else tolvane_de.ts, of this checkout
# (TOL_A11Y_TRANSLATIONS names another folder), as the monitor picks its
# own. A text the catalogue lacks is English, as in the monitor.
# The scripts' texts are never translated: they are looked for as they are.
import os
import re
import sys
import xml.etree.ElementTree as ET

pyatspi = None  # loaded for the commands that look at the screen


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


PAGE_NAMES = ("Edit Path",)


def is_page(acc):
    n = acc.name or ""
    return acc.getRoleName() == "panel" and (n.endswith(" Page") or n in PAGE_NAMES)


def pages(acc, out, depth=0):
    if acc is None or depth > 25:
        return
    try:
        if not showing(acc) and acc.getRole() not in (pyatspi.ROLE_APPLICATION,):
            return
        if is_page(acc):
            out.append(acc)
            return
        for i in range(acc.childCount):
            pages(acc.getChildAtIndex(i), out, depth + 1)
    except Exception:
        pass


def box(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.x + e.width, e.y + e.height)


def inside(outer, inner):
    return outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def covers(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def text_cut(acc, b):
    try:
        t = acc.queryText()
    except Exception:
        return False
    n = t.characterCount
    if n <= 0:
        return False
    x, y, w, h = t.getCharacterExtents(n - 1, pyatspi.DESKTOP_COORDS)
    return w > 0 and not inside(b, (x, y, x + w, y + h))


def elided(acc):
    """A text shown elided for want of room: the toolkit's text is the whole,
    and so are the name and the description (the tool tip)."""
    try:
        whole = acc.queryText().getText(0, -1)
    except Exception:
        return False
    return bool(whole) and acc.name == whole and acc.description == whole


# The pseudo-locale's own texts: each between these markers, so that one
# shown without its closing marker is one cut off.
OPEN_MARK = "[!! "
CLOSE_MARK = " !!]"


def marks_cut(acc, b):
    """Whether a control that has a text interface shows a closing marker
    of its text outside its box."""
    try:
        t = acc.queryText()
        whole = t.getText(0, -1)
    except Exception:
        return False
    i = whole.find(CLOSE_MARK)
    while i >= 0:
        x, y, w, h = t.getCharacterExtents(i + len(CLOSE_MARK) - 1, pyatspi.DESKTOP_COORDS)
        if w > 0 and not inside(b, (x, y, x + w, y + h)):
            return True
        i = whole.find(CLOSE_MARK, i + 1)
    return False


def own_texts_whole(acc, parent_box, faults, depth=0):
    """Under the pseudo-locale: every own text in the window is shown whole,
    not elided (the monitor's tool tip, the description, then holds the
    whole text), not cut short, and a tab not pushed out of its row."""
    if acc is None or depth > 25:
        return
    try:
        if not showing(acc) and acc.getRole() != pyatspi.ROLE_APPLICATION:
            return
        name = acc.name or ""
        b = box(acc) if acc.getRole() != pyatspi.ROLE_APPLICATION else None
        if OPEN_MARK in name:
            what = "%s \"%s\"" % (acc.getRoleName(), name)
            if name.count(OPEN_MARK) > name.count(CLOSE_MARK):
                faults.append("%s is cut short: an own text lacks its end" % what)
            elif acc.description == name:
                faults.append("%s shows its own text elided" % what)
            elif marks_cut(acc, b):
                faults.append("%s shows its own text cut" % what)
            elif acc.getRoleName() == "page tab" and parent_box and not inside(parent_box, b):
                faults.append("%s lies outside its row of tabs" % what)
        for i in range(acc.childCount):
            own_texts_whole(acc.getChildAtIndex(i), b, faults, depth + 1)
    except Exception:
        pass


def layout():
    found = []
    faults = []
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "tolvane":
            pages(app, found)
            own_texts_whole(app, None, faults)
    if not found:
        sys.exit("layout: no page showing")
    for page in found:
        pb = box(page)
        kids = []
        for i in range(page.childCount):
            k = page.getChildAtIndex(i)
            if k is not None and showing(k):
                kids.append((k, box(k)))
        for k, b in kids:
            what = "%s \"%s\"" % (k.getRoleName(), k.name or "")
            if b[2] <= b[0] or b[3] <= b[1]:
                faults.append("%s has no room" % what)
            elif not inside(pb, b):
                faults.append("%s lies outside its page %s" % (what, page.name))
            elif text_cut(k, b) and not elided(k):
                faults.append("%s shows its text cut" % what)
        for i in range(len(kids)):
            for j in range(i + 1, len(kids)):
                (a, ba), (c, bc) = kids[i], kids[j]
                if covers(ba, bc) and not inside(ba, bc) and not inside(bc, ba):
                    faults.append("%s \"%s\" and %s \"%s\" cover each other"
                                  % (a.getRoleName(), a.name or "", c.getRoleName(), c.name or ""))
    for f in faults:
        print(f)
    sys.exit(1 if faults else 0)


def catalogue_path():
    """The .ts file the monitor's catalogue is made from, for the language
    of TOL_A11Y_LANG: tolvane_de_DE.ts, else tolvane_de.ts; None for
    English."""
    language = re.split(r"[.@]", os.environ.get("TOL_A11Y_LANG", ""))[0]
    if language in ("", "C", "POSIX"):
        return None
    folder = os.environ.get("TOL_A11Y_TRANSLATIONS") or \
        os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "translations")
    for name in (language, language.split("_")[0]):
        path = os.path.join(folder, "tolvane_%s.ts" % name)
        if os.path.isfile(path):
            return path
    return None


def own_text(text, context):
    """The monitor's text for its own English text, mnemonic marks kept."""
    path = catalogue_path()
    if path is None:
        return text
    found = set()
    for ctx in ET.parse(path).getroot().iter("context"):
        if context and ctx.findtext("name") != context:
            continue
        for msg in ctx.iter("message"):
            if msg.findtext("source") != text:
                continue
            tr = msg.find("translation")
            # lrelease leaves out what is no longer in the sources and what
            # has no text; the monitor then shows the English text.
            if tr is None or tr.get("type") in ("obsolete", "vanished") or not tr.text:
                found.add(text)
            else:
                found.add(tr.text)
    if len(found) > 1:
        sys.exit("tr: %s has %d translations in %s; name the context"
                 % (text, len(found), os.path.basename(path)))
    return found.pop() if found else text


def translate(what, text, context):
    shown = own_text(text, context)
    if what == "tr":
        # A screen reader reads the text without its mnemonic marks.
        print(shown.replace("~", ""))
        return
    i = shown.find("~")
    if i < 0 or i + 1 >= len(shown):
        sys.exit("key: %s has no mnemonic" % shown)
    letter = shown[i + 1].lower()
    print("alt+" + (letter if letter.isascii() else "U%04X" % ord(letter)))


def main():
    if len(sys.argv) in (3, 4) and sys.argv[1] in ("tr", "key"):
        translate(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) == 4 else "")
        return
    global pyatspi
    import pyatspi
    if len(sys.argv) == 2 and sys.argv[1] == "layout":
        layout()
    if len(sys.argv) != 4:
        sys.exit("usage: a11y.py point|name|count ROLE NAME, a11y.py layout, "
                 "or a11y.py tr|key TEXT [CONTEXT]")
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
