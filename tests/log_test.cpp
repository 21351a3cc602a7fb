// The Log page with no stored log at start-up: the file created, the line
// breaks of appended lines, scrolling and the status line, Copy, Save As,
// and the message lines of the Sequence and Application pages.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>

#include <QApplication>
#include <QAbstractScrollArea>
#include <QClipboard>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../displaymonitor/log/logstore.h"
#include "../displaymonitor/toldlg/filedlg.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolmain.h"
#include "../displaymonitor/tolutil/handles.h"
#include "../displaymonitor/tolutil/post.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "../platform/qt/pmint.h"
#include "support/harness.h"

namespace {

std::string LogPath() { return HarnessDirs_().strProgram + "/cd-log.txt"; }

std::vector<std::string> DirEntries(const std::string& strDir) {
  std::vector<std::string> v;
  if (DIR* pd = opendir(strDir.c_str())) {
    while (dirent* pe = readdir(pd))
      if (std::strcmp(pe->d_name, ".") && std::strcmp(pe->d_name, "..")) v.push_back(pe->d_name);
    closedir(pd);
  }
  std::sort(v.begin(), v.end());
  return v;
}

LONG ViewLines() {
  return LONGFROMMR(WinSendDlgItemMsg(hwndLog, IDC_LOGTEXT, MLM_QUERYLINECOUNT, 0, 0));
}

// The text of the line in the view's bottom row.
std::string BottomLineText() {
  pmint::Wnd* pwnd = pmint::FromHwnd(WinWindowFromID(hwndLog, IDC_LOGTEXT));
  QWidget* w = pwnd->w.data();
  auto* pArea = qobject_cast<QAbstractScrollArea*>(w);
  int cy = pArea ? pArea->viewport()->height() : w->height();
  return pmint::MleLineTextAt(pwnd, QPoint(2, cy - 3)).toStdString();
}

// Logs through the real endpoint, as a script does, and waits for the view.
void LogLine(const std::string& strLine) {
  LONG nBefore = ViewLines();
  SendMessage(strLine);
  PumpUntil([&] { return ViewLines() > nBefore; });
}

void Log(const std::string& strLine) {
  LogMessage(strLine.c_str());
  Pump(5);
}

void TurnToLog() {
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
  Pump(50);
}

// Empties the view as if the monitor had just started with an empty stored
// log, so that lines other pages log while starting do not count.
void StartLogAfresh() {
  HWND hwndMle = WinWindowFromID(hwndLog, IDC_LOGTEXT);
  WinSendMsg(hwndMle, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(1 << 30));
  WinSendMsg(hwndMle, MLM_CLEAR, 0, 0);
  nLogSize = 0;
  FirstUse = TRUE;
}

// A fresh view with three lines logged through the endpoint: what Copy and
// Save As are shown to take.
void LogFirstLines() {
  StartLogAfresh();
  LogLine("A");
  LogLine("B");
  LogLine("C");
}

// Every test starts on the Log page with a view of three lines, whatever
// the tests before it left behind.
class LogPage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!fStarted) {
      unlink(LogPath().c_str());
      ASSERT_TRUE(HarnessStartMonitor({"/n"}));
      fStarted = true;
      RecordStartUp();
    }
  }
  // The stored log as start-up left it, before any test could touch it.
  struct StartUp {
    bool fExists = false, fRegular = false;
    off_t cbSize = -1;
  };
  static StartUp startUp;
  static bool fStarted;
  static void RecordStartUp() {
    struct stat st;
    startUp.fExists = stat(LogPath().c_str(), &st) == 0;
    startUp.fRegular = startUp.fExists && S_ISREG(st.st_mode);
    startUp.cbSize = startUp.fExists ? st.st_size : -1;
  }
  void SetUp() override {
    ASSERT_NE(hwndLog.load(), 0u);
    TurnToLog();
    LogFirstLines();
  }
};

LogPage::StartUp LogPage::startUp;
bool LogPage::fStarted = false;

TEST_F(LogPage, AMissingStoredLogIsCreatedEmptyAndLinesBreakAsTheyCome) {
  ASSERT_TRUE(startUp.fExists);
  EXPECT_TRUE(startUp.fRegular);
  EXPECT_EQ(startUp.cbSize, 0);
  ASSERT_NE(hwndLog.load(), 0u);

  LogFirstLines();
  // The first line ends with a break, every later one begins with one.
  EXPECT_EQ(LogViewText(), "A\r\n\r\nB\r\nC");
  EXPECT_EQ(ViewLines(), 4);
  // The monitor never writes the stored log.
  EXPECT_EQ(ReadFile(LogPath()), "");
}

TEST_F(LogPage, StatusLineCountsLinesOnlyOnceTheViewOverflows) {
  TurnToLog();
  ASSERT_GT(nLogLines, 2);
  WinSendMsg(hwndNotebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(ulLogPageId), MPFROMP("Log"));
  while (ViewLines() < nLogLines) Log("filler");
  EXPECT_EQ(ViewLines(), nLogLines);
  EXPECT_EQ(StatusLineText(ulLogPageId), "Log");
  Log("one too many");
  EXPECT_EQ(StatusLineText(ulLogPageId), std::to_string(nLogLines + 1) + " lines");
  Log("and another");
  EXPECT_EQ(StatusLineText(ulLogPageId), std::to_string(nLogLines + 2) + " lines");
  // The newest lines are in sight, the oldest scrolled away.
  while (ViewLines() < 3 * nLogLines) Log("more");
  Log("the newest");
  HWND hwndMle = WinWindowFromID(hwndLog, IDC_LOGTEXT);
  EXPECT_GT(LONGFROMMR(WinSendMsg(hwndMle, MLM_QUERYFIRSTCHAR, 0, 0)), 0);
  Pump(20);
  EXPECT_EQ(BottomLineText(), "the newest");
}

TEST_F(LogPage, WrappedLinesDoNotPushTheNewestOutOfSight) {
  std::string strLong(400, 'w');
  for (std::string strWhere : {"on the Log page", "on another page"}) {
    if (strWhere == "on the Log page")
      TurnToLog();
    else
      WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulHelpPageId), 0);
    Pump(20);
    for (int i = 0; i < 2 * nLogLines; i++) Log("long line " + std::to_string(i) + " " + strLong);
    Log("newest " + strWhere);
    TurnToLog();
    Pump(50);
    EXPECT_EQ(BottomLineText(), "newest " + strWhere);
  }
}

TEST_F(LogPage, ResizingRecomputesTheLinesThatFit) {
  TurnToLog();
  LONG nBefore = nLogLines;
  SWP swp;
  WinQueryWindowPos(hwndFrame, &swp);
  WinSetWindowPos(hwndFrame, 0, swp.x, swp.y, swp.cx, swp.cy + 200, SWP_SIZE);
  Pump(100);
  EXPECT_GT(nLogLines, nBefore);
  // The view's height in dialog units decides: height / 9 - 1.
  SWP swpMle;
  WinQueryWindowPos(WinWindowFromID(hwndLog, IDC_LOGTEXT), &swpMle);
  POINTL ptl = {swpMle.cx, swpMle.cy};
  WinMapDlgPoints(hwndLog, &ptl, 1, FALSE);
  EXPECT_EQ(nLogLines, ptl.y / 9 - 1);
  WinSetWindowPos(hwndFrame, 0, swp.x, swp.y, swp.cx, swp.cy, SWP_SIZE);
  Pump(100);
  EXPECT_EQ(nLogLines, nBefore);
}

TEST_F(LogPage, CopyPutsTheSelectionOnTheClipboard) {
  TurnToLog();
  QApplication::clipboard()->setText("untouched");
  WinTestClick(hwndLog, IDC_LOGCOPY);
  Pump(20);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "untouched");  // no selection
  WinSendDlgItemMsg(hwndLog, IDC_LOGTEXT, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(6));
  WinTestClick(hwndLog, IDC_LOGCOPY);
  Pump(20);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "A\n\nB\nC");
}

TEST_F(LogPage, EnterEscapeAndCloseLeaveThePageConnected) {
  TurnToLog();
  HWND hwndPage = hwndLog;
  WinTestKey(hwndPage, "Escape");
  WinTestKey(hwndPage, "Return");
  WinPostMsg(hwndPage, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
  WinPostMsg(hwndPage, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), 0);
  Pump(50);
  EXPECT_EQ(hwndLog.load(), hwndPage);
  LONG nBefore = ViewLines();
  Log("still logging");
  EXPECT_EQ(ViewLines(), nBefore + 1);
  EXPECT_TRUE(WinTestIsShown(WinWindowFromID(hwndPage, IDC_LOGTEXT)));
}

class SaveAs : public LogPage {
 protected:
  void SetUp() override {
    LogPage::SetUp();
    WinTestAnswerMessageBoxes(TRUE);
    // The box needs the Application page; stand in for it while it is absent.
    if (!hwndApplication) {
      hwndApplication = 1;
      fStandIn = true;
    }
    // A directory of its own, so that no test sees files another saved.
    strDir = HarnessDirs_().strRoot + "/saved-" +
             testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(mkdir(strDir.c_str(), 0755), 0) << strDir;
  }
  void TearDown() override {
    WinTestAnswerFileDialogs(FALSE, nullptr);
    if (fStandIn) hwndApplication = 0;
  }
  ULONG BoxesSoFar() { return WinTestLastMessageBox(nullptr, 0); }
  bool fStandIn = false;
  std::string strDir;
};

TEST_F(SaveAs, ReplacesAnExistingFileWithTheWholeLogInCrLf) {
  LogLine("D");  // so that the first three lines are followed by another
  std::string strTarget = strDir + "/old.log";
  WriteFile(strTarget, std::string(200000, 'x'));
  chmod(strTarget.c_str(), 0640);
  WinTestAnswerFileDialogs(TRUE, strTarget.c_str());
  WinTestClick(hwndLog, IDC_LOGSAVEAS);
  Pump(50);
  char szTitle[100], szStart[100];
  WinTestLastFileDialog(szTitle, sizeof szTitle, szStart, sizeof szStart);
  EXPECT_STREQ(szTitle, "Save Log File As");
  EXPECT_STREQ(szStart, "*.txt");
  std::string strSaved = ReadFile(strTarget);
  EXPECT_EQ(strSaved, LogViewText());
  EXPECT_EQ(strSaved.rfind("A\r\n\r\nB\r\nC\r\n", 0), 0u) << strSaved.substr(0, 40);
  EXPECT_EQ(strSaved.find('\n', 0), 2u);
  EXPECT_EQ(strSaved.find("\n\n"), std::string::npos);  // every break is CR LF
  EXPECT_NE(strSaved.back(), '\n');
  struct stat st;
  ASSERT_EQ(stat(strTarget.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(StatusLineText(ulLogPageId), strTarget);
  // Nothing is left beside it.
  EXPECT_EQ(DirEntries(strDir), std::vector<std::string>{"old.log"});
}

// A stored log's lines that are not UTF-8 are shown as Latin-1 but saved as
// the bytes they are: a log saved and loaded again is the same bytes.
TEST_F(SaveAs, WritesLinesThatAreNotUtf8BackByteForByte) {
  const std::string strStored =
      "caf\xE9 in Latin-1\r\nna\xEFve \xFF\xFE\r\n\xC3\xA9l\xC3\xA8ve in UTF-8\r\ncut \xE2\x82\r\n";
  std::string strLoaded = strStored;
  for (int nRound = 0; nRound < 2; nRound++) {
    StartLogAfresh();
    // In as the stored log comes at start-up, in the loader's pieces.
    LONG lOffset = 0;
    for (size_t i = 0; i < strLoaded.size(); i += 5) {
      ULONG cb = (ULONG)std::min<size_t>(5, strLoaded.size() - i);
      CreateLogFileBuffer(strLoaded.data() + i, (USHORT)cb);
      ImportLogFile(&lOffset, &cb);
    }
    std::string strTarget = strDir + "/round" + std::to_string(nRound) + ".log";
    WinTestAnswerFileDialogs(TRUE, strTarget.c_str());
    WinTestClick(hwndLog, IDC_LOGSAVEAS);
    Pump(50);
    std::string strSaved = ReadFile(strTarget);
    EXPECT_EQ(strSaved, strStored) << "round " << nRound;
    strLoaded = strSaved;
  }
}

// Lines of a burst go into the view together, when the main loop comes to
// the flush queued behind them. Save As before that still saves them, in
// order, and the flush that follows adds nothing twice.
TEST_F(SaveAs, TakesTheLinesOfABurstNotYetInTheView) {
  for (const char* psz : {"burst 1", "burst 2", "burst 3"}) LogMessage(psz);
  QMSG qmsg, qmsgFlush{};
  while (qmsgFlush.msg != UM_LOGFLUSH && WinWaitMsg(hab, &qmsg, 1000)) {
    if (qmsg.msg == UM_LOGFLUSH)
      qmsgFlush = qmsg;
    else
      TolHandleMsg(&qmsg);
  }
  ASSERT_EQ(qmsgFlush.msg, (ULONG)UM_LOGFLUSH);
  std::string strTarget = strDir + "/burst.log";
  WinTestAnswerFileDialogs(TRUE, strTarget.c_str());
  WinTestClick(hwndLog, IDC_LOGSAVEAS);
  Pump(50);
  std::string strSaved = ReadFile(strTarget);
  const std::string strBurst = "\r\nburst 1\r\nburst 2\r\nburst 3";
  ASSERT_GE(strSaved.size(), strBurst.size());
  EXPECT_EQ(strSaved.substr(strSaved.size() - strBurst.size()), strBurst);
  TolHandleMsg(&qmsgFlush);
  Pump(20);
  EXPECT_EQ(LogViewText(), strSaved);
}

TEST_F(SaveAs, AFailedSaveIsReportedAndLeavesTheTargetAndStatusAlone) {
  struct Case {
    std::string strTarget;
    bool fIsDir;
  } aCases[] = {
      {strDir + "/no such dir/x.txt", false},
      {strDir + "/a directory", true},
  };
  mkdir((strDir + "/a directory").c_str(), 0755);
  for (const Case& c : aCases) {
    WinSendMsg(hwndNotebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(ulLogPageId), MPFROMP("before"));
    ULONG cBefore = BoxesSoFar();
    WinTestAnswerFileDialogs(TRUE, c.strTarget.c_str());
    WinTestClick(hwndLog, IDC_LOGSAVEAS);
    Pump(50);
    char szBox[1024] = "";
    ASSERT_EQ(WinTestLastMessageBox(szBox, sizeof szBox), cBefore + 1) << c.strTarget;
    EXPECT_NE(std::strstr(szBox, c.strTarget.c_str()), nullptr) << szBox;
    const char* pszReason = c.fIsDir ? std::strerror(EISDIR) : std::strerror(ENOENT);
    EXPECT_NE(std::strstr(szBox, pszReason), nullptr) << szBox;
    EXPECT_EQ(StatusLineText(ulLogPageId), "before");
    struct stat st;
    EXPECT_EQ(stat(c.strTarget.c_str(), &st) == 0 && S_ISDIR(st.st_mode), c.fIsDir);
  }
}

TEST_F(SaveAs, CancelChangesNothingAndTheNextDialogOpensWhereTheLastFileWent) {
  std::string strFirst = strDir + "/first.txt";
  WinTestAnswerFileDialogs(TRUE, strFirst.c_str());
  WinTestClick(hwndLog, IDC_LOGSAVEAS);
  Pump(50);
  EXPECT_EQ(StatusLineText(ulLogPageId), strFirst);
  EXPECT_EQ(std::string(szFileDir), strDir + "/");
  EXPECT_EQ(std::string(fild.pszIDrive ? fild.pszIDrive : ""), strDir + "/");

  WinSendMsg(hwndNotebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(ulLogPageId), MPFROMP("kept"));
  std::string strBefore = ReadFile(strFirst);
  ULONG cBoxes = BoxesSoFar();
  WinTestAnswerFileDialogs(TRUE, "");  // Cancel
  WinTestClick(hwndLog, IDC_LOGSAVEAS);
  Pump(50);
  char szTitle[100], szStart[100];
  WinTestLastFileDialog(szTitle, sizeof szTitle, szStart, sizeof szStart);
  EXPECT_STREQ(szStart, "*.txt");
  EXPECT_EQ(StatusLineText(ulLogPageId), "kept");
  EXPECT_EQ(ReadFile(strFirst), strBefore);
  EXPECT_EQ(BoxesSoFar(), cBoxes);
}

// A page with the message line that the Sequence or Application page has,
// standing in while the real page is not there.
MRESULT StandInProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

const DLGCONTROL aSeqControls[] = {
    {IDC_SEQMESSAGE, WC_STATIC, "old", SS_TEXT | WS_VISIBLE, 5, 5, 200, 8, nullptr, 0}};
const DLGCONTROL aAppControls[] = {
    {IDC_APPMESSAGE, WC_STATIC, "old", SS_TEXT | WS_VISIBLE, 5, 5, 200, 8, nullptr, 0}};
const DLGTEMPLATE dlgSeq = {9701, "seq", 0, 0, 0, 280, 120, "10.Helv", aSeqControls, 1};
const DLGTEMPLATE dlgApp = {9731, "app", 0, 0, 0, 280, 120, "10.Helv", aAppControls, 1};

TEST_F(LogPage, ALogLineIsAlsoTheSequenceAndApplicationMessageLine) {
  HWND hwndSeqStandIn = 0, hwndAppStandIn = 0;
  if (!hwndSequence)
    hwndSequence = hwndSeqStandIn =
        WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, StandInProc, (PVOID)&dlgSeq, nullptr);
  if (!hwndApplication)
    hwndApplication = hwndAppStandIn =
        WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, StandInProc, (PVOID)&dlgApp, nullptr);
  LONG nBefore = ViewLines();
  LogLine("Installing \xC3\xA9l\xC3\xA8ve 2.1");
  char sz[256];
  WinQueryDlgItemText(hwndSequence, IDC_SEQMESSAGE, sizeof sz, sz);
  EXPECT_STREQ(sz, "Installing \xC3\xA9l\xC3\xA8ve 2.1");
  WinQueryDlgItemText(hwndApplication, IDC_APPMESSAGE, sizeof sz, sz);
  EXPECT_STREQ(sz, "Installing \xC3\xA9l\xC3\xA8ve 2.1");
  LogLine("next");
  WinQueryDlgItemText(hwndSequence, IDC_SEQMESSAGE, sizeof sz, sz);
  EXPECT_STREQ(sz, "next");  // replaced, not added to
  EXPECT_EQ(ViewLines(), nBefore + 2);
  if (hwndSeqStandIn) {
    hwndSequence = 0;
    WinDestroyWindow(hwndSeqStandIn);
  }
  if (hwndAppStandIn) {
    hwndApplication = 0;
    WinDestroyWindow(hwndAppStandIn);
  }
}

class LogView : public LogPage {};

TEST_F(LogView, ABrokenOffLineEndDoesNotLeakIntoTextImportedAfterAClear) {
  HWND hwndMle = WinWindowFromID(hwndLog, IDC_LOGTEXT);
  auto import = [&](const char* psz) {
    WinSendMsg(hwndMle, MLM_FORMAT, MPFROMSHORT(MLFIE_CFTEXT), 0);
    WinSendMsg(hwndMle, MLM_SETIMPORTEXPORT, MPFROMP(psz), MPFROMLONG(std::strlen(psz)));
    LONG lOffset = 0;
    WinSendMsg(hwndMle, MLM_IMPORT, MPFROMP(&lOffset), MPFROMLONG(std::strlen(psz)));
  };
  StartLogAfresh();
  import("Hello\r");  // as a field of a script that ends its lines with CR LF
  StartLogAfresh();
  import("World");
  EXPECT_EQ(LogViewText(), "World");
  // Continued where it ended, the CR and the LF make one break.
  StartLogAfresh();
  import("one\r");
  WinSendMsg(hwndMle, MLM_SETIMPORTEXPORT, MPFROMP("\ntwo"), MPFROMLONG(4));
  LONG lOffset = 4;
  WinSendMsg(hwndMle, MLM_IMPORT, MPFROMP(&lOffset), MPFROMLONG(4));
  EXPECT_EQ(LogViewText(), "one\r\ntwo");
}

}  // namespace
