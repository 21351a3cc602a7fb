// Every command word the monitor knows, as a script writes it.
#pragma once

#include <string>
#include <vector>

inline const std::vector<std::string> vCommandKeywords = {
    "!sequence", "!line",       "!application", "!query",        "!dialogwait", "!choice",
    "!message",  "!timedmsg",   "!okcancel",    "!msgquit",      "!checklist",  "!radiolist",
    "!twopanel", "!tpcallback", "!listpanel",   "!listcallback", "!editpath",   "!setseqbar",
    "!scanseq",  "!seqbuttons", "!apped",       "!quit",         "!log"};
