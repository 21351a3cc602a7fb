// The Sequence page on its real widgets: the list of sequences, the buttons
// and the scripts they start, the progress commands, the markers, the
// layout and the progress ribbon.
//
// The scripts that the buttons start are stand-ins that only log how they
// were started ("ran NAME [ARGUMENT]").
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/dirs.h"
#include "../displaymonitor/tolutil/identity.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "support/harness.h"
#include "support/layout.h"

namespace {

// Drives one running monitor through its Sequence page: the suite's set-up fills the program
// directory and starts the monitor, then the tests click controls or send commands and read back
// the list, captions, slider and windows. What a button started is seen through the log, where
// each script leaves a line that Ran and NextRan pick out. The log runs on from test to test, so a
// test counts those lines before a press and looks for what comes after. The files context.dat and
// Pause.$$$ are shared state as well, and SetUp removes them. Tests that change captions, sequence
// files or the frame's size put them back, since the next test meets the same monitor.
const char* const apszScripts[] = {"tolbatch.cmd", "SeqEd.cmd",  "scansettings.cmd",
                                   "SetEd.cmd",    "SeqDel.cmd", "SeqImport.cmd"};

std::string ProgramFile(const std::string& strName) {
  return HarnessDirs_().strProgram + "/" + strName;
}

// The helpers are static because they hold no state of their own: they find the page and its
// controls through the global window handles at each call.
class SequencePage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The names are written out of order, so a sorted list is not just the order of creation. In
    // x.y.seq only the last extension may be cut off, which leaves "x.y".
    for (const char* psz : {"b.seq", "A.seq", "x.y.seq"}) WriteFile(ProgramFile(psz), "LOG x\n");
    WriteFile(ProgramFile("c.txt"), "not a sequence\n");
    // Neither c.txt nor this directory may show up in the list: one has the wrong extension, the
    // other has the right one but is no file.
    mkdir(ProgramFile("folder.seq").c_str(), 0755);
    // In the script's text arg(1) stands between two literals with no blank, so Rexx joins them
    // directly. SeqEd.cmd called with b.seq logs "ran SeqEd.cmd [b.seq]"; called with an empty
    // argument it logs "ran SeqEd.cmd []", so the brackets make a missing argument visible.
    for (const char* psz : apszScripts)
      WriteFile(ProgramFile(psz),
                std::string("call TolSend 'ran ") + psz + " ['arg(1)']'\nreturn 0\n");
    ASSERT_TRUE(HarnessStartMonitor({"/n"}));
    ASSERT_NE(hwndSequence.load(), 0u);
  }

  void SetUp() override {
    // The user looks at the page: the Application page comes first.
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulSequenceId), 0);
    Pump(20);
    // The markers and the selection go first and !seqbuttons last, because the buttons keep their
    // state until they are evaluated again. In the other order a "Stop" or an enabled Resume from
    // the test before would stay.
    std::remove(ProgramFile("context.dat").c_str());
    std::remove(ProgramFile("Pause.$$$").c_str());
    Select(LIT_NONE);
    SendMessage("!seqbuttons");
  }

  static HWND Page() { return hwndSequence; }
  static HWND Control(ULONG id) { return WinWindowFromID(Page(), id); }

  static std::string Text(ULONG id) {
    char sz[512];
    WinQueryDlgItemText(Page(), id, sizeof sz, sz);
    return sz;
  }
  static BOOL Enabled(ULONG id) { return WinIsWindowEnabled(Control(id)); }

  static std::vector<std::string> Items() { return ListItems(Control(IDC_SEQLIST)); }
  static LONG Selection() {
    return LONGFROMMR(
        WinSendMsg(Control(IDC_SEQLIST), LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
  }
  // As the user does it: a click on the item, or taking the selection away.
  static void Select(LONG i) {
    // IndexOf gives LIT_NONE for a name it does not find, so Select(IndexOf(name)) then clears the
    // selection without complaint. Tests that select a file of their own therefore check
    // Selection() afterwards.
    if (i == LIT_NONE)
      WinSendMsg(Control(IDC_SEQLIST), LM_SELECTITEM, MPFROMSHORT(LIT_NONE), 0);
    else
      WinTestClickItem(Control(IDC_SEQLIST), i);
    Pump(20);
  }
  // The comparison is exact in letter case, and the name is the one shown in the list, without its
  // extension.
  static LONG IndexOf(const std::string& strName) {
    std::vector<std::string> v = Items();
    for (size_t i = 0; i < v.size(); i++)
      if (v[i] == strName) return (LONG)i;
    return LIT_NONE;
  }
  // Returns once the click has been pumped, which does not mean that the script has run: its line
  // may reach the log later, so callers wait with NextRan. The assertion ends only this helper,
  // not the test that called it.
  static void Press(ULONG id) {
    ASSERT_TRUE(WinTestClick(Page(), id)) << id;
    Pump(30);
  }

  // The position is asked for in increments, not pixels, so it runs from 0 to 99 however wide the
  // page is.
  static LONG Arm() {
    return LONGFROMMR(WinSendMsg(Control(IDC_SEQPROGRESS), SLM_QUERYSLIDERINFO,
                                 MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), 0));
  }

  // The stand-in scripts' lines since the program started.
  static std::vector<std::string> Ran() {
    std::vector<std::string> v;
    // rfind with start 0 tests for a prefix, and substr(4) drops it: "ran SeqEd.cmd [b.seq]"
    // becomes "SeqEd.cmd [b.seq]". Other log lines are left out, so indexes and counts refer to
    // script starts alone.
    for (const std::string& s : LoggedLines())
      if (s.rfind("ran ", 0) == 0) v.push_back(s.substr(4));
    return v;
  }
  // Waits for the next script after the first nBefore and tells how it ran.
  static std::string NextRan(size_t nBefore) {
    // The outcome of the wait is not looked at: if no line comes in time, the function returns
    // "nothing" and the caller's comparison fails with that text. Only the first new line is
    // returned; a second one shows up in Ran().size().
    PumpUntil([&] { return Ran().size() > nBefore; });
    std::vector<std::string> v = Ran();
    return v.size() > nBefore ? v[nBefore] : "nothing";
  }
  // A press that must start nothing: Import, which always starts its
  // script, follows it, and its script must be the only one that ran.
  static void ExpectNothingStarted(ULONG id) {
    // With n = 4, Import's line must be at index 4 and the total must end at 5. A script started
    // by the first press would take index 4 or raise the total to 6. The first wait gives such a
    // script time to log ahead of Import, the second catches one that logs late.
    size_t n = Ran().size();
    Press(id);
    Pump(200);
    Press(IDC_SEQIMPORT);
    EXPECT_EQ(NextRan(n), "SeqImport.cmd []");
    Pump(200);
    EXPECT_EQ(Ran().size(), n + 1) << "pressing " << id << " started a script";
  }
};

TEST_F(SequencePage, ListsTheSequenceFilesByName) {
  // Script threads move the current directory: scan again from elsewhere.
  ASSERT_EQ(chdir("/"), 0);
  // Called directly instead of through !scanseq, so that its result can be checked too.
  ASSERT_TRUE(TolFindGroups());
  EXPECT_EQ(Items(), (std::vector<std::string>{"A", "b", "x.y"}));
  EXPECT_EQ(Selection(), LIT_NONE);
  std::vector<std::string> vTabs = TabTexts();
  EXPECT_NE(std::find(vTabs.begin(), vTabs.end(), "Sequence"), vTabs.end());
  EXPECT_EQ(StatusLineText(ulSequenceId), "Sequence");
  // The scan leaves the program directory the current one.
  char szCwd[TOL_PATHMAX];
  ASSERT_NE(getcwd(szCwd, sizeof szCwd), nullptr);
  char szProgram[TOL_PATHMAX];
  ASSERT_TRUE(GetProgramDir(szProgram));
  EXPECT_STREQ(szCwd, szProgram);
}

TEST_F(SequencePage, StartsWithItsCaptionsAndIdleButtons) {
  // Other tests replace these two captions and set them back at their end, which keeps this test
  // independent of the order of the tests.
  EXPECT_EQ(Text(IDC_SEQNAME), "Sequence:");
  EXPECT_EQ(Text(IDC_SEQLINE), "Line:");
  EXPECT_EQ(Text(IDC_SEQSTART), "Start");
  EXPECT_FALSE(Enabled(IDC_SEQEDIT));
  EXPECT_TRUE(Enabled(IDC_SEQPAUSE));
  EXPECT_FALSE(Enabled(IDC_SEQRESUME));
  // Delete and Start are enabled even with nothing selected; a press on them is then simply
  // without effect, as the tables of the next tests show.
  for (ULONG id : {IDC_SEQSETTINGS, IDC_SEQDELETE, IDC_SEQIMPORT, IDC_SEQSTART})
    EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(SequencePage, StartStartsOrStopsByTheMarkerAtThePress) {
  // A run in progress outweighs the selection: with "b" selected and the marker there, the
  // argument is STOP with no name. Without the marker the selection decides, and with neither
  // there is nothing to start.
  struct Case {
    const char* pszSelected;  // null: nothing selected
    bool fRunning;
    const char* pszRan;  // null: nothing is started
  } aCases[] = {
      {"A", false, "tolbatch.cmd [START A.seq]"},
      {"x.y", false, "tolbatch.cmd [START x.y.seq]"},
      {nullptr, true, "tolbatch.cmd [STOP]"},
      {"b", true, "tolbatch.cmd [STOP]"},
      {nullptr, false, nullptr},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(std::string(c.pszSelected ? c.pszSelected : "no selection") +
                 (c.fRunning ? ", running" : ", idle"));
    Select(c.pszSelected ? IndexOf(c.pszSelected) : LIT_NONE);
    // The label still says "Start": only the marker decides.
    if (c.fRunning) WriteFile(ProgramFile("context.dat"), "");
    size_t n = Ran().size();
    if (c.pszRan) {
      Press(IDC_SEQSTART);
      EXPECT_EQ(NextRan(n), c.pszRan);
    } else {
      ExpectNothingStarted(IDC_SEQSTART);
    }
    EXPECT_EQ(Text(IDC_SEQSTART), "Start") << "a press does not re-evaluate the buttons";
    // Removed after each row, or the idle row at the end would be taken for a running one.
    std::remove(ProgramFile("context.dat").c_str());
  }
}

TEST_F(SequencePage, ALongNameIsPassedWhole) {
  // The name comes to 200 + 12 = 212 characters and the file to 216, still below the usual limit
  // of 255 bytes. The blanks show that the name reaches the script as part of one argument string
  // and is not split.
  std::string strName(200, 'n');
  strName += " with blanks";
  WriteFile(ProgramFile(strName + ".seq"), "LOG x\n");
  SendMessage("!scanseq");
  Select(IndexOf(strName));
  ASSERT_NE(Selection(), LIT_NONE);
  size_t n = Ran().size();
  Press(IDC_SEQSTART);
  EXPECT_EQ(NextRan(n), "tolbatch.cmd [START " + strName + ".seq]");
  std::remove(ProgramFile(strName + ".seq").c_str());
  SendMessage("!scanseq");
  EXPECT_EQ(IndexOf(strName), LIT_NONE);
}

// Sequence files are listed whatever the letter case of their extension,
// and the scripts are given the file's real name.
TEST_F(SequencePage, SequenceFilesInAnyLetterCaseAreListedAndPassedByTheirRealName) {
  for (const char* pszFile : {"UP.SEQ", "Mixed.Seq"}) {
    SCOPED_TRACE(pszFile);
    std::string strFile = pszFile;
    // Cuts off the four characters of the extension, so "UP.SEQ" is looked for as "UP". Adding
    // ".seq" to the listed name would give "UP.seq", another file where letter case counts, which
    // is why the scripts must get the real name.
    std::string strName = strFile.substr(0, strFile.size() - 4);
    WriteFile(ProgramFile(strFile), "LOG x\n");
    SendMessage("!scanseq");
    Select(IndexOf(strName));
    ASSERT_NE(Selection(), LIT_NONE) << "listed as " << strName;
    size_t n = Ran().size();
    Press(IDC_SEQEDIT);
    EXPECT_EQ(NextRan(n), "SeqEd.cmd [" + strFile + "]");
    // Counted again because the script of Edit has added a line since.
    n = Ran().size();
    Press(IDC_SEQSTART);
    EXPECT_EQ(NextRan(n), "tolbatch.cmd [START " + strFile + "]");
    std::remove(ProgramFile(strFile).c_str());
    SendMessage("!scanseq");
    EXPECT_EQ(IndexOf(strName), LIT_NONE);
  }
}

TEST_F(SequencePage, ButtonsStartTheirScripts) {
  // Settings has two scripts: SetEd.cmd with nothing selected, scansettings.cmd with the selected
  // file. Pause, Resume and Import pass no file name, whatever is selected.
  struct Case {
    ULONG id;
    const char* pszSelected;
    const char* pszRan;  // null: nothing is started
  } aCases[] = {
      {IDC_SEQEDIT, "b", "SeqEd.cmd [b.seq]"},
      {IDC_SEQEDIT, nullptr, nullptr},
      {IDC_SEQDELETE, "x.y", "SeqDel.cmd [x.y.seq]"},
      {IDC_SEQDELETE, nullptr, nullptr},
      {IDC_SEQSETTINGS, nullptr, "SetEd.cmd []"},
      {IDC_SEQSETTINGS, "A", "scansettings.cmd [A.seq]"},
      {IDC_SEQPAUSE, nullptr, "tolbatch.cmd [PAUSE]"},
      {IDC_SEQRESUME, "A", "tolbatch.cmd [RESUME]"},
      {IDC_SEQIMPORT, "A", "SeqImport.cmd []"},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(std::to_string(c.id) + " with " + (c.pszSelected ? c.pszSelected : "nothing"));
    Select(c.pszSelected ? IndexOf(c.pszSelected) : LIT_NONE);
    // Resume is enabled only while paused.
    if (c.id == IDC_SEQRESUME) {
      // The selection above was made before this marker existed, so the buttons must be evaluated
      // once more or Resume would still be disabled.
      WriteFile(ProgramFile("Pause.$$$"), "");
      SendMessage("!seqbuttons");
    }
    size_t n = Ran().size();
    if (!c.pszRan) {
      // Edit is disabled without a selection; a selection taken away by a
      // rescan leaves it enabled, and then a press does nothing.
      if (c.id == IDC_SEQEDIT) {
        Select(IndexOf("A"));
        SendMessage("!scanseq");
        ASSERT_TRUE(Enabled(IDC_SEQEDIT));
      }
      ExpectNothingStarted(c.id);
    } else {
      Press(c.id);
      EXPECT_EQ(NextRan(n), c.pszRan);
    }
    std::remove(ProgramFile("Pause.$$$").c_str());
  }
}

TEST_F(SequencePage, SettingsTurnsToAnOpenListPage) {
  SendMessage("!listpanel Settings list\nPick one.\nSelect.cmd\nEnter.cmd\nChange\nNo\nfirst");
  ASSERT_TRUE(PumpUntil([] { return hwndList.load() != 0; }));
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulSequenceId), 0);
  Select(IndexOf("A"));
  // Counted once for the whole test: the first press must add nothing, SetEd.cmd then takes index
  // n and scansettings.cmd index n + 1.
  size_t n = Ran().size();
  Press(IDC_SEQSETTINGS);
  EXPECT_EQ(TopPageId(), ulListPageId);
  Pump(300);
  EXPECT_EQ(Ran().size(), n) << "no script while the List page is open";
  // Without a selection the List page does not matter.
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulSequenceId), 0);
  Select(LIT_NONE);
  Press(IDC_SEQSETTINGS);
  EXPECT_EQ(NextRan(n), "SetEd.cmd []");
  EXPECT_EQ(TopPageId(), ulSequenceId);
  // Closed again, the List page no longer matters.
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulListPageId), 0);
  Pump(20);
  ASSERT_TRUE(WinTestClick(hwndList, IDC_LISTCLOSE));
  ASSERT_TRUE(PumpUntil([] { return hwndList.load() == 0; }));
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulSequenceId), 0);
  Select(IndexOf("A"));
  Press(IDC_SEQSETTINGS);
  EXPECT_EQ(NextRan(n + 1), "scansettings.cmd [A.seq]");
}

TEST_F(SequencePage, SetSeqBarClampsToTheRibbon) {
  // The rows that must give 0 each follow one that left the arm elsewhere, so an ignored command
  // would be noticed: "-4" comes after 17, "" after 63 and "abc" after 7. Values above the range
  // stop at 99. In " 12xyz" the leading blank is skipped and reading ends at the first letter,
  // which gives 12.
  struct Case {
    const char* pszArg;
    LONG nArm;
  } aCases[] = {{"42", 42}, {"150", 99}, {"17", 17}, {"-4", 0},  {"63", 63},
                {"", 0},    {"7", 7},    {"abc", 0}, {"99", 99}, {" 12xyz", 12}};
  for (const Case& c : aCases) {
    SendMessage(std::string("!setseqbar ") + c.pszArg);
    EXPECT_EQ(Arm(), c.nArm) << "\"" << c.pszArg << "\"";
  }
  // The last row left the arm at 12, so this command too has to move it.
  SendMessage("!setseqbar");
  EXPECT_EQ(Arm(), 0) << "no argument at all";
}

TEST_F(SequencePage, TheRibbonIsDrawnFromTheLeftToTheArm) {
  HWND hwndBar = Control(IDC_SEQPROGRESS);
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulSequenceId), 0);
  Pump(50);
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(hwndBar, &swp));
  ASSERT_GT(swp.cx, 100);
  LONG y = swp.cy / 2;
  // Samples the colour at a percentage of the bar's width, halfway up: on a bar 400 pixels wide,
  // 25 reads x = 100 and 75 reads x = 300. An arm at 50 lies between the two.
  auto at = [&](int nPercent) { return WinTestPixelColor(hwndBar, swp.cx * nPercent / 100, y); };
  SendMessage("!setseqbar 0");
  // The colours are learned from the bar itself and only compared with each other, so the test
  // does not depend on particular colours.
  LONG rgbEmpty = at(25);
  EXPECT_EQ(at(75), rgbEmpty);
  SendMessage("!setseqbar 50");
  LONG rgbStrip = at(25);
  EXPECT_NE(rgbStrip, rgbEmpty) << "a strip up to the arm";
  EXPECT_EQ(at(75), rgbEmpty) << "nothing beyond the arm";
  SendMessage("!setseqbar 99");
  EXPECT_EQ(at(75), rgbStrip);
  EXPECT_EQ(at(25), rgbStrip);
}

// The page is turned to only while no page waits for the user's answer: a
// waiting page keeps the front (and the keyboard).
TEST_F(SequencePage, SequenceReplacesTheCaptionAndTurnsToThePage) {
  // Running comes first, so that the idle rounds start from a button that says "Stop" and must be
  // changed back.
  for (bool fRunning : {true, false}) {
    for (bool fPageWaiting : {true, false}) {
      SCOPED_TRACE(std::string(fRunning ? "running" : "idle") +
                   (fPageWaiting ? ", message waiting" : ""));
      if (fRunning)
        WriteFile(ProgramFile("context.dat"), "");
      else
        std::remove(ProgramFile("context.dat").c_str());
      ULONG ulFront = ulLogPageId;
      if (fPageWaiting) {
        SendMessage("!message Notice\nSomething else on top.");
        ASSERT_TRUE(PumpUntil([] { return hwndMessage.load() != 0; }));
        ulFront = ulMessagePageId;
      } else {
        // Another page is put in front, because SetUp left the Sequence page there and turning to
        // it would not be noticed.
        WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
      }
      ASSERT_EQ(TopPageId(), ulFront);
      SendMessage("!sequence Base install");
      EXPECT_EQ(Text(IDC_SEQNAME), "Base install");
      EXPECT_EQ(TopPageId(), fPageWaiting ? ulFront : ulSequenceId);
      // No !seqbuttons was sent after the marker changed, so the new label can only come from
      // !sequence itself.
      EXPECT_EQ(Text(IDC_SEQSTART), fRunning ? "Stop" : "Start");
      // Pause and Resume are not looked at.
      EXPECT_TRUE(Enabled(IDC_SEQPAUSE));
      if (fPageWaiting) {
        SendMessage("!msgquit");
        DrainAnswer();
        ASSERT_TRUE(PumpUntil([] { return hwndMessage.load() == 0; }));
      }
    }
  }
  // Puts back the caption that StartsWithItsCaptionsAndIdleButtons expects.
  SendMessage("!sequence Sequence:");
}

TEST_F(SequencePage, LineAndApplicationReplaceTheirCaptions) {
  struct Step {
    const char* pszMsg;
    ULONG id;
    const char* pszShown;
  } aSteps[] = {
      {"!application Application: Sample Viewer", IDC_SEQAPPLICATION, "Application: Sample Viewer"},
      {"!line Line: 3 of 7", IDC_SEQLINE, "Line: 3 of 7"},
      {"!line", IDC_SEQLINE, ""},
  };
  for (const Step& s : aSteps) {
    SendMessage(s.pszMsg);
    EXPECT_EQ(Text(s.id), s.pszShown) << s.pszMsg;
  }
  SendMessage("!application Application:");
  SendMessage("!line Line:");
}

// The user may be typing into a waiting page (or another program): a line
// of progress neither moves the keyboard nor turns a page.
TEST_F(SequencePage, LineLeavesTheFocusWhereItIs) {
  SendMessage("!message Notice\nThe Sequence page is not on top.");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage.load() != 0; }));
  ULONG ulTop = TopPageId();
  HWND hwndOk = WinWindowFromID(hwndMessage, IDC_OK);
  for (int i = 0; i < 2; i++) {
    // The focus is set anew in each round, so a loss in the first does not make the second fail as
    // well. The wait below is needed because the focus may arrive only after messages have been
    // handled.
    WinSetFocus(HWND_DESKTOP, hwndOk);
    ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP) == hwndOk; }));
    SendMessage("!line Line: " + std::to_string(i + 1));
    // Gives a focus change that should not happen time to show itself before the checks.
    Pump(100);
    EXPECT_EQ(Text(IDC_SEQLINE), "Line: " + std::to_string(i + 1));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwndOk) << "round " << i;
    EXPECT_EQ(TopPageId(), ulTop) << "the line turns no page";
  }
  SendMessage("!msgquit");
  DrainAnswer();
  SendMessage("!line Line:");
}

TEST_F(SequencePage, ScanSeqRebuildsTheListWithoutSelection) {
  Select(IndexOf("b"));
  ASSERT_TRUE(Enabled(IDC_SEQEDIT));
  WriteFile(ProgramFile("New one.seq"), "LOG x\n");
  // The selected file itself is deleted, so the rebuilt list has no item to which the old
  // selection could belong.
  std::remove(ProgramFile("b.seq").c_str());
  SendMessage("!scanseq");
  EXPECT_EQ(Items(), (std::vector<std::string>{"A", "New one", "x.y"}));
  EXPECT_EQ(Selection(), LIT_NONE);
  EXPECT_TRUE(Enabled(IDC_SEQEDIT)) << "the scan does not re-evaluate the buttons";
  SendMessage("!seqbuttons");
  EXPECT_FALSE(Enabled(IDC_SEQEDIT));
  // The files and the list go back to what the suite's set-up made, since other tests expect
  // exactly these three names.
  std::remove(ProgramFile("New one.seq").c_str());
  WriteFile(ProgramFile("b.seq"), "LOG x\n");
  SendMessage("!scanseq");
  EXPECT_EQ(Items(), (std::vector<std::string>{"A", "b", "x.y"}));
}

TEST_F(SequencePage, ButtonsFollowTheMarkersAtTheNextEvaluation) {
  WriteFile(ProgramFile("Pause.$$$"), "");
  WriteFile(ProgramFile("context.dat"), "");
  EXPECT_TRUE(Enabled(IDC_SEQPAUSE)) << "not evaluated yet";
  EXPECT_EQ(Text(IDC_SEQSTART), "Start");
  SendMessage("!seqbuttons");
  EXPECT_FALSE(Enabled(IDC_SEQPAUSE));
  EXPECT_TRUE(Enabled(IDC_SEQRESUME));
  EXPECT_EQ(Text(IDC_SEQSTART), "Stop");
  // Taken away by hand: the page sees it at a click in the list.
  std::remove(ProgramFile("Pause.$$$").c_str());
  EXPECT_TRUE(Enabled(IDC_SEQRESUME));
  Select(IndexOf("A"));
  EXPECT_TRUE(Enabled(IDC_SEQPAUSE));
  EXPECT_FALSE(Enabled(IDC_SEQRESUME));
  // The click evaluates all the markers, not just the one removed: context.dat is still there, so
  // the label stays.
  EXPECT_EQ(Text(IDC_SEQSTART), "Stop");
  std::remove(ProgramFile("context.dat").c_str());
  SendMessage("!seqbuttons");
  EXPECT_EQ(Text(IDC_SEQSTART), "Start");
}

// The list at the top left taking the spare room with the buttons in a
// column at its right; the lines below it reach the right margin, the
// last one at the bottom.
TEST_F(SequencePage, ThreeLinesFollowThePageWidth) {
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulSequenceId), 0);
  // The message line shows the latest log line, which an earlier test may
  // have left longer than any page is wide.
  SendMessage("!log Laid out");
  ASSERT_TRUE(PumpUntil([] { return Text(IDC_SEQMESSAGE) == "Laid out"; }));
  SWP swpFrame;
  ASSERT_TRUE(WinQueryWindowPos(hwndFrame, &swpFrame));
  for (LONG cx : {900L, 640L}) {
    WinSetWindowPos(hwndFrame, HWND_TOP, swpFrame.x, swpFrame.y, cx, 560, SWP_SIZE | SWP_MOVE);
    Pump(100);
    SCOPED_TRACE(cx);
    HWND hwnd = Page();
    ExpectLaidOut(
        hwnd, {IDC_SEQLIST, IDC_SEQSTART, IDC_SEQEDIT, IDC_SEQSETTINGS, IDC_SEQPAUSE, IDC_SEQRESUME,
               IDC_SEQIMPORT, IDC_SEQDELETE, IDC_SEQNAME, IDC_SEQLINE, IDC_SEQAPPLICATION,
               IDC_SEQPROGRESSLABEL, IDC_SEQPROGRESS, IDC_SEQMESSAGELABEL, IDC_SEQMESSAGE});
    PageBox page = PageSize(hwnd), list = BoxOf(hwnd, IDC_SEQLIST);
    LONG m = list.x;
    EXPECT_EQ(list.y, m);
    EXPECT_EQ(BoxOf(hwnd, IDC_SEQSTART).y, list.y);
    EXPECT_EQ(page.cx - BoxOf(hwnd, IDC_SEQSTART).Right(), m);
    for (ULONG id : {IDC_SEQMESSAGE, IDC_SEQAPPLICATION, IDC_SEQPROGRESS})
      EXPECT_EQ(page.cx - BoxOf(hwnd, id).Right(), m) << id;
    EXPECT_EQ(page.cy - BoxOf(hwnd, IDC_SEQMESSAGE).Bottom(), m);
    EXPECT_LT(BoxOf(hwnd, IDC_SEQNAME).y - list.Bottom(), BoxOf(hwnd, IDC_SEQSTART).cy);
  }
  WinSetWindowPos(hwndFrame, HWND_TOP, swpFrame.x, swpFrame.y, swpFrame.cx, swpFrame.cy,
                  SWP_SIZE | SWP_MOVE);
  Pump(50);
}

// A long name is scrolled to rather than cut short: every item is as wide
// as the widest name, whether it is measured by its characters (Latin
// letters) or as a whole (others); a scan without it makes them narrow again.
TEST_F(SequencePage, ItemsAreAsWideAsTheLongestName) {
  struct Case {
    const char* pszWhat;
    std::string strName;
  };
  std::string strHan;
  for (int i = 0; i < 80; i++) strHan += "\xe6\xbc\xa2";
  const Case aCases[] = {{"Latin letters", std::string(120, 'W')}, {"Han characters", strHan}};
  HWND hwndLb = Control(IDC_SEQLIST);
  // The list takes the page's spare width: a narrow window (as narrow as
  // the pages let it be) keeps it narrow.
  SWP swpFrame;
  ASSERT_TRUE(WinQueryWindowPos(hwndFrame, &swpFrame));
  WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 360, swpFrame.cy, SWP_SIZE);
  Pump(100);
  auto widths = [&](LONG* pcxItem, LONG* pcxList) {
    RECTL rclItem{}, rclList{};
    bool f = WinTestItemRect(hwndLb, IndexOf("A"), &rclItem) && WinTestGeometry(hwndLb, &rclList);
    *pcxItem = rclItem.xRight - rclItem.xLeft;
    *pcxList = rclList.xRight - rclList.xLeft;
    return f;
  };
  for (const Case& c : aCases) {
    std::string strFile = ProgramFile(c.strName + ".seq");
    WriteFile(strFile, "LOG x\n");
    SendMessage("!scanseq");
    ASSERT_NE(IndexOf(c.strName), LIT_NONE) << c.pszWhat;
    LONG cxItem = 0, cxList = 0;
    ASSERT_TRUE(widths(&cxItem, &cxList)) << c.pszWhat;
    // Far wider than the list, however wide the window's least size lets it be.
    EXPECT_GT(cxItem, cxList + cxList / 3) << c.pszWhat;
    std::remove(strFile.c_str());
    SendMessage("!scanseq");
    ASSERT_TRUE(widths(&cxItem, &cxList)) << c.pszWhat;
    EXPECT_LE(cxItem, cxList) << c.pszWhat;
  }
  WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, swpFrame.cx, swpFrame.cy, SWP_SIZE);
  Pump(50);
}

TEST_F(SequencePage, ASearchErrorIsReportedAndTheListEmptied) {
  // The message box shows only while the Application page exists.
  HWND hwndAppBefore = hwndApplication;
  if (!hwndAppBefore) hwndApplication = 1;
  WinTestAnswerMessageBoxes(TRUE);
  // With no buffer the call serves only to read the count of message boxes so far; the checks
  // below compare with it.
  ULONG nBoxes = WinTestLastMessageBox(nullptr, 0);
  std::string strProgram = HarnessDirs_().strProgram;
  ASSERT_EQ(rename(strProgram.c_str(), (strProgram + ".away").c_str()), 0);
  SendMessage("!scanseq");
  // Put back at once, before the results are checked, because the scripts and sequence files of
  // the other tests are in it. This relies on SendMessage returning only after the scan has been
  // made.
  ASSERT_EQ(rename((strProgram + ".away").c_str(), strProgram.c_str()), 0);
  char sz[256];
  EXPECT_EQ(WinTestLastMessageBox(sz, sizeof sz), nBoxes + 1);
  EXPECT_STREQ(sz, "Error 3 locating application groups in ..");
  // A failed search leaves no old names behind that could be selected; the next good scan fills
  // the list again.
  EXPECT_TRUE(Items().empty());
  SendMessage("!scanseq");
  EXPECT_EQ(Items(), (std::vector<std::string>{"A", "b", "x.y"}));
  EXPECT_EQ(WinTestLastMessageBox(nullptr, 0), nBoxes + 1) << "a good scan reports nothing";
  WinTestAnswerMessageBoxes(FALSE);
  if (!hwndAppBefore) hwndApplication = 0;
}

}  // namespace
