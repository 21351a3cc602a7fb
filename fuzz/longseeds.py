#!/usr/bin/env python3
"""Writes long seed inputs for the page fuzzers into DIR/<target>/.

    fuzz/longseeds.py DIR

libFuzzer grows the length of its inputs slowly from the seeds it is given;
with only short seeds a run of minutes never gets near a message of 60,000
bytes, a title or a field of many kilobytes, or a list of thousands of
items. These seeds start there: every page request with its fields at or
near the limits, each input at most one message limit long. A NUL ends a
message; in the pages target a piece that begins with byte 1 is a user's
action (page, control, what, which item).
"""
import os
import sys

MSGMAX = 60000  # one message, as the endpoint takes it


def text(n, word="text"):
    """Blank-separated words, n bytes."""
    s = (word + " ") * (n // (len(word) + 1) + 1)
    return s[:n]


def items(n, width, checked_every=0):
    out = []
    for i in range(n):
        name = ("item %05d " % i) + "x" * max(0, width - 11)
        if checked_every and i % checked_every == 0:
            name = "!" + name
        out.append(name)
    return out


def fit(msg):
    return msg[:MSGMAX]


def requests():
    """Long page requests, each a message of its own."""
    return {
        "log_long": fit(text(MSGMAX - 10, "logged")),
        "log_command_long": fit("!log " + text(MSGMAX - 10, "\xe4\x1b[2J")),
        "query_long_fields": fit("!query " + text(20000, "Title") + "\n" + text(600, "default")
                                 + "\n" + text(30000, "Prompt") + "\nD"),
        "choice_long": fit("!choice " + text(5000, "T") + "\n" + text(20000, "Pick") + "\n"
                           + "\n".join(text(6000, "choice%d" % i) for i in range(5))),
        "message_long": fit("!message " + text(2000, "Title") + "\n" + text(MSGMAX, "line\n")),
        "okcancel_long": fit("!okcancel " + text(30000, "Question") + "\n"
                             + text(MSGMAX, "Sure?")),
        "checklist_many": fit("!checklist Parts\nTick the parts\nParts\n"
                              + "\n".join(items(4000, 12, 3))),
        "checklist_wide": fit("!checklist " + text(4000, "T") + "\n" + text(8000, "I") + "\n"
                              + text(8000, "P") + "\n" + "\n".join(items(12, 3000, 2))),
        "radiolist_many": fit("!radiolist Size\nPick one\nSizes\n" + "\n".join(items(5000, 10, 7))),
        "twopanel_many": fit("!twopanel Fruit\nPick\nNoSuchDescribe.cmd\n"
                             + "\n".join(items(3000, 16, 5))),
        "listpanel_many": fit("!listpanel " + text(3000, "List") + "\n"
                              + "\n".join(items(4000, 12))),
        "editpath_long": fit("!editpath Path\n" + ";".join("/opt/app%05d/bin" % i
                                                          for i in range(3300)) + "\nEdit"),
        "bound_checklist": fit("!bound !checklist Parts\nTick\nP\n"
                               + "\n".join(items(3500, 14, 2))),
        "apped_list_long": fit("!apped L" + "\n".join(items(4000, 12))),
    }


def write(dirpath, name, data):
    os.makedirs(dirpath, exist_ok=True)
    with open(os.path.join(dirpath, name), "wb") as f:
        f.write(data.encode("latin-1"))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: longseeds.py DIR")
    top = sys.argv[1]
    reqs = requests()
    for name, msg in reqs.items():
        write(os.path.join(top, "processmessage"), name, msg)
    # Two long requests in one input, cut to the limit: what follows a long
    # message is dispatched too.
    write(os.path.join(top, "processmessage"), "two_long",
          fit(reqs["checklist_many"][:MSGMAX // 2] + "\0" + reqs["query_long_fields"]))
    # The pages target: the request, then what a user does on its page.
    # An action's bytes are never 0, which would end the piece: the page's
    # number 0 is written 9 (of 9 pages), a click 4 (of 4 kinds of action).
    ret, cancel = (2, 3, 6), (1, 4, 1)  # the Return key; a click on Cancel
    actions = {
        "query_long_fields": [(9,) + ret],
        "choice_long": [(1, 3, 4, 1)],
        "message_long": [(2,) + ret],
        "okcancel_long": [(2,) + cancel],
        "checklist_many": [(3, 5, 1, 200), (3, 5, 2, 17), (3,) + ret],
        "checklist_wide": [(3, 5, 3, 4), (3,) + cancel],
        "radiolist_many": [(4, 5, 1, 250), (4,) + ret],
        "twopanel_many": [(5,) + cancel],
        "listpanel_many": [(6, 1, 4, 1)],
        "editpath_long": [(7, 4, 1, 100), (7,) + ret],
    }
    for name, acts in actions.items():
        tail = "".join("\0\x01" + "".join(chr(b) for b in a) for a in acts)
        write(os.path.join(top, "pages"), name, reqs[name][:MSGMAX - len(tail)] + tail)

if __name__ == "__main__":
    main()
