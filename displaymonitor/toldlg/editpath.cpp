// The Edit Path page: the user edits a list of directories separated by
// ";", requested by "!editpath".
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../tolid.h"
#include "../tolunattended.h"
#include "../tolutil.h"

std::atomic<HWND> hwndEditPath{0};
ULONG ulEditPathId = 0;
static char* pszOriginalPath = nullptr;
static char szItem[TOL_PATHMAX] = "";  // the last pick, where the next one starts

const char* TolEditPathOriginal(void) { return pszOriginalPath; }

BOOL InsertEditPath(char* pszParameter) {
  if (hwndEditPath) {
    LogMessage("An attempt was made to add a Edit Path page when one already exists.");
    std::free(pszParameter);
    return FALSE;
  }
  char* pszTitle = parsePipeArg(pszParameter, 1);
  pszOriginalPath = parsePipeArg(pszParameter, 2);
  if (!pszOriginalPath) pszOriginalPath = strdup("");
  char* pszText = parsePipeArg(pszParameter, 3);
  TolInsertPage(IDD_EDITPATHPAGE, EditPathProc, pszTitle ? pszTitle : "", BKA_FIRST, &ulEditPathId,
                nullptr, TRUE);
  WinSetDlgItemText(hwndEditPath, IDC_EPTEXT, pszText ? pszText : "");
  TolPageShown(TPK_EDITPATH, pszTitle);
  std::free(pszTitle);
  std::free(pszText);
  std::free(pszParameter);
  return TRUE;
}

static void FillPathList(HWND hwndBox) {
  WinEnableWindowUpdate(hwndBox, FALSE);
  char* pszCopy = strdup(pszOriginalPath ? pszOriginalPath : "");
  char* pszSave = nullptr;
  for (char* psz = pszCopy ? strtok_r(pszCopy, ";", &pszSave) : nullptr; psz;
       psz = strtok_r(nullptr, ";", &pszSave))
    WinSendMsg(hwndBox, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(psz));
  std::free(pszCopy);
  WinEnableWindowUpdate(hwndBox, TRUE);
}

static void MoveEntry(HWND hwndBox, LONG iFrom, LONG iTo) {
  char* psz = TolQueryItemText(hwndBox, iFrom);
  if (!psz) return;
  WinSendMsg(hwndBox, LM_DELETEITEM, MPFROMSHORT(iFrom), 0);
  WinSendMsg(hwndBox, LM_INSERTITEM, MPFROMSHORT(iTo), MPFROMP(psz));
  WinSendMsg(hwndBox, LM_SELECTITEM, MPFROMSHORT(iTo), MPFROMSHORT(TRUE));
  std::free(psz);
}

static void InsertPickedEntry(HWND hwndBox, LONG iSelected) {
  if (!PickDirectory(szItem, "Pick a Directory")) return;
  WinSendMsg(hwndBox, LM_INSERTITEM, MPFROMSHORT(iSelected), MPFROMP(szItem));
  WinSendMsg(hwndBox, LM_SELECTITEM, MPFROMSHORT(iSelected), MPFROMSHORT(TRUE));
}

// Every entry followed by ";", in list order; null when it does not fit the
// reply.
static char* BuildPathAnswer(HWND hwndBox) {
  LONG nItems = LONGFROMMR(WinSendMsg(hwndBox, LM_QUERYITEMCOUNT, 0, 0));
  size_t nTotalChars = 1;
  for (LONG i = 0; i < nItems; i++)
    nTotalChars +=
        (size_t)LONGFROMMR(WinSendMsg(hwndBox, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(i), 0)) + 1;
  if (nTotalChars - 1 > TOL_ANSWERMAX) return nullptr;
  char* pszAnswer = (char*)std::malloc(nTotalChars);
  if (!pszAnswer) return nullptr;
  pszAnswer[0] = 0;
  size_t cch = 0;
  for (LONG i = 0; i < nItems; i++) {
    char* psz = TolQueryItemText(hwndBox, i);
    if (!psz) continue;
    size_t n = std::strlen(psz);
    std::memcpy(pszAnswer + cch, psz, n);
    pszAnswer[cch + n] = ';';
    cch += n + 1;
    pszAnswer[cch] = 0;
    std::free(psz);
  }
  return pszAnswer;
}

static void CloseEditPath(HWND hwnd) {
  std::free(pszOriginalPath);
  pszOriginalPath = nullptr;
  TolRemovePage(hwnd, ulEditPathId, nullptr);
  hwndEditPath = 0;
}

static void SaveEditPath(HWND hwnd, HWND hwndBox) {
  char* pszAnswer = BuildPathAnswer(hwndBox);
  if (!pszAnswer) {
    // Cut, the script would take a different path for the one shown; the
    // page stays so that the user can shorten it.
    char szText[160];
    std::snprintf(szText, sizeof szText,
                  "The edited path is longer than %d characters and cannot be passed on. "
                  "Please shorten it.",
                  TOL_ANSWERMAX);
    TolvaneMessage(szText);
    return;
  }
  if (TolPageAnswered(TPS_EDITPATH, pszAnswer)) TolAnswerPage(hwnd, pszAnswer);
  std::free(pszAnswer);
  CloseEditPath(hwnd);
}

static void EditPathCommand(HWND hwnd, USHORT usId) {
  HWND hwndBox = WinWindowFromID(hwnd, IDC_EPLIST);
  LONG iSelected =
      (SHORT)SHORT1FROMMR(WinSendMsg(hwndBox, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
  LONG nItems = LONGFROMMR(WinSendMsg(hwndBox, LM_QUERYITEMCOUNT, 0, 0));
  switch (usId) {
    case IDC_EPPROMOTE:
      if (iSelected != LIT_NONE && iSelected > 0) MoveEntry(hwndBox, iSelected, iSelected - 1);
      break;
    case IDC_EPDEMOTE:
      if (iSelected != LIT_NONE && iSelected < nItems - 1)
        MoveEntry(hwndBox, iSelected, iSelected + 1);
      break;
    case IDC_EPNEW:
      if (iSelected != LIT_NONE) InsertPickedEntry(hwndBox, iSelected);
      break;
    case IDC_EPDELETE:
      if (iSelected != LIT_NONE) WinSendMsg(hwndBox, LM_DELETEITEM, MPFROMSHORT(iSelected), 0);
      break;
    case IDC_EPSAVE: SaveEditPath(hwnd, hwndBox); break;
    case IDC_EPDISCARD:
      if (TolPageAnswered(TPS_EDITPATH, pszOriginalPath ? pszOriginalPath : ""))
        TolAnswerPage(hwnd, pszOriginalPath ? pszOriginalPath : "");
      CloseEditPath(hwnd);
      break;
  }
}

static void LayoutEditPath(HWND hwnd, const SWP* pswp) {
  POINTL ptlList = TolMapDlgPoint(hwnd, 4, 4);
  POINTL ptlListSize = TolMapDlgPoint(hwnd, 200, 50);
  WinSetWindowPos(WinWindowFromID(hwnd, IDC_EPLIST), HWND_TOP, ptlList.x, ptlList.y, ptlListSize.x,
                  pswp->cy - ptlListSize.y, SWP_MOVE | SWP_SIZE);
  POINTL ptlText = TolMapDlgPoint(hwnd, 4, 42);
  POINTL ptlTextSize = TolMapDlgPoint(hwnd, 8, 38);
  WinSetWindowPos(WinWindowFromID(hwnd, IDC_EPTEXT), HWND_TOP, ptlText.x, pswp->cy - ptlText.y,
                  pswp->cx - ptlTextSize.x, ptlTextSize.y, SWP_MOVE | SWP_SIZE);
}

static MRESULT EditPathWork(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      hwndEditPath = hwnd;
      FillPathList(WinWindowFromID(hwnd, IDC_EPLIST));
      return MRFROMLONG(TRUE);
    case WM_ADJUSTWINDOWPOS: {
      const SWP* pswp = (const SWP*)PVOIDFROMMP(mp1);
      if (pswp->fl & (SWP_SIZE | SWP_MOVE)) LayoutEditPath(hwnd, pswp);
      return 0;
    }
    case WM_COMMAND:
      // A command queued for a page already gone does nothing.
      if (hwnd == hwndEditPath) EditPathCommand(hwnd, SHORT1FROMMP(mp1));
      return 0;
    case WM_SYSCOMMAND: return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EditPathProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static LONG block = 0;
  return TolGuardedProc(&block, EditPathWork, hwnd, msg, mp1, mp2);
}
