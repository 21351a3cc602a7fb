// The Log page: the stored log and every line logged since start-up in one
// read-only view with the newest lines in sight, Copy and Save As.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../../platform/pm.h"
#include "../log/logstore.h"
#include "../log/runlog.h"
#include "../tolid.h"
#include "../tolutil/handles.h"
#include "../tolutil/post.h"
#include "../tolwin.h"
#include "../unattended/tolunattended.h"
#include "filedlg.h"
#include "pages.h"

std::atomic<HWND> hwndLog{0};
LONG nLogLines = 14;

#define LOG_LINEHEIGHT 9  // dialog units per line of text in the view

static void SetLogStatus(const char* pszText) {
  WinSendMsg(hwndNotebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(ulLogPageId), MPFROMP(pszText));
}

// Lines wait here until the main loop has taken the lines queued with them:
// one transfer, one scroll and one repaint for a burst of lines instead of
// one for each. UM_LOGFLUSH, queued behind the burst, puts them in the view.
static std::string strLogBatch;
static std::string strLastLine;
static BOOL fLastLine = FALSE;
static BOOL fLogFlushQueued = FALSE;

#define LOG_BATCHMAX (1024 * 1024)  // a burst larger than this goes in at once

void DisplayLogMessage(char* pszText) {
  if (pszText) {
    TolEchoLogLine(pszText);
    if (hwndLog) ComposeLogText(pszText, &strLogBatch);
    TolRunLogLine(pszText);
    strLastLine = pszText;
    fLastLine = TRUE;
    if (!fLogFlushQueued) fLogFlushQueued = WinPostQueueMsg(hmq, UM_LOGFLUSH, 0, 0);
    if (!fLogFlushQueued || strLogBatch.size() >= LOG_BATCHMAX) FlushLogMessages();
  }
  std::free(pszText);
}

void FlushLogMessages(void) {
  // While the stored log is loading, the lines wait behind it.
  if (!LogLoading()) {
    if (!strLogBatch.empty() && hwndLog) AppendLogMessage(strLogBatch);
    strLogBatch.clear();
  }
  if (!fLastLine) return;
  fLastLine = FALSE;
  HWND hwndSeq = hwndSequence;
  if (hwndSeq) WinSetDlgItemText(hwndSeq, IDC_SEQMESSAGE, strLastLine.c_str());
  HWND hwndApp = hwndApplication;
  if (hwndApp) WinSetDlgItemText(hwndApp, IDC_APPMESSAGE, strLastLine.c_str());
}

void ProcessLogFlush(void) {
  fLogFlushQueued = FALSE;
  FlushLogMessages();
}

void SetLogCursor(void) {
  HWND hwndMle = WinWindowFromID(hwndLog, IDC_LOGTEXT);
  LONG nLines = LONGFROMMR(WinSendMsg(hwndMle, MLM_QUERYLINECOUNT, 0, 0));
  if (nLogLines <= 0 || nLines <= nLogLines) return;
  LONG ichFirst =
      LONGFROMMR(WinSendMsg(hwndMle, MLM_CHARFROMLINE, MPFROMLONG(nLines - nLogLines), 0));
  WinSendMsg(hwndMle, MLM_SETFIRSTCHAR, MPFROMLONG(ichFirst), 0);
  char szStatus[32];
  std::snprintf(szStatus, sizeof szStatus, "%d lines", (int)nLines);
  SetLogStatus(szStatus);
}

static void LayoutLogPage(HWND hwnd, const SWP* pswp) {
  POINTL ptlOrigin = TolMapDlgPoint(hwnd, 5, 18);
  POINTL ptlMargin = TolMapDlgPoint(hwnd, 10, 22);
  POINTL ptlSize = {pswp->cx - ptlMargin.x, pswp->cy - ptlMargin.y};
  HWND hwndMle = WinWindowFromID(hwnd, IDC_LOGTEXT);
  WinSetWindowPos(hwndMle, HWND_TOP, ptlOrigin.x, ptlOrigin.y, ptlSize.x, ptlSize.y,
                  SWP_SIZE | SWP_MOVE | SWP_ZORDER);
  // The lines that fit the view as the window system placed it.
  SWP swpMle{};
  if (WinQueryWindowPos(hwndMle, &swpMle)) ptlSize = {swpMle.cx, swpMle.cy};
  WinMapDlgPoints(hwnd, &ptlSize, 1, FALSE);
  nLogLines = ptlSize.y / LOG_LINEHEIGHT - 1;
  SetLogCursor();
}

static void SaveLogAs(HWND hwnd) {
  FlushLogMessages();  // what is saved is every line logged so far
  fild.cbSize = sizeof fild;
  fild.fl = FDS_CENTER | FDS_HELPBUTTON | FDS_SAVEAS_DIALOG | FDS_ENABLEFILELB;
  fild.pszTitle = "Save Log File As";
  std::snprintf(fild.szFullFile, sizeof fild.szFullFile, "*.txt");
  if (szFileDir[0]) fild.pszIDrive = szFileDir;
  HWND hwndDlg = WinFileDlg(HWND_DESKTOP, hwnd, &fild);
  if (!hwndDlg || fild.lReturn != DID_OK) return;
  char szChosen[sizeof fild.szFullFile];
  std::memcpy(szChosen, fild.szFullFile, sizeof szChosen);
  szChosen[sizeof szChosen - 1] = 0;
  // The next dialog opens where a save last worked: a place where saving
  // failed (no right to write, a pseudo file system) is no place to return to.
  if (SaveLogFile(szChosen)) {
    TolKeepFilePlace(szChosen);
    SetLogStatus(szChosen);
    return;
  }
  char szMessage[sizeof szChosen + 160];
  std::snprintf(szMessage, sizeof szMessage, "The log could not be saved as %s: %s.", szChosen,
                std::strerror(errno));
  TolvaneMessage(szMessage);
}

static MRESULT LogPageWork(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: hwndLog = hwnd; return MRFROMLONG(TRUE);
    case WM_ADJUSTWINDOWPOS: {
      const SWP* pswp = (const SWP*)PVOIDFROMMP(mp1);
      if (pswp->fl & (SWP_SIZE | SWP_MOVE)) LayoutLogPage(hwnd, pswp);
      return 0;
    }
    case WM_COMMAND:
      // Enter and Escape arrive as other commands; the page stays as it is
      // and keeps receiving the log.
      if (SHORT1FROMMP(mp1) == IDC_LOGCOPY)
        WinSendDlgItemMsg(hwnd, IDC_LOGTEXT, MLM_COPY, 0, 0);
      else if (SHORT1FROMMP(mp1) == IDC_LOGSAVEAS)
        SaveLogAs(hwnd);
      return 0;
    case WM_SYSCOMMAND: return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT LogPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static LONG block = 0;
  return TolGuardedProc(&block, LogPageWork, hwnd, msg, mp1, mp2);
}
