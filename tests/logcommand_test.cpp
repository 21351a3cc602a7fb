// "!log": text that must stay text, whatever it begins with, through the
// real endpoint; and messages cut at a NUL byte say so in the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "support/harness.h"

namespace {

// Each entry is sent as the argument of "!log" below. The list holds "!log" itself, so "!log !log
// and more" must log "!log and more": only the first keyword is taken off.
const std::vector<std::string> vKeywords = {
    "!sequence", "!line",       "!application", "!query",        "!dialogwait", "!choice",
    "!message",  "!timedmsg",   "!okcancel",    "!msgquit",      "!checklist",  "!radiolist",
    "!twopanel", "!tpcallback", "!listpanel",   "!listcallback", "!editpath",   "!setseqbar",
    "!scanseq",  "!seqbuttons", "!apped",       "!quit",         "!raise",      "!log"};

// True only while every one of these window handles is zero; a single page left open makes it
// false.
bool NoPageOpen() {
  return !hwndQuery && !hwndMessage && !hwndChoice && !hwndChecklist && !hwndRadiolist &&
         !hwndTwoPanel && !hwndList && !hwndEditPath;
}

// Sends the messages one after the other and waits until a closing marker
// has been logged; returns the lines logged meanwhile, marker left out.
std::vector<std::string> LinesOf(const std::vector<std::string>& vMessages, bool fRaw = false) {
  // Taken before anything is sent, so lines logged by the start-up or by earlier cases are not
  // counted.
  size_t iFirst = LoggedLines().size();
  for (const std::string& s : vMessages) {
    if (fRaw)
      EXPECT_TRUE(SendRawMessage(s));
    else
      SendMessage(s);
    Pump(20);
  }
  // The marker goes through SendMessage even when fRaw is set. Waiting for it, not for a number of
  // lines, lets a message log one line, several or none.
  SendMessage("-- end --");
  EXPECT_TRUE(PumpUntil([&] {
    std::vector<std::string> v = LoggedSince(iFirst);
    return !v.empty() && v.back() == "-- end --";
  }));
  std::vector<std::string> v = LoggedSince(iFirst);
  if (!v.empty()) v.pop_back();
  return v;
}

}  // namespace

TEST(LogCommand, ItsArgumentIsLoggedAsItStands) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  struct Case {
    std::string strMessage;
    std::string strLogged;
  } aCases[] = {
      {"!log plain text", "plain text"},
      {"!log !quit", "!quit"},
      {"!log !query Title\nDefault\nPrompt\nD", "!query Title\nDefault\nPrompt\nD"},
      {"!log ", ""},
      {"!log", ""},
      {"!log  two blanks", " two blanks"},  // one separator is skipped, as after every keyword
      {"!log\n!quit", "!quit"},
      {"!log line with CR LF\r\n", "line with CR LF\r\n"},
  };
  for (const Case& c : aCases) {
    std::vector<std::string> v = LinesOf({c.strMessage});
    // The expected vector has exactly one element, so "!log" alone must log one empty line, not
    // nothing, and an argument with line breaks must stay a single entry.
    EXPECT_EQ(v, std::vector<std::string>{c.strLogged}) << c.strMessage;
  }
  for (const std::string& kw : vKeywords) {
    std::vector<std::string> v = LinesOf({"!log " + kw + " and more"});
    EXPECT_EQ(v, std::vector<std::string>{kw + " and more"}) << kw;
  }
  // Checked after all cases, since "!quit" was sent as an argument both behind a blank and behind
  // a line break.
  EXPECT_EQ(QuitsSeen(), 0u);
  EXPECT_TRUE(NoPageOpen());
}

TEST(LogCommand, AMessageCutAtANulByteSaysWhatWasDropped) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  struct Case {
    // Built with an explicit length, as a plain literal would end at its first NUL. The dropped
    // count includes the NUL itself: 13 bytes with 3 kept leave 10.
    std::string strBytes;
    std::vector<std::string> vLogged;
  } aCases[] = {
      {std::string("abc\0!quit def", 13),
       {"abc", "A message held a NUL byte after 3 bytes: the remaining 10 bytes were dropped"}},
      {std::string("!log kept\0dropped", 17),
       {"kept", "A message held a NUL byte after 9 bytes: the remaining 8 bytes were dropped"}},
      {std::string("\0", 1),
       {"", "A message held a NUL byte after 0 bytes: the remaining 1 bytes were dropped"}},
      {std::string("ends with a NUL\0", 16),
       {"ends with a NUL",
        "A message held a NUL byte after 15 bytes: the remaining 1 bytes were dropped"}},
      {"no NUL at all", {"no NUL at all"}},
  };
  for (const Case& c : aCases) {
    std::vector<std::string> v = LinesOf({c.strBytes}, true);
    EXPECT_EQ(v, c.vLogged) << c.vLogged[0];
  }
  EXPECT_EQ(QuitsSeen(), 0u);
}
