// The Edit Path page: the user edits a list of directories separated by
// ";", requested by "!editpath".
#include <cstdio>
#include <cstring>

#include "../../platform/pm.h"
#include "../tolbound.h"
#include "../tolid.h"
#include "../tolutil/fields.h"
#include "../tolutil/identity.h"
#include "../tolutil/post.h"
#include "../tolutil/texts.h"
#include "../tolwin.h"
#include "../unattended/answertext.h"
#include "../unattended/tolunattended.h"
#include "pages.h"

// Shows a path as a list of directories that can be moved, added and deleted, and answers with the
// result. InsertEditPath keeps the text in strOriginalPath before building the page, because
// WM_INITDLG fills the list from it. The buttons go through EditPathCommand and edit the list box
// itself, so the edited state lives there; Save joins its entries into the answer, while Discard
// answers with the kept text. Both end in CloseEditPath, except that a result too long for the
// reply leaves the page open.
std::atomic<HWND> hwndEditPath{0};
ULONG ulEditPathId = 0;
static std::string strOriginalPath;  // the path as it came, while the page is open
// Tells an open page with an empty path from no page at all, since strOriginalPath is empty in
// both cases.
static BOOL fOriginalPath = FALSE;
static char szItem[TOL_PATHMAX] = "";  // the last pick, where the next one starts

// The pointer is borrowed from strOriginalPath and must not be used once CloseEditPath has cleared
// the text. Null means that no path is being edited.
const char* TolEditPathOriginal(void) { return fOriginalPath ? strOriginalPath.c_str() : nullptr; }

BOOL InsertEditPath(char* pszParameter) {
  TOLTEXT pParameter(pszParameter);  // the posted request is the page's
  if (hwndEditPath) {
    LogMessage("An attempt was made to add a Edit Path page when one already exists.");
    return FALSE;
  }
  std::string strTitle = TolPipeField(pszParameter, 1);
  strOriginalPath = TolPipeField(pszParameter, 2);
  fOriginalPath = TRUE;
  TolInsertPage(IDD_EDITPATHPAGE, EditPathProc, strTitle.c_str(), BKA_FIRST, &ulEditPathId, nullptr,
                TRUE);
  WinSetDlgItemText(hwndEditPath, IDC_EPTEXT, TolPipeField(pszParameter, 3).c_str());
  TolPageShown(TPK_EDITPATH, strTitle.c_str());
  return TRUE;
}

static void FillPathList(HWND hwndBox) {
  WinEnableWindowUpdate(hwndBox, FALSE);
  // strtok_r writes into its input, so it works on a copy. It also drops empty parts: "A;;B;"
  // gives the two entries A and B.
  std::string strCopy = strOriginalPath;
  char* pszSave = nullptr;
  for (char* psz = strtok_r(strCopy.data(), ";", &pszSave); psz;
       psz = strtok_r(nullptr, ";", &pszSave))
    WinSendMsg(hwndBox, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(psz));
  WinEnableWindowUpdate(hwndBox, TRUE);
}

// iTo is the position after the removal. With A, B, C, moving 0 to 1 first leaves B, C and then
// inserts A at 1, giving B, A, C. The text is read first, so an entry that cannot be read is not
// deleted.
static void MoveEntry(HWND hwndBox, LONG iFrom, LONG iTo) {
  std::string strEntry;
  if (!TolQueryItemText(hwndBox, iFrom, &strEntry)) return;
  WinSendMsg(hwndBox, LM_DELETEITEM, MPFROMSHORT(iFrom), 0);
  WinSendMsg(hwndBox, LM_INSERTITEM, MPFROMSHORT(iTo), MPFROMP(strEntry.c_str()));
  WinSendMsg(hwndBox, LM_SELECTITEM, MPFROMSHORT(iTo), MPFROMSHORT(TRUE));
}

static void InsertPickedEntry(HWND hwndBox, LONG iSelected) {
  if (!PickDirectory(szItem, "Pick a Directory")) return;
  // Inserting at the selected index puts the new directory before the selected one.
  WinSendMsg(hwndBox, LM_INSERTITEM, MPFROMSHORT(iSelected), MPFROMP(szItem));
  WinSendMsg(hwndBox, LM_SELECTITEM, MPFROMSHORT(iSelected), MPFROMSHORT(TRUE));
}

// Every entry followed by ";", in list order; FALSE when it does not fit
// the reply.
static BOOL BuildPathAnswer(HWND hwndBox, std::string* pstrAnswer) {
  LONG nItems = LONGFROMMR(WinSendMsg(hwndBox, LM_QUERYITEMCOUNT, 0, 0));
  std::string strEntry;
  // Entries A and B give "A;B;", and an empty list gives an empty answer. An entry whose text
  // cannot be read is skipped.
  for (LONG i = 0; i < nItems; i++)
    if (TolQueryItemText(hwndBox, i, &strEntry) && !TolAddToAnswer(pstrAnswer, 0, {strEntry, ";"}))
      return FALSE;
  return TRUE;
}

static void CloseEditPath(HWND hwnd) {
  strOriginalPath.clear();
  fOriginalPath = FALSE;
  TolRemovePage(hwnd, ulEditPathId, nullptr);
  hwndEditPath = 0;
}

static void SaveEditPath(HWND hwnd, HWND hwndBox) {
  std::string strAnswer;
  if (!BuildPathAnswer(hwndBox, &strAnswer)) {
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
  if (TolPageAnswered(TPS_EDITPATH, strAnswer.c_str())) TolAnswerPage(hwnd, strAnswer.c_str());
  CloseEditPath(hwnd);
}

static void EditPathCommand(HWND hwnd, USHORT usId) {
  HWND hwndBox = WinWindowFromID(hwnd, IDC_EPLIST);
  // The cast to SHORT restores the sign of the 16-bit reply, so that no selection compares equal
  // to LIT_NONE.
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
      // The text goes back as it came: "A;;B" stays so, while Save would make it "A;B;".
      // CloseEditPath has to come after this, as it clears the string the answer points to.
      if (TolPageAnswered(TPS_EDITPATH, strOriginalPath.c_str()))
        TolAnswerPage(hwnd, strOriginalPath.c_str());
      CloseEditPath(hwnd);
      break;
  }
}

static void LayoutEditPath(HWND hwnd, const SWP* pswp) {
  static const TOLPLACE aPlaces[] = {
      {IDC_EPLIST, 4, 4, 200, 50, TPL_CY},
      {IDC_EPTEXT, 4, 42, 8, 38, TPL_TOP | TPL_CX},
  };
  TolPlaceControls(hwnd, pswp, aPlaces);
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
      // A command queued for a page already gone does nothing. Esc
      // discards the changes, as Cancel does elsewhere.
      if (hwnd == hwndEditPath)
        EditPathCommand(hwnd, SHORT1FROMMP(mp1) == DID_CANCEL ? IDC_EPDISCARD : SHORT1FROMMP(mp1));
      return 0;
    case WM_SYSCOMMAND: return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EditPathProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static LONG block = 0;
  return TolGuardedProc(&block, EditPathWork, hwnd, msg, mp1, mp2);
}
