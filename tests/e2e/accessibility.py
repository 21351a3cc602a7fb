#!/usr/bin/python3
# Reads the monitor's accessibility tree through AT-SPI, as a screen reader
# does, and checks what a user of one needs: the window's role and title,
# the pages by name, entries and lists named by their prompt or their
# instructions. Prints one line per check; exits 1 when one fails.
import sys
import time

import pyatspi

expected_title = "Tolvane Special Display Monitor"
checks = [
    # (what, role, name)
    ("the window", pyatspi.ROLE_FRAME, expected_title),
    ("the Query page", pyatspi.ROLE_PANEL, "Query Page"),
    ("the Query entry, by its prompt", pyatspi.ROLE_TEXT, "Folder for the tools:"),
    ("the Checklist page", pyatspi.ROLE_PANEL, "Checklist Page"),
    ("the checklist, by its instructions", pyatspi.ROLE_LIST, "Tick the parts."),
    ("the radio list, by its instructions", pyatspi.ROLE_LIST, "Pick the language."),
    ("a tab, by its whole title", pyatspi.ROLE_PAGE_TAB, "Where"),
]


# Items of the checklist, the radio list and the Two Panel list: checked as
# they are ticked or chosen (a Two Panel heading has no tick; Mango is ticked
# without being selected).
expected_ticks = {
    "Tick the parts.": {"Program": True, "Samples": False},
    "Pick the language.": {"English": False, "Suomi": True},
    "Pick the fruit.": {"Apple": True, "Pear": False, ";Tropical": False, "Mango": True},
}
ticks = {}


def walk(acc, found, depth=0):
    if acc is None or depth > 20:
        return
    try:
        found.append((acc.getRole(), acc.name or ""))
        if acc.getRole() == pyatspi.ROLE_LIST and acc.name in expected_ticks:
            for i in range(acc.childCount):
                item = acc.getChildAtIndex(i)
                states = item.getState()
                ticks[(acc.name, item.name)] = states.contains(pyatspi.STATE_CHECKED)
        for i in range(acc.childCount):
            walk(acc.getChildAtIndex(i), found, depth + 1)
    except Exception:
        pass


def monitor_tree():
    desk = pyatspi.Registry.getDesktop(0)
    for app in desk:
        if app is not None and app.name == "tolvane":
            found = []
            walk(app, found)
            return found
    return []


found = []
for _ in range(50):
    found = monitor_tree()
    if all((role, name) in found for _, role, name in checks):
        break
    time.sleep(0.2)

failures = 0
for what, role, name in checks:
    if (role, name) in found:
        print(f"ok   {what}: {pyatspi.Role(role)} \"{name}\"")
    else:
        print(f"FAIL {what}: no {pyatspi.Role(role)} named \"{name}\"")
        failures += 1
for list_name, items in expected_ticks.items():
    for name, checked in items.items():
        got = ticks.get((list_name, name))
        if got == checked:
            print(f"ok   \"{name}\" of \"{list_name}\" is {'checked' if checked else 'not checked'}")
        else:
            print(f"FAIL \"{name}\" of \"{list_name}\": checked is {got}, expected {checked}")
            failures += 1
if failures:
    print("what the tree holds:")
    for role, name in found:
        print(f"     {pyatspi.Role(role)} \"{name}\"")
sys.exit(1 if failures else 0)
