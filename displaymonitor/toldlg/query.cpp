// The Query page: one line of text asked for by "!query", with browsing
// for a file or a directory.
#include <cstdlib>
#include <cstring>

#include "../../platform/pm.h"
#include "../tolbound.h"
#include "../tolid.h"
#include "../tolrexx.h"
#include "../tolutil/fields.h"
#include "../tolutil/identity.h"
#include "../tolutil/post.h"
#include "../tolutil/texts.h"
#include "../tolwin.h"
#include "../unattended/tolunattended.h"
#include "filedlg.h"
#include "pages.h"

// Asks the user for one line of text on a notebook page, one page at a time. InsertQueryPage
// splits the request into title, default entry, prompt and type and creates the page, whose
// messages then go through TolGuardedProc to QueryPageWork. OK takes the entry as the answer and
// removes the page, while Browse fills the entry from the file dialog or the directory picker.
// hwndQuery ties these together: it is set during WM_INITDLG, the display functions do nothing
// while it is 0, and it returns to 0 after the answer.
std::atomic<HWND> hwndQuery{0};
ULONG ulQueryPageId = 0;
ULONG ulQueryPrevId = 0;
static BOOL fBrowseDir = FALSE;

#define QUERY_ENTRYMAX 250
// The answer is read with room for 255 characters; a character typed by the
// user may take up to four bytes.
#define QUERY_ANSWERMAX (255 * 4 + 1)

// Cuts the text to cbTo - 1 bytes plus a closing null: "abcdef" into 4 bytes gives "abc". cbTo
// must be at least 1, or cbTo - 1 wraps round.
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
  TOLTEXT pParameter(pszParameter);  // the posted request is the page's
  if (hwndQuery) {
    LogMessage("An attempt was made to add a query page when one already exists.");
    return FALSE;
  }
  std::string strTitle = TolPipeField(pszParameter, 1);
  std::string strType = TolPipeField(pszParameter, 4);
  // Creating the page runs InitQueryPage, which sets hwndQuery; the display calls below need it,
  // so they must come after.
  TolInsertPage(IDD_QUERYPAGE, QueryPageProc, strTitle.c_str(), BKA_FIRST, &ulQueryPageId,
                &ulQueryPrevId, TRUE);
  TOLTEXT pText(parsePipeArg(pszParameter, 3));  // none leaves the prompt as it is
  DisplayQueryText(pText.get());
  DisplayEntryText(TolPipeField(pszParameter, 2).c_str());
  // Only the first letter counts, in upper case: T hides Browse, D makes it pick a directory, and
  // anything else, an empty field included, leaves it picking a file.
  if (strType[0] == 'T') WinShowWindow(WinWindowFromID(hwndQuery, IDC_QUERYBROWSE), FALSE);
  fBrowseDir = strType[0] == 'D';
  TolPageShown(TPK_QUERY, strTitle.c_str());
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

static void LayoutQueryPage(HWND hwnd, const SWP* pswp) {
  static const TOLPLACE aPlaces[] = {
      {IDC_QUERYTEXT, 4, 26, 10, 34, TPL_CX | TPL_CY},
      {IDC_QUERYBROWSE, 44, 2, 40, 14, TPL_RIGHT},
      {IDC_QUERYENTRY, 50, 4, 100, 11, TPL_CX},
  };
  TolPlaceControls(hwnd, pswp, aPlaces);
}

static void AnswerQueryPage(HWND hwnd) {
  char szAnswer[QUERY_ANSWERMAX];
  // The text must be read before TolRemovePage takes the window away. The page goes even when
  // TolPageAnswered returns FALSE and TolAnswerPage is skipped.
  WinQueryDlgItemText(hwnd, IDC_QUERYENTRY, sizeof szAnswer, szAnswer);
  if (TolPageAnswered(TPS_QUERY, szAnswer)) TolAnswerPage(hwnd, szAnswer);
  TolRemovePage(hwnd, ulQueryPageId, &ulQueryPrevId);
  // Lets InsertQueryPage accept a new request and makes QueryPageWork drop commands still queued
  // for this window.
  hwndQuery = 0;
}

static void BrowseFile(HWND hwnd) {
  fild.cbSize = sizeof fild;
  fild.fl = FDS_CENTER | FDS_HELPBUTTON | FDS_OPEN_DIALOG;
  fild.pszTitle = "Open File";
  WinQueryDlgItemText(hwnd, IDC_QUERYENTRY, sizeof fild.szFullFile, fild.szFullFile);
  if (WinFileDlg(HWND_DESKTOP, hwnd, &fild) && fild.lReturn == DID_OK) {
    DisplayEntryText(fild.szFullFile);
    TolKeepFilePlace(fild.szFullFile);
  }
}

static void BrowseDirectory(HWND hwnd) {
  char name[TOL_PATHMAX];
  char symname[TOL_PATHMAX];
  WinQueryDlgItemText(hwnd, IDC_QUERYENTRY, sizeof name, name);
  // symname starts as the typed text, so the picker still has a starting directory if evar.cmd
  // leaves the buffer as it is. PickDirectory changes symname only after OK; a cancel leaves the
  // entry untouched.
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
    // Ends here, so WinDefDlgProc does not act on it.
    case WM_SYSCOMMAND: return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT QueryPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static LONG block = 0;
  return TolGuardedProc(&block, QueryPageWork, hwnd, msg, mp1, mp2);
}
