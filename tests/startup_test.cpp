// What a monitor shows when it starts with files, settings or a command line
// that it reads only as it starts: one row of the table per variant, each
// with a monitor of its own in a child process (support/startcase.h).
//
//   startup_test             every row, one after the other
//   startup_test --case NAME the row NAME only (each row is a ctest of its
//                            own, named startup_NAME)
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../displaymonitor/log/logstore.h"
#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/identity.h"
#include "../displaymonitor/tolutil/post.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "support/build.h"
#include "support/harness.h"
#include "support/runmarker.h"
#include "support/startcase.h"

namespace {

// ------------------------------------------------------------- run markers

// A monitor that ended in the middle of a run left the run's markers
// behind: the next monitor clears them as it starts, says why in the log,
// and the Sequence page offers Start (the kit only clears them at the next
// Start press).
void LeaveDeadRunMarker(const HarnessDirs& d) {
  pid_t pid = EndedProcess();
  ASSERT_GT(pid, 0);
  WriteFile(d.strProgram + "/Slow.seq", "WAIT 1\n");
  WriteRunMarker(d.strProgram, pid);
  WriteFile(d.strProgram + "/Pause.$$$", "paused\n");
}

void ExpectDeadRunMarkerCleared(const HarnessDirs& d) {
  ASSERT_NE(hwndSequence.load(), 0u);
  EXPECT_EQ(ItemText(hwndSequence, IDC_SEQSTART), "Start");
  EXPECT_TRUE(WinIsWindowEnabled(WinWindowFromID(hwndSequence, IDC_SEQPAUSE)));
  EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(hwndSequence, IDC_SEQRESUME)));
  EXPECT_FALSE(std::filesystem::exists(d.strProgram + "/context.dat"));
  EXPECT_FALSE(std::filesystem::exists(d.strProgram + "/Pause.$$$"));
  EXPECT_TRUE(WaitForLogLine(strMarkersCleared));
}

// The process named by a live-process row's marker; it ends with the row.
pid_t pidMarked = -1;

// The marker of a run by a process that lives and, by the marker, started
// llTicksOff ticks after it really did.
void LeaveLiveRunMarker(const HarnessDirs& d, long long llTicksOff) {
  pidMarked = ForkLivingProcess();
  ASSERT_GT(pidMarked, 0);
  WriteRunMarker(d.strProgram, pidMarked,
                 std::to_string(std::stoll(StartTicks(pidMarked)) + llTicksOff));
}

// What the monitor made of the marker: the Sequence page's Start/Stop
// label, whether context.dat is still there (fKept) and whether the log
// says the markers were cleared (fLogged). The marked process is ended here.
void ExpectRunMarkerJudged(const HarnessDirs& d, const char* pszLabel, bool fKept, bool fLogged) {
  EXPECT_EQ(hwndSequence ? ItemText(hwndSequence, IDC_SEQSTART) : "", pszLabel);
  EXPECT_EQ(std::filesystem::exists(d.strProgram + "/context.dat"), fKept);
  const std::vector<std::string>& v = LoggedLines();
  EXPECT_EQ(std::find(v.begin(), v.end(), strMarkersCleared) != v.end(), fLogged);
  kill(pidMarked, SIGKILL);
  waitpid(pidMarked, nullptr, 0);
}

// The marker of a run whose process still lives (a sequence run by the
// standalone interpreter outlives the monitor) is no leftover: the next
// monitor keeps it and offers Stop.
void LeaveRunMarkerOfLiveRun(const HarnessDirs& d) { LeaveLiveRunMarker(d, 0); }

void ExpectLiveRunMarkerKept(const HarnessDirs& d) {
  Pump(300);
  ExpectRunMarkerJudged(d, "Stop", true, false);
}

// The marker names a process that lives but started at another time than
// the run's: the system gave the run's number to a later process (as a
// monitor restarted in a container often gets the number it had). The next
// monitor takes the run for gone, clears the marker with a log line and
// offers Start.
void LeaveRunMarkerOfReusedNumber(const HarnessDirs& d) { LeaveLiveRunMarker(d, -1); }

void ExpectReusedRunMarkerCleared(const HarnessDirs& d) {
  WaitForLogLine(strMarkersCleared);
  ExpectRunMarkerJudged(d, "Start", false, true);
}

// ------------------------------------------------------- Application page

// The Application page of a monitor started with "/n": no INIT, "Ready",
// and the page waits for the script side until the user asks for a list.
// The script records each call; an INIT would leave "init.txt" behind.
void WriteApplicationScript(const HarnessDirs& d) {
  WriteFile(d.strProgram + "/ApplicationEd.cmd",
            "/* test double of the catalogue script */\n"
            "parse arg sVerb .\n"
            "sDir = value('TOLVANE_PROGRAM_DIR',,'ENVIRONMENT')\n"
            "if sVerb = 'INIT' then call lineout sDir'/init.txt', 'INIT'\n"
            "call TolSend '!apped S'sVerb\n"
            "return 0\n");
}

std::string AppText(ULONG id) { return ItemText(hwndApplication, id); }

BOOL AppEnabled(ULONG id) { return WinIsWindowEnabled(WinWindowFromID(hwndApplication, id)); }

void ExpectReadyWithoutInitUntilAListArrives(const HarnessDirs& d) {
  ASSERT_NE(hwndApplication.load(), 0u);
  EXPECT_EQ(TopTabText(), "Application");
  EXPECT_EQ(AppText(IDC_APPSTATUS), "Ready");
  Pump(1000);
  EXPECT_EQ(AppText(IDC_APPSTATUS), "Ready");
  EXPECT_TRUE(ReadFile(d.strProgram + "/init.txt").empty());
  EXPECT_FALSE(AppEnabled(IDC_APPINSTALL));
  EXPECT_TRUE(AppEnabled(IDC_APPREFRESH));
  // The list is not drawn until a list arrives.
  HWND hwndList = WinWindowFromID(hwndApplication, IDC_APPLIST);
  EXPECT_FALSE(WinIsWindowVisible(hwndList));

  // Refresh runs the script; its list enables Install again.
  ASSERT_TRUE(WinTestClick(hwndApplication, IDC_APPREFRESH));
  EXPECT_TRUE(PumpUntil([] { return AppText(IDC_APPSTATUS) == "REFRESH"; }, 8000));
  EXPECT_FALSE(AppEnabled(IDC_APPREFRESH));
  EXPECT_FALSE(AppEnabled(IDC_APPINSTALL));
  SendMessage("!apped LOne\nTwo");
  EXPECT_TRUE(PumpUntil([] { return AppEnabled(IDC_APPINSTALL) && AppEnabled(IDC_APPREFRESH); }));
  EXPECT_EQ(AppText(IDC_APPCOUNT), "2 items");
  EXPECT_TRUE(WinIsWindowVisible(hwndList));
  EXPECT_TRUE(WinTestIsShown(hwndList));
}

// ------------------------------------------------------------- stored log

void AddLines(std::string& s, int nFrom, int nTo) {
  for (int i = nFrom; i < nTo; i++) s += "line " + std::to_string(i) + " of the stored log\r\n";
}

// A stored log larger than one loading chunk: numbered lines with the hard
// places of chunked loading on the chunk borders, a CR LF cut in two, a
// two-byte character cut in two, and a line in another code page.
struct ChunkedLog {
  std::string strFile;   // as stored
  std::string strShown;  // as the view gives it back: the same bytes
};

ChunkedLog MakeChunkedLog() {
  ChunkedLog log;
  std::string& s = log.strFile;
  AddLines(s, 0, 1000);
  s.resize(32767, 'x');
  s += "\r\n";  // CR ends the first chunk, LF begins the second
  AddLines(s, 1000, 2000);
  s.resize(65535, 'y');
  s += "\xC3\xA9 cut\r\n";  // the two bytes of one character in two chunks
  AddLines(s, 2000, 2500);
  s += "caf\xE9 in Latin-1\r\n";  // shown as Latin-1, given back as it came
  AddLines(s, 2500, 4000);
  log.strShown = s;
  return log;
}

// The stored log is loaded whole and in order from the program directory.
void StoreChunkedLog(const HarnessDirs& d) {
  ChunkedLog log = MakeChunkedLog();
  ASSERT_GT(log.strFile.size(), 3u * 32768);
  WriteFile(d.strProgram + "/cd-log.txt", log.strFile);
  // A stored log where the process happens to be is not the monitor's.
  WriteFile(d.strStart + "/cd-log.txt", "not this one\r\n");
}

void ExpectChunkedLogWholeAndInOrder(const HarnessDirs& d) {
  ChunkedLog log = MakeChunkedLog();
  // The stored log comes in the background while the main loop runs.
  ASSERT_TRUE(PumpUntil([] { return !LogLoading(); }, 20000));
  EXPECT_EQ(nLogSize, (LONG)log.strFile.size());
  std::string strView = LogViewText();
  ASSERT_GE(strView.size(), log.strShown.size());
  EXPECT_TRUE(strView.compare(0, log.strShown.size(), log.strShown) == 0);
  // What other pages logged while starting comes after the stored log.
  std::string strStartup = strView.substr(log.strShown.size());
  LONG nLines = LONGFROMMR(WinSendDlgItemMsg(hwndLog, IDC_LOGTEXT, MLM_QUERYLINECOUNT, 0, 0));
  LONG nStartupBreaks = 0;
  for (size_t i = strStartup.find("\r\n"); i != std::string::npos;
       i = strStartup.find("\r\n", i + 2))
    nStartupBreaks++;
  EXPECT_EQ(nLines, 4004 + nStartupBreaks);  // the stored log has 4003 breaks

  // New lines go after it; the first after start-up ends with a break.
  std::string strTail = strStartup.empty() ? "first new line\r\n\r\nsecond new line"
                                           : "\r\nfirst new line\r\nsecond new line";
  LogMessage("first new line");
  LogMessage("second new line");
  PumpUntil([&] { return LogViewText().size() >= strView.size() + strTail.size(); });
  EXPECT_EQ(LogViewText(), strView + strTail);
  EXPECT_EQ(ReadFile(d.strProgram + "/cd-log.txt"), log.strFile);
}

// A large stored log loads in the background: the monitor serves pages from
// the start, lines logged meanwhile come after the stored log in their
// order, and Save As waits until the whole log is there.
const std::string& LargeLog() {
  // Large enough that the start-up's own turns of the main loop cannot
  // take it all: the view takes a stored log at hundreds of MB a second.
  static const std::string strStored = [] {
    std::string s;
    for (int i = 0; s.size() < (96u << 20); i++)
      s += "stored line " + std::to_string(i) + " of an earlier installation run\r\n";
    return s;
  }();
  return strStored;
}

void StoreLargeLog(const HarnessDirs& d) { WriteFile(d.strProgram + "/cd-log.txt", LargeLog()); }

void ExpectPagesServedWhileTheLogLoads(const HarnessDirs& d) {
  const std::string& strStored = LargeLog();
  ASSERT_TRUE(LogLoading()) << "the stored log was in the view before the main loop ran";
  EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(hwndLog, IDC_LOGSAVEAS)));

  // A page asked for at once is shown while the stored log is still coming.
  SendMessage("!message Early\nServed while the log loads");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage.load() != 0; }, 20000));
  EXPECT_TRUE(LogLoading()) << "the page waited for the whole stored log";
  // Lines logged meanwhile wait behind it.
  for (int i = 0; i < 3; i++) SendMessage("new line " + std::to_string(i));
  EXPECT_TRUE(LogLoading());

  ASSERT_TRUE(PumpUntil([] { return !LogLoading(); }, 120000));
  EXPECT_TRUE(WinIsWindowEnabled(WinWindowFromID(hwndLog, IDC_LOGSAVEAS)));
  Pump(50);
  std::string strView = LogViewText();
  ASSERT_GE(strView.size(), strStored.size());
  EXPECT_TRUE(strView.compare(0, strStored.size(), strStored) == 0);
  std::string strAfter = strView.substr(strStored.size());
  size_t i0 = strAfter.find("new line 0"), i1 = strAfter.find("new line 1"),
         i2 = strAfter.find("new line 2");
  ASSERT_NE(i0, std::string::npos) << strAfter;
  ASSERT_NE(i1, std::string::npos) << strAfter;
  ASSERT_NE(i2, std::string::npos) << strAfter;
  EXPECT_LT(i0, i1);
  EXPECT_LT(i1, i2);
  EXPECT_EQ(ReadFile(d.strProgram + "/cd-log.txt"), strStored);
  WinPostMsg(hwndMessage, WM_COMMAND, MPFROMSHORT(IDC_OK), 0);
  PumpUntil([] { return !hwndMessage; });
  DrainAnswer();
}

// -------------------------------------------------------- window position

// The window position: saved when the user closes the window, not on "!quit".
void ExpectPositionSavedOnCloseButNotOnQuit(const HarnessDirs& d) {
  const std::string strSettings = d.strRoot + "/config/Tolvane Special.conf";
  WinSetWindowPos(hwndFrame, HWND_TOP, 40, 30, 700, 480, SWP_MOVE | SWP_SIZE);
  Pump(50);

  SendMessage("!quit");
  Pump(100);
  EXPECT_EQ(ReadFile(strSettings).find("Display%20Parameters"), std::string::npos)
      << "!quit ends without saving";

  WinTestCloseWindow(hwndFrame);
  ASSERT_TRUE(PumpUntil([] { return hwndNotebook == 0; }));
  EXPECT_NE(ReadFile(strSettings).find("Display%20Parameters"), std::string::npos);
  EXPECT_EQ(PipeHandle.load(), 0u) << "closing the window stops the pipe first";

  // What was saved brings the frame back to where the user left it.
  WinSetWindowPos(hwndFrame, HWND_TOP, 200, 200, 300, 300, SWP_MOVE | SWP_SIZE);
  ASSERT_TRUE(WinRestoreWindowPos(TOL_APPNAME, TOL_WINPOS_KEY, hwndFrame));
  SWP swp;
  WinQueryWindowPos(hwndFrame, &swp);
  EXPECT_EQ(swp.cx, 700);
  EXPECT_EQ(swp.cy, 480);
}

// ------------------------------------------------------------------ table

// tests/CMakeLists.txt makes a ctest of each row from its .pszName.
const std::vector<StartCase> vCases = {
    {.pszName = "runmarker_dead",
     .vArgs = {"/n"},
     .pfnBefore = LeaveDeadRunMarker,
     .pfnAfter = ExpectDeadRunMarkerCleared},
    {.pszName = "runmarker_live",
     .vArgs = {"/n"},
     .pfnBefore = LeaveRunMarkerOfLiveRun,
     .pfnAfter = ExpectLiveRunMarkerKept},
    {.pszName = "runmarker_reused",
     .vArgs = {"/n"},
     .pfnBefore = LeaveRunMarkerOfReusedNumber,
     .pfnAfter = ExpectReusedRunMarkerCleared},
    {.pszName = "application_noinit",
     .vArgs = {"/n"},
     .pfnBefore = WriteApplicationScript,
     .pfnAfter = ExpectReadyWithoutInitUntilAListArrives},
    {.pszName = "logload",
     .vArgs = {"/n"},
     .pfnBefore = StoreChunkedLog,
     .pfnAfter = ExpectChunkedLogWholeAndInOrder},
    {.pszName = "logbackground",
     .vArgs = {"/n"},
     .pfnBefore = StoreLargeLog,
     .pfnAfter = ExpectPagesServedWhileTheLogLoads},
    {.pszName = "winpos",
     .vArgs = {},
     .pfnBefore = nullptr,
     .pfnAfter = ExpectPositionSavedOnCloseButNotOnQuit},
};

// Below the runner's time-out of the test (tests/CMakeLists.txt), so that a
// row that hangs is named as such.
constexpr ULONG kCaseTimeoutMs = (ULONG)ForBuild(280, 880) * 1000;

class StartUp : public testing::TestWithParam<StartCase> {};

TEST_P(StartUp, Case) { EXPECT_EQ(RunStartCase(GetParam(), kCaseTimeoutMs), ""); }

INSTANTIATE_TEST_SUITE_P(, StartUp, testing::ValuesIn(vCases),
                         [](const testing::TestParamInfo<StartCase>& row) {
                           return std::string(row.param.pszName);
                         });

// "--case NAME" as a filter on the rows; FALSE when no row has that name.
bool SelectCase(int* pargc, char** argv) {
  for (int i = 1; i < *pargc; i++) {
    if (std::strcmp(argv[i], "--case") != 0) continue;
    if (i + 1 >= *pargc) return false;
    std::string strName = argv[i + 1];
    bool fKnown = std::any_of(vCases.begin(), vCases.end(),
                              [&](const StartCase& sc) { return strName == sc.pszName; });
    if (!fKnown) return false;
    GTEST_FLAG_SET(filter, "StartUp.Case/" + strName);
    for (int j = i + 2; j <= *pargc; j++) argv[j - 2] = argv[j];
    *pargc -= 2;
    return true;
  }
  return true;
}

}  // namespace

// The parent only runs the table: every row's monitor, window manager and
// threads are in its child, so that each child starts from a process that
// has none of them yet.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!SelectCase(&argc, argv)) {
    std::string strNames;
    for (const StartCase& sc : vCases) strNames += std::string(" ") + sc.pszName;
    std::fprintf(stderr, "startup_test: --case needs one of:%s\n", strNames.c_str());
    return 2;
  }
  return RUN_ALL_TESTS();
}
