// The Query page: one line of text asked for by "!query", with browsing
// for a file or a directory.
#include <cstdlib>
#include <cstring>

#include "../tolid.h"
#include "../tolunattended.h"
#include "../tolutil.h"

std::atomic<HWND> hwndQuery{0};
ULONG ulQueryPageId = 0;
ULONG ulQueryPrevId = 0;
static BOOL fBrowseDir = FALSE;

#define QUERY_ENTRYMAX 250
// The answer is read with room for 255 characters; a character typed by the
// user may take up to four bytes.
#define QUERY_ANSWERMAX (255 * 4 + 1)

static void CopyText(char* pszTo, size_t cbTo, const char* pszFrom) {
  size_t n = strnlen(pszFrom, cbTo - 1);
  std::memcpy(pszTo, pszFrom, n);
  pszTo[n] = 0;
}

void DisplayQueryText(const char* pszText) {
  HWND hwndDlg = hwndQuery;
  if (!hwndDlg || !pszText) return;
  HWND hwndPrompt = WinWindowFromID(hwndDlg, IDC_QUERYTEXT);
  TolAppendWindowText(hwndPrompt, pszText);
}

void DisplayEntryText(const char* pszText) {
  HWND hwndDlg = hwndQuery;
  if (!hwndDlg) return;
  WinSetWindowText(WinWindowFromID(hwndDlg, IDC_QUERYENTRY), pszText ? pszText : "");
}

BOOL InsertQueryPage(char* pszParameter) {
  if (hwndQuery) {
    LogMessage("An attempt was made to add a query page when one already exists.");
    std::free(pszParameter);
    return FALSE;
  }
  char* pszTitle = parsePipeArg(pszParameter, 1);
  char* pszDefault = parsePipeArg(pszParameter, 2);
  char* pszText = parsePipeArg(pszParameter, 3);
  char* pszType = parsePipeArg(pszParameter, 4);
  TolInsertPage(IDD_QUERYPAGE, QueryPageProc, pszTitle ? pszTitle : "", BKA_FIRST, &ulQueryPageId,
                &ulQueryPrevId, TRUE);
  DisplayQueryText(pszText);
  DisplayEntryText(pszDefault);
  fBrowseDir = FALSE;
  if (pszType) {
    if (pszType[0] == 'T') WinShowWindow(WinWindowFromID(hwndQuery, IDC_QUERYBROWSE), FALSE);
    fBrowseDir = pszType[0] == 'D';
  }
  TolPageShown(TPK_QUERY, pszTitle);
  std::free(pszTitle);
  std::free(pszDefault);
  std::free(pszText);
  std::free(pszType);
  std::free(pszParameter);
  return TRUE;
}

static MRESULT InitQueryPage(HWND hwnd) {
  hwndQuery = hwnd;
  HWND hwndEntry = WinWindowFromID(hwnd, IDC_QUERYENTRY);
  WinSendMsg(hwndEntry, EM_SETTEXTLIMIT, MPFROMSHORT(QUERY_ENTRYMAX), 0);
  TolSetPageFont(WinWindowFromID(hwnd, IDC_QUERYTEXT));
  TolSetPageFont(hwndEntry);
  TolSetWhiteBackground(hwnd);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_OK));
  return MRFROMLONG(TRUE);
}

static void PlaceControl(HWND hwnd, ULONG id, POINTL ptlPos, LONG cx, LONG cy) {
  WinSetWindowPos(WinWindowFromID(hwnd, id), HWND_TOP, ptlPos.x, ptlPos.y, cx, cy,
                  SWP_MOVE | SWP_SIZE);
}

static void LayoutQueryPage(HWND hwnd, const SWP* pswp) {
  POINTL ptlMargin = TolMapDlgPoint(hwnd, 10, 34);
  PlaceControl(hwnd, IDC_QUERYTEXT, TolMapDlgPoint(hwnd, 4, 26), pswp->cx - ptlMargin.x,
               pswp->cy - ptlMargin.y);
  POINTL ptlBrowse = TolMapDlgPoint(hwnd, 44, 2);
  POINTL ptlButton = TolMapDlgPoint(hwnd, 40, 14);
  ptlBrowse.x = pswp->cx - ptlBrowse.x;
  PlaceControl(hwnd, IDC_QUERYBROWSE, ptlBrowse, ptlButton.x, ptlButton.y);
  POINTL ptlEntry = TolMapDlgPoint(hwnd, 100, 11);
  PlaceControl(hwnd, IDC_QUERYENTRY, TolMapDlgPoint(hwnd, 50, 4), pswp->cx - ptlEntry.x,
               ptlEntry.y);
}

static void AnswerQueryPage(HWND hwnd) {
  char szAnswer[QUERY_ANSWERMAX];
  WinQueryDlgItemText(hwnd, IDC_QUERYENTRY, sizeof szAnswer, szAnswer);
  if (TolPageAnswered(TPS_QUERY, szAnswer)) TolAnswerPage(hwnd, szAnswer);
  TolRemovePage(hwnd, ulQueryPageId, &ulQueryPrevId);
  hwndQuery = 0;
}

// What _splitpath gives: the drive (none on this file system) and the
// directory with its closing separator.
static void KeepFileDlgPlace(const char* pszFullFile) {
  szFileDrive[0] = 0;
  const char* pszSlash = std::strrchr(pszFullFile, '/');
  size_t cchDir = pszSlash ? (size_t)(pszSlash - pszFullFile) + 1 : 0;
  if (cchDir >= sizeof szFileDir) cchDir = sizeof szFileDir - 1;
  std::memcpy(szFileDir, pszFullFile, cchDir);
  szFileDir[cchDir] = 0;
  // Without drives, the place the next dialog opens on is the directory.
  fild.pszIDrive = szFileDir;
}

static void BrowseFile(HWND hwnd) {
  fild.cbSize = sizeof fild;
  fild.fl = FDS_CENTER | FDS_HELPBUTTON | FDS_OPEN_DIALOG;
  fild.pszTitle = "Open File";
  WinQueryDlgItemText(hwnd, IDC_QUERYENTRY, sizeof fild.szFullFile, fild.szFullFile);
  if (WinFileDlg(HWND_DESKTOP, hwnd, &fild) && fild.lReturn == DID_OK) {
    DisplayEntryText(fild.szFullFile);
    KeepFileDlgPlace(fild.szFullFile);
  }
}

static void BrowseDirectory(HWND hwnd) {
  char name[TOL_PATHMAX];
  char symname[TOL_PATHMAX];
  WinQueryDlgItemText(hwnd, IDC_QUERYENTRY, sizeof name, name);
  CopyText(symname, sizeof symname, name);
  TolRexx("evar.cmd", name, symname, sizeof symname);
  if (PickDirectory(symname, nullptr)) DisplayEntryText(symname);
}

static MRESULT QueryPageWork(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitQueryPage(hwnd);
    case WM_ADJUSTWINDOWPOS: {
      const SWP* pswp = (const SWP*)PVOIDFROMMP(mp1);
      if (pswp->fl & (SWP_SIZE | SWP_MOVE)) LayoutQueryPage(hwnd, pswp);
      return 0;
    }
    case WM_COMMAND:
      if (hwnd != hwndQuery) return 0;  // a command queued for a page already gone
      if (SHORT1FROMMP(mp1) == IDC_OK) {
        AnswerQueryPage(hwnd);
      } else if (SHORT1FROMMP(mp1) == IDC_QUERYBROWSE) {
        if (fBrowseDir)
          BrowseDirectory(hwnd);
        else
          BrowseFile(hwnd);
      }
      return 0;
    case WM_SYSCOMMAND: return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT QueryPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static LONG block = 0;
  return TolGuardedProc(&block, QueryPageWork, hwnd, msg, mp1, mp2);
}
