// The sample installer kit, run by the monitor as a user runs it: a copy of
// the kit is the program directory, its scripts are started through the
// Sequence page's buttons and answer through the monitor's pages.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolrexx.h"
#include "../displaymonitor/tolutil/dirs.h"
#include "../displaymonitor/tolutil/identity.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

// The name the monitor gives for its own folder is preferred, because some log lines checked below
// contain full paths and must match letter for letter. The harness's folder is used when
// GetProgramDir reports failure.
std::string Prog() {
  char sz[TOL_PATHMAX];
  return GetProgramDir(sz) ? sz : HarnessDirs_().strProgram;
}
std::string ProgFile(const std::string& strName) { return Prog() + "/" + strName; }
bool Exists(const std::string& strName) { return fs::exists(ProgFile(strName)); }

// Steps that take their time, each leaving a file behind.
const char szSlow[] =
    "TITLE Slow\nTARGET slow\n"
    "WRITE one.txt 1\nWAIT 1\nWRITE two.txt 2\nWAIT 1\n"
    "WRITE three.txt 3\nWAIT 1\nWRITE four.txt 4\nLOG Slow is done.\n";

// One monitor and one program folder serve the whole suite, so what a test does to the files is
// still there for the next one. Tests that change a shipped sequence or the settings therefore
// write the old content back, and those that check installed files remove the target folder first.
class Kit : public testing::Test {
 protected:
  // Slow.seq has to be in place before the monitor starts: the tests that pick it from the list
  // send no !scanseq of their own.
  static void SetUpTestSuite() {
    ASSERT_TRUE(CopyKit());
    WriteFile(HarnessDirs_().strProgram + "/Slow.seq", szSlow);
    ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  }

  // Clearing the selection matters as much as turning the page: the settings button acts on the
  // selected sequence, or on the kit as a whole when nothing is selected, so a selection left by
  // an earlier test would change what is tested.
  void SetUp() override {
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulSequenceId), 0);
    WinSendDlgItemMsg(Page(), IDC_SEQLIST, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), 0);
    Pump(20);
  }

  void TearDown() override {
    // Nothing of one test may hold up the next.
    ASSERT_TRUE(PumpUntil([] { return !Exists("context.dat"); }, 15000));
    // The markers are looked at after the wait for context.dat, since a run still finishing may
    // rightly hold them. If that wait fails, the ASSERT leaves TearDown and these checks are
    // skipped.
    EXPECT_FALSE(Exists("Pause.$$$"));
    EXPECT_FALSE(Exists("Stop.$$$"));
    EXPECT_FALSE(Exists("tolbatch.err"));
  }

  static HWND Page() { return hwndSequence; }
  static std::string Text(ULONG id) { return ItemText(Page(), id); }
  static BOOL Enabled(ULONG id) { return WinIsWindowEnabled(WinWindowFromID(Page(), id)); }
  // SMA_INCREMENTVALUE asks for the arm's position in increments of the scale, not in pixels, so
  // the result does not depend on the slider's size on the screen.
  static LONG Arm() {
    return LONGFROMMR(WinSendDlgItemMsg(Page(), IDC_SEQPROGRESS, SLM_QUERYSLIDERINFO,
                                        MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE),
                                        0));
  }

  // The text must match the whole list entry, which is the file name without ".seq". Its position
  // in the vector serves as the item index for the click. A missing name records a failure but
  // does not end the test, which then goes on with whatever was selected before.
  static void Pick(const std::string& strName) {
    HWND hwndList = WinWindowFromID(Page(), IDC_SEQLIST);
    std::vector<std::string> v = ListItems(hwndList);
    auto it = std::find(v.begin(), v.end(), strName);
    if (it == v.end()) {
      ADD_FAILURE() << strName << " is not listed";
      return;
    }
    WinTestClickItem(hwndList, (LONG)(it - v.begin()));
    Pump(20);
  }
  // A failed ASSERT in here leaves this helper and not the calling test, as with the other void
  // helpers. The short pump lets the messages caused by the click be handled before the caller
  // looks at the page.
  static void Press(ULONG id) {
    ASSERT_TRUE(WinTestClick(Page(), id)) << id;
    Pump(20);
  }

  // Log lines from here on.
  size_t nLogStart = LoggedLines().size();
  // The whole line must be equal. The search begins at nLogStart, which is taken afresh for each
  // test because gtest builds a new fixture object every time, so lines of earlier tests cannot
  // match.
  bool Logged(const std::string& strLine) const {
    const std::vector<std::string>& v = LoggedLines();
    for (size_t i = nLogStart; i < v.size(); i++)
      if (v[i] == strLine) return true;
    return false;
  }
  // A line already logged earlier in the same test satisfies this at once. To wait for a second
  // occurrence, count from a later start, as the tests with their own nBefore do.
  bool WaitLogged(const std::string& strLine, ULONG ulMs = 15000) const {
    return PumpUntil([&] { return Logged(strLine); }, ulMs);
  }
  // For lines whose end depends on timing, such as the number of steps done when a run was
  // stopped. rfind with position 0 can match at the start of the line alone.
  bool LoggedStarting(const std::string& strStart) const {
    const std::vector<std::string>& v = LoggedLines();
    for (size_t i = nLogStart; i < v.size(); i++)
      if (v[i].rfind(strStart, 0) == 0) return true;
    return false;
  }
};

TEST_F(Kit, ARunToItsEndLeavesNoMarkerBehind) {
  // Without this, files of an earlier installation could pass for the work of this run.
  fs::remove_all(ProgFile("installed/fonts"));
  Pick("Sample Fonts");
  Press(IDC_SEQSTART);
  ASSERT_TRUE(PumpUntil([] { return Exists("context.dat"); })) << "no run started";
  ASSERT_TRUE(WaitLogged("Sequence \"Sample Fonts\" finished after 6 of 6 steps."));
  // There is no waiting here: the run must have removed its marker before it logs that it
  // finished.
  EXPECT_FALSE(Exists("context.dat"));
  EXPECT_TRUE(Logged("Step 2: unpacking archives/fonts.tar.gz into " + Prog() + "/installed."));
  EXPECT_TRUE(Logged("The sample fonts are installed."));
  for (const char* psz : {"README.txt", "Serif.txt", "Mono.txt", "fonts.conf", "installed.txt"})
    EXPECT_TRUE(Exists(std::string("installed/fonts/") + psz)) << psz;
  // What the page shows once the run has told it.
  EXPECT_TRUE(PumpUntil([] { return Text(IDC_SEQSTART) == "Start"; }));
  // The slider and the texts are read without a wait of their own. They rely on the run having set
  // them by the time the button reads "Start" again.
  EXPECT_EQ(Arm(), 99);
  EXPECT_EQ(Text(IDC_SEQNAME), "Sequence: Sample Fonts (finished)");
  EXPECT_EQ(Text(IDC_SEQAPPLICATION), "Application: Sample Fonts");
  EXPECT_EQ(Text(IDC_SEQLINE), "Line: 6 of 6 done");
}

TEST_F(Kit, StopEndsTheRunAfterItsStepAndRemovesTheContext) {
  fs::remove_all(ProgFile("slow"));
  Pick("Slow");
  Press(IDC_SEQSTART);
  // The steps of Slow alternate: 1 writes one.txt, 2 waits, 3 writes two.txt, and so on to 7,
  // which writes four.txt, and 8, which logs. Seeing step 2 begin proves that one.txt was written
  // and leaves about a second to act before step 3.
  ASSERT_TRUE(WaitLogged("Step 2: waiting 1 second(s)."));
  EXPECT_TRUE(PumpUntil([] { return Text(IDC_SEQSTART) == "Stop"; }));
  // A second start while it runs is refused.
  StartRexx("tolbatch.cmd", "START Sample Fonts.seq", nullptr, 0);
  EXPECT_TRUE(WaitLogged("A sequence is already running; \"Sample Fonts.seq\" was not started."));
  // The same button starts and stops. It was seen to read "Stop" above, so this press asks the run
  // to end.
  Press(IDC_SEQSTART);
  // How many steps were done depends on when the press arrived, so the count is left out of the
  // comparison.
  ASSERT_TRUE(PumpUntil([&] { return LoggedStarting("Sequence \"Slow\" stopped after "); }));
  EXPECT_FALSE(Exists("context.dat"));
  EXPECT_FALSE(Exists("Stop.$$$"));
  EXPECT_TRUE(Exists("slow/one.txt"));
  EXPECT_FALSE(Exists("slow/four.txt")) << "steps after the stop were run";
  EXPECT_FALSE(Logged("Slow is done."));
  EXPECT_TRUE(PumpUntil([] { return Text(IDC_SEQSTART) == "Start"; }));
}

TEST_F(Kit, PauseHoldsTheRunBetweenStepsUntilResume) {
  fs::remove_all(ProgFile("slow"));
  Pick("Slow");
  Press(IDC_SEQSTART);
  ASSERT_TRUE(WaitLogged("Step 2: waiting 1 second(s)."));
  Press(IDC_SEQPAUSE);
  // A pause takes effect between steps. Pressed while step 2 waits, it lets that step end and
  // holds the run before step 3.
  ASSERT_TRUE(WaitLogged("Paused before step 3 of 8."));
  EXPECT_TRUE(Exists("Pause.$$$"));
  EXPECT_TRUE(PumpUntil([] { return !Enabled(IDC_SEQPAUSE) && Enabled(IDC_SEQRESUME); }));
  // Step 2 has at most one second left, so 2.5 seconds would be ample for a run that ignored the
  // pause to reach step 3 and write two.txt.
  Pump(2500);
  EXPECT_FALSE(LoggedStarting("Step 3:")) << "the run went on while paused";
  EXPECT_FALSE(Exists("slow/two.txt"));
  // A paused run still counts as running and keeps its marker.
  EXPECT_TRUE(Exists("context.dat"));
  Press(IDC_SEQRESUME);
  ASSERT_TRUE(WaitLogged("Resumed at step 3 of 8."));
  ASSERT_TRUE(WaitLogged("Sequence \"Slow\" finished after 8 of 8 steps."));
  for (const char* psz : {"one", "two", "three", "four"})
    EXPECT_TRUE(Exists(std::string("slow/") + psz + ".txt")) << psz;
  EXPECT_TRUE(PumpUntil([] { return Enabled(IDC_SEQPAUSE) && !Enabled(IDC_SEQRESUME); }));
}

TEST_F(Kit, PauseAndStopWithoutARun) {
  Press(IDC_SEQPAUSE);
  ASSERT_TRUE(WaitLogged("No sequence is running; there is nothing to pause."));
  // A pause marker left here would have no run to belong to.
  EXPECT_FALSE(Exists("Pause.$$$"));
  // Markers of a run whose process has gone: Stop clears them.
  pid_t pid = fork();
  // The child ends at once, and waitpid then reaps it, so its number stands for a process that is
  // gone. _exit skips the exit handlers and buffer flushing that the child inherited from the test
  // program.
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  WriteFile(ProgFile("context.dat"), "sequence=Slow.seq\npid=" + std::to_string(pid) + "\n");
  WriteFile(ProgFile("Pause.$$$"), "paused\n");
  // The markers were written behind the page's back, so the buttons must be told to look at them
  // again. The text is checked right after, without pumping, so the command has to be carried out
  // by the time SendMessage returns.
  SendMessage("!seqbuttons");
  // This has to hold before going on: with the button still reading "Start", the press below would
  // not test Stop at all.
  ASSERT_EQ(Text(IDC_SEQSTART), "Stop");
  Press(IDC_SEQSTART);
  ASSERT_TRUE(WaitLogged("The run that left context.dat has ended; its markers were cleared."));
  EXPECT_FALSE(Exists("context.dat"));
  EXPECT_FALSE(Exists("Pause.$$$"));
  EXPECT_TRUE(PumpUntil([] { return Text(IDC_SEQSTART) == "Start"; }));
}

// A monitor that ended in the middle of a run left its marker behind: the
// next start of a sequence clears it (saying so) and runs.
TEST_F(Kit, AStartClearsTheMarkerOfARunThatIsGone) {
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  WriteFile(ProgFile("context.dat"), "sequence=Slow.seq\npid=" + std::to_string(pid) + "\n");
  size_t nBefore = LoggedLines().size();
  StartRexx("tolbatch.cmd", "START Sample Fonts.seq", nullptr, 0);
  // Like Logged, but counted from the moment just before the script was started.
  auto since = [&](const std::string& str) {
    std::vector<std::string> v = LoggedSince(nBefore);
    return std::find(v.begin(), v.end(), str) != v.end();
  };
  ASSERT_TRUE(PumpUntil(
      [&] { return since("The run that left context.dat has ended; its markers were cleared."); },
      20000));
  EXPECT_TRUE(PumpUntil(
      [&] { return since("Sequence \"Sample Fonts\" finished after 6 of 6 steps."); }, 30000));
  // Checked after the wait for the end of the run, when a refusal would already be in the log.
  EXPECT_FALSE(since("A sequence is already running; \"Sample Fonts.seq\" was not started."));
  EXPECT_TRUE(PumpUntil([] { return !Exists("context.dat"); }));
}

// The marker's number names a live process that started later than the
// run's (the system gave the number again): the run is gone all the same.
TEST_F(Kit, AStartClearsTheMarkerWhoseNumberNamesALaterProcess) {
  // This child stays alive until it is killed below, so a check for a living process of that
  // number alone would take the run for still going.
  pid_t pid = fork();
  if (pid == 0) {
    pause();
    _exit(0);
  }
  // fork returns -1 on failure, and kill with -1 further down would signal every process the user
  // is allowed to signal.
  ASSERT_GT(pid, 0);
  std::string strStat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // The second field of the stat line is the program name in brackets, which may itself contain
  // blanks or brackets. Cutting after the last ")" leaves text that begins with field 3.
  std::istringstream in(strStat.substr(strStat.rfind(')') + 1));
  std::string strStart;
  // Twenty reads, fields 3 to 22, each overwriting the last. What remains is field 22, the start
  // time of the process in clock ticks since boot.
  for (int i = 3; i <= 22; i++) in >> strStart;
  // The marker claims a start one tick before the child's. If the child started at 5000, it says
  // 4999: the number matches a live process, but not the one that wrote the marker.
  WriteFile(ProgFile("context.dat"), "sequence=Slow.seq\npid=" + std::to_string(pid) +
                                         "\npidstart=" + std::to_string(std::stoll(strStart) - 1) +
                                         "\n");
  size_t nBefore = LoggedLines().size();
  StartRexx("tolbatch.cmd", "START Sample Fonts.seq", nullptr, 0);
  auto since = [&](const std::string& str) {
    std::vector<std::string> v = LoggedSince(nBefore);
    return std::find(v.begin(), v.end(), str) != v.end();
  };
  // The results are kept and judged after the child has been killed and reaped, so that no failure
  // can leave it behind.
  bool fCleared = PumpUntil(
      [&] { return since("The run that left context.dat has ended; its markers were cleared."); },
      20000);
  bool fFinished = PumpUntil(
      [&] { return since("Sequence \"Sample Fonts\" finished after 6 of 6 steps."); }, 30000);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_TRUE(fCleared);
  EXPECT_TRUE(fFinished);
  EXPECT_FALSE(since("A sequence is already running; \"Sample Fonts.seq\" was not started."));
  EXPECT_TRUE(PumpUntil([] { return !Exists("context.dat"); }));
}

TEST_F(Kit, ABadSequenceIsRefusedBeforeAnythingRuns) {
  struct Case {
    const char* pszText;
    const char* pszLogged;
  } aCases[] = {
      {"APP x\nFROB a b\n", "Bad.seq, line 2: unknown step \"FROB\"."},
      {"COPY ../../etc/passwd p\n",
       "Bad.seq, line 1: the path \"../../etc/passwd\" must not climb with \"..\"."},
      {"MKDIR /tmp/x\n", "Bad.seq, line 1: the path \"/tmp/x\" must be relative."},
      {"# none\nLOG !quit\n", "Bad.seq, line 2: a LOG text must not begin with \"!\"."},
      {"TARGET ../up\nAPP x\n", "Bad.seq, line 1: TARGET needs a folder without \"..\"."},
      {"WAIT 600\n", "Bad.seq, line 1: WAIT takes 0 to 60 seconds."},
      {"# only a comment\n", "Bad.seq, line 1: the sequence has no steps."},
  };
  // The empty file is there to get "Bad" into the list. The cases then replace its content without
  // another scan, since the list holds names and the text is read at the start of a run.
  WriteFile(ProgFile("Bad.seq"), "");
  SendMessage("!scanseq");
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszText);
    WriteFile(ProgFile("Bad.seq"), c.pszText);
    size_t nBefore = LoggedLines().size();
    Pick("Bad");
    Press(IDC_SEQSTART);
    EXPECT_TRUE(WaitLogged(c.pszLogged));
    // Time for a wrongly started run to show itself before its absence is checked.
    Pump(100);
    EXPECT_FALSE(Exists("context.dat"));
    for (size_t i = nBefore; i < LoggedLines().size(); i++)
      EXPECT_NE(LoggedLines()[i].rfind("Sequence \"Bad\" started", 0), 0u);
  }
  std::remove(ProgFile("Bad.seq").c_str());
  SendMessage("!scanseq");
}

TEST_F(Kit, TheStandaloneInterpreterRunsASequenceToo) {
  const char* pszBin = std::getenv("TOLVANE_BINARY_DIR");
  ASSERT_NE(pszBin, nullptr);
  fs::remove_all(ProgFile("installed/viewer"));
  // The single quotes keep paths and sequence names with blanks together in the shell.
  // LD_LIBRARY_PATH lets the interpreter's process load libraries from the build folder.
  std::string strCmd = "LD_LIBRARY_PATH='" + std::string(pszBin) + "' regina '" +
                       ProgFile("tolbatch.cmd") + "' START 'Sample Viewer.seq' >/dev/null 2>&1";
  int rc = -1;
  // fDone is atomic because this thread polls it while the other one runs. rc needs no such care,
  // as it is read after the join.
  std::atomic<bool> fDone{false};
  // std::system blocks until the script ends. It runs in a thread of its own so that this one can
  // keep pumping messages while the script talks to the monitor.
  std::thread th([&] {
    rc = std::system(strCmd.c_str());
    fDone = true;
  });
  PumpUntil([&] { return fDone.load(); }, 30000);
  th.join();
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(WaitLogged("Sequence \"Sample Viewer\" finished after 7 of 7 steps."));
  EXPECT_TRUE(Exists("installed/viewer/etc/viewer.cfg"));
  EXPECT_EQ(Text(IDC_SEQLINE), "Line: 7 of 7 done");
}

// The run is another process: STOP must find it alive, not take its markers
// for leftovers.
TEST_F(Kit, StopReachesARunOfTheStandaloneInterpreter) {
  const char* pszBin = std::getenv("TOLVANE_BINARY_DIR");
  ASSERT_NE(pszBin, nullptr);
  fs::remove_all(ProgFile("slow"));
  std::string strCmd = "LD_LIBRARY_PATH='" + std::string(pszBin) + "' regina '" +
                       ProgFile("tolbatch.cmd") + "' START Slow.seq >/dev/null 2>&1";
  std::atomic<bool> fDone{false};
  std::thread th([&] {
    std::system(strCmd.c_str());
    fDone = true;
  });
  // EXPECT and not ASSERT up to the join: leaving the test with the thread still joinable would
  // end the whole program through std::terminate.
  EXPECT_TRUE(WaitLogged("Step 2: waiting 1 second(s)."));
  // The run was not started from the page, so the buttons are refreshed from the markers first.
  // The press must find the button on "Stop".
  SendMessage("!seqbuttons");
  Press(IDC_SEQSTART);
  EXPECT_TRUE(PumpUntil([&] { return LoggedStarting("Sequence \"Slow\" stopped after "); }));
  EXPECT_FALSE(Logged("The run that left context.dat has ended; its markers were cleared."));
  PumpUntil([&] { return fDone.load(); }, 30000);
  th.join();
  EXPECT_FALSE(Exists("slow/four.txt"));
}

TEST_F(Kit, DeleteAsksFirst) {
  WriteFile(ProgFile("Spare.seq"), "LOG spare\n");
  SendMessage("!scanseq");
  // Cancel comes first, so that the file is still there for the round that deletes it.
  for (bool fAgree : {false, true}) {
    SCOPED_TRACE(fAgree ? "OK" : "Cancel");
    // SetUp turned to the Sequence page just once; the Message page of the first round may have
    // left another page in front.
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulSequenceId), 0);
    Pick("Spare");
    Press(IDC_SEQDELETE);
    ASSERT_TRUE(PumpUntil([] { return hwndMessage.load() != 0; }));
    Pump(50);
    ASSERT_TRUE(WinTestClick(hwndMessage, fAgree ? IDC_OK : IDC_CANCEL));
    if (fAgree) {
      ASSERT_TRUE(WaitLogged("The sequence \"Spare\" was deleted."));
      // The file must be gone before the line is logged, as nothing waits in between.
      EXPECT_FALSE(Exists("Spare.seq"));
    } else {
      ASSERT_TRUE(WaitLogged("The sequence \"Spare\" was kept."));
      EXPECT_TRUE(Exists("Spare.seq"));
    }
  }
  // The list follows once the script has had it rescanned.
  EXPECT_TRUE(PumpUntil([] {
    HWND hwndList = WinWindowFromID(Page(), IDC_SEQLIST);
    return LONGFROMMR(WinSendMsg(hwndList, LM_SEARCHSTRING,
                                 MPFROM2SHORT(LSS_CASESENSITIVE, LIT_FIRST), MPFROMP("Spare"))) ==
           LIT_NONE;
  }));
}

TEST_F(Kit, EditSwitchesStepsOnAndOff) {
  std::string strOriginal = ReadFile(ProgFile("Viewer and Fonts.seq"));
  Pick("Viewer and Fonts");
  Press(IDC_SEQEDIT);
  ASSERT_TRUE(PumpUntil([] { return hwndTwoPanel.load() != 0; }));
  HWND hwndTp = hwndTwoPanel;
  HWND hwndItems = WinWindowFromID(hwndTp, IDC_TPLIST);
  // A heading with the title, then the steps by number; the items arrive
  // as posted insertions after the page itself.
  ASSERT_TRUE(PumpUntil([&] {
    // One heading and nine steps. The heading takes index 0, so from here on an item's index
    // equals its step number.
    return LONGFROMMR(WinSendMsg(hwndItems, LM_QUERYITEMCOUNT, 0, 0)) == 10;
  })) << LONGFROMMR(WinSendMsg(hwndItems, LM_QUERYITEMCOUNT, 0, 0));
  // Selecting a step shows what it does.
  WinTestClickItem(hwndItems, 6);
  EXPECT_TRUE(PumpUntil([&] {
    return ItemText(hwndTp, IDC_TPDESCRIPTION) ==
           "Unpacks the archive archives/fonts.tar.gz into the target folder.";
  })) << ItemText(hwndTp, IDC_TPDESCRIPTION);
  // "4. WAIT 1" off, "8. WAIT 5" (off in the file) on.
  WinTestDoubleClickItem(hwndItems, 4);
  // One step goes off and one comes on. With one of the nine off before and one off after, the
  // count saved is again 8.
  WinTestDoubleClickItem(hwndItems, 8);
  Pump(50);
  ASSERT_TRUE(WinTestClick(hwndTp, IDC_TPOK));
  ASSERT_TRUE(WaitLogged("\"Viewer and Fonts\" saved: 8 of 9 steps switched on."));
  std::string strSaved = ReadFile(ProgFile("Viewer and Fonts.seq"));
  // A "-" in front of a step marks it as switched off. The line breaks in the search text make
  // sure that a whole line is matched.
  EXPECT_NE(strSaved.find("\n-WAIT 1\n"), std::string::npos) << strSaved;
  EXPECT_NE(strSaved.find("\nWAIT 5\n"), std::string::npos) << strSaved;
  EXPECT_EQ(strSaved.find("-WAIT 5"), std::string::npos) << strSaved;
  // Everything else stays as it was, comments included.
  EXPECT_NE(strSaved.find("# Switched off: SeqEd.cmd switches steps on and off.\n"),
            std::string::npos);
  // One "-" was added before WAIT 1 and one removed before WAIT 5, so an otherwise untouched file
  // keeps its exact length.
  EXPECT_EQ(strSaved.size(), strOriginal.size());
  WriteFile(ProgFile("Viewer and Fonts.seq"), strOriginal);
}

TEST_F(Kit, EditCancelledChangesNothing) {
  std::string strOriginal = ReadFile(ProgFile("Sample Viewer.seq"));
  Pick("Sample Viewer");
  Press(IDC_SEQEDIT);
  ASSERT_TRUE(PumpUntil([] { return hwndTwoPanel.load() != 0; }));
  HWND hwndItems = WinWindowFromID(hwndTwoPanel, IDC_TPLIST);
  // More than two items means that index 2, the second step, has arrived and can be clicked.
  ASSERT_TRUE(
      PumpUntil([&] { return LONGFROMMR(WinSendMsg(hwndItems, LM_QUERYITEMCOUNT, 0, 0)) > 2; }));
  // A real change is made first, so that Cancel has something to throw away.
  WinTestDoubleClickItem(hwndItems, 2);
  Pump(50);
  ASSERT_TRUE(WinTestClick(hwndTwoPanel, IDC_TPCANCEL));
  ASSERT_TRUE(WaitLogged("\"Sample Viewer\" is unchanged."));
  EXPECT_EQ(ReadFile(ProgFile("Sample Viewer.seq")), strOriginal);
}

}  // namespace

// The scripts that ask with the Query page.
class KitQuery : public Kit {
 protected:
  static constexpr ULONG idEntry = 302;  // the Query page's entry field

  // Answers the next Query page with a text.
  static void Answer(const std::string& strText) {
    ASSERT_TRUE(PumpUntil([] { return hwndQuery.load() != 0; }));
    Pump(50);
    WinSetDlgItemText(hwndQuery, idEntry, strText.c_str());
    ASSERT_TRUE(WinTestClick(hwndQuery, IDC_OK));
    // Waiting for the page to close keeps a following Answer from typing into this same page,
    // which matters where two questions come in a row.
    ASSERT_TRUE(PumpUntil([] { return hwndQuery.load() == 0; }));
  }
  static void AnswerMessage(ULONG id) {
    ASSERT_TRUE(PumpUntil([] { return hwndMessage.load() != 0; }));
    Pump(50);
    ASSERT_TRUE(WinTestClick(hwndMessage, id));
    ASSERT_TRUE(PumpUntil([] { return hwndMessage.load() == 0; }));
  }
};

TEST_F(KitQuery, ImportCopiesASequenceFileIn) {
  std::string strOutside = HarnessDirs_().strRoot + "/outside";
  WriteFile(strOutside + "/Imported One.SEQ", "TITLE Imported\nLOG imported\n");
  WriteFile(strOutside + "/notes.txt", "no sequence\n");
  Press(IDC_SEQIMPORT);
  Answer(strOutside + "/Imported One.SEQ");
  ASSERT_TRUE(WaitLogged("The sequence \"Imported One\" was imported from " + strOutside +
                         "/Imported One.SEQ."));
  // The copy gets the extension in lower case, whatever the source used, and the content is taken
  // over unchanged.
  EXPECT_EQ(ReadFile(ProgFile("Imported One.seq")), "TITLE Imported\nLOG imported\n");
  EXPECT_TRUE(PumpUntil([] {
    return LONGFROMMR(WinSendDlgItemMsg(Page(), IDC_SEQLIST, LM_SEARCHSTRING,
                                        MPFROM2SHORT(LSS_CASESENSITIVE, LIT_FIRST),
                                        MPFROMP("Imported One"))) != LIT_NONE;
  }));
  // Once more: the file is there already, and Cancel keeps it.
  WriteFile(strOutside + "/Imported One.SEQ", "LOG other\n");
  Press(IDC_SEQIMPORT);
  Answer(strOutside + "/Imported One.SEQ");
  AnswerMessage(IDC_CANCEL);
  ASSERT_TRUE(WaitLogged("The sequence \"Imported One\" was kept; nothing was imported."));
  // Still the first content: "LOG other" from the changed source file did not get in.
  EXPECT_EQ(ReadFile(ProgFile("Imported One.seq")), "TITLE Imported\nLOG imported\n");
  // Only sequence files are taken.
  Press(IDC_SEQIMPORT);
  Answer(strOutside + "/notes.txt");
  AnswerMessage(IDC_OK);
  EXPECT_TRUE(WaitLogged("Only sequence files (*.seq) can be imported; \"notes.txt\" is not one."));
  EXPECT_FALSE(Exists("notes.txt"));
  // The file is removed and the list rescanned, so that neither the file nor its entry carries
  // over to a later test.
  std::remove(ProgFile("Imported One.seq").c_str());
  SendMessage("!scanseq");
}

TEST_F(KitQuery, SettingsOfTheKitAndOfOneSequence) {
  std::string strSettings = ReadFile(ProgFile("settings.dat"));
  std::string strFonts = ReadFile(ProgFile("Sample Fonts.seq"));
  // Nothing selected: the kit's settings, a folder and a number.
  Press(IDC_SEQSETTINGS);
  // The answer is a full path below the program folder, and what is saved is the part relative to
  // it: "elsewhere".
  Answer(Prog() + "/elsewhere");
  // Not a number. A Message page follows, and the delay is saved as 0.
  Answer("abc");
  AnswerMessage(IDC_OK);
  ASSERT_TRUE(WaitLogged(
      "Settings saved: sequences install into elsewhere and wait 0 seconds between steps."));
  std::string strSaved = ReadFile(ProgFile("settings.dat"));
  EXPECT_NE(strSaved.find("\ntarget=elsewhere\n"), std::string::npos) << strSaved;
  EXPECT_NE(strSaved.find("\ndelay=0\n"), std::string::npos) << strSaved;
  // A sequence selected: where it installs, kept in its TARGET line.
  Pick("Sample Fonts");
  Press(IDC_SEQSETTINGS);
  // The blank in the name checks that the TARGET line keeps the whole rest of the line as the
  // folder.
  Answer(Prog() + "/fonts here");
  ASSERT_TRUE(WaitLogged("\"Sample Fonts\" now installs into fonts here."));
  std::string strSeq = ReadFile(ProgFile("Sample Fonts.seq"));
  EXPECT_NE(strSeq.find("\nTARGET fonts here\n"), std::string::npos) << strSeq;
  // The old TARGET line must have been replaced, not joined by a second one.
  EXPECT_EQ(strSeq.find("TARGET installed"), std::string::npos) << strSeq;
  WriteFile(ProgFile("settings.dat"), strSettings);
  WriteFile(ProgFile("Sample Fonts.seq"), strFonts);
}
