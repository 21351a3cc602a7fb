// The Checklist page, requested by "!checklist": the user ticks any number of
// items of an owner-drawn list. Also the owner-drawn item that the Radiolist
// and Two Panel pages draw the same way.
#include <cstdlib>
#include <cstring>

#include "../tolid.h"
#include "../tolunattended.h"
#include "../tolutil.h"

std::atomic<HWND> hwndChecklist{0};
ULONG ulChecklistPageId = 0;
// The page's copies of the item texts, slot i for list position i.
static std::vector<char*> aChecklist;
static LONG nChecklist = 0;

// ---------------------------------------------------------------- the owner-drawn item

MRESULT TolMeasureItem(HWND hwndPage) {
  FONTMETRICS fm{};
  HPS hps = WinGetPS(hwndPage);
  GpiQueryFontMetrics(hps, sizeof fm, &fm);
  WinReleasePS(hps);
  return MRFROMLONG(fm.lMaxBaselineExt + 4);
}

// The mark shows the selection; the list box is to add no highlight.
static MRESULT DrawItemText(POWNERITEM poi, const char* pszText, LONG lTextColor) {
  const RECTL& rcl = poi->rclItem;
  poi->fsState = 0;
  poi->fsStateOld = 0;
  RECTL rclText = rcl;
  rclText.xLeft += rcl.yTop - rcl.yBottom + 5;
  WinDrawText(poi->hps, -1, pszText ? pszText : "", &rclText, lTextColor, SYSCLR_ENTRYFIELD,
              DT_LEFT | DT_VCENTER | DT_ERASERECT);
  return MRFROMLONG(TRUE);
}

MRESULT TolDrawItem(POWNERITEM poi, const char* pszText, LONG lTextColor, BOOL fBox, BOOL fCross) {
  const RECTL& rcl = poi->rclItem;
  LONG h = rcl.yTop - rcl.yBottom;
  LONG m = h / 4;
  WinFillRect(poi->hps, &rcl, SYSCLR_ENTRYFIELD);
  GpiSetColor(poi->hps, lTextColor);
  POINTL ptlLowLeft = {rcl.xLeft + m, rcl.yBottom + m};
  POINTL ptlUpRight = {rcl.xLeft + h - m, rcl.yTop - m};
  if (fBox) {
    GpiMove(poi->hps, &ptlLowLeft);
    GpiBox(poi->hps, DRO_OUTLINE, &ptlUpRight, 0, 0);
  }
  if (fCross) {
    POINTL ptlLowRight = {rcl.xLeft + h - m, rcl.yBottom + m};
    POINTL ptlUpLeft = {rcl.xLeft + m, rcl.yTop - m};
    GpiSetCurrentPosition(poi->hps, &ptlLowLeft);
    GpiLine(poi->hps, &ptlUpRight);
    GpiSetCurrentPosition(poi->hps, &ptlLowRight);
    GpiLine(poi->hps, &ptlUpLeft);
  }
  return DrawItemText(poi, pszText, lTextColor);
}

MRESULT TolDrawRadioItem(POWNERITEM poi, const char* pszText, BOOL fChosen) {
  const RECTL& rcl = poi->rclItem;
  LONG h = rcl.yTop - rcl.yBottom;
  LONG r = h / 2 - h / 4;
  WinFillRect(poi->hps, &rcl, SYSCLR_ENTRYFIELD);
  GpiSetColor(poi->hps, CLR_NEUTRAL);
  POINTL ptlCentre = {rcl.xLeft + h / 2, rcl.yBottom + h / 2};
  GpiMove(poi->hps, &ptlCentre);
  GpiFullArc(poi->hps, DRO_OUTLINE, MAKEFIXED(r, 0));
  if (fChosen) GpiFullArc(poi->hps, DRO_FILL, MAKEFIXED(r > 5 ? r / 2 : 2, 0));
  return DrawItemText(poi, pszText, CLR_NEUTRAL);
}

// ---------------------------------------------------------------- building

BOOL InsertChecklistPage(char* pszParameter) {
  if (hwndChecklist) {
    LogMessage("An attempt was made to add a checklist page when one already exists.");
    std::free(pszParameter);
    return FALSE;
  }
  char* pszTitle = parsePipeArg(pszParameter, 1);
  char* pszInstructions = parsePipeArg(pszParameter, 2);
  char* pszPrompt = parsePipeArg(pszParameter, 3);
  aChecklist = TolSplitFields(pszParameter, 4, FALSE);
  TolLimitListItems(&aChecklist, "checklist");
  nChecklist = (LONG)aChecklist.size();
  TolInsertPage(IDD_CHECKLISTPAGE, ChecklistPageProc, pszTitle ? pszTitle : "", BKA_FIRST,
                &ulChecklistPageId, nullptr, TRUE);
  WinSetDlgItemText(hwndChecklist, IDC_CHECKINSTRUCTIONS, pszInstructions ? pszInstructions : "");
  WinSetDlgItemText(hwndChecklist, IDC_CHECKPROMPT, pszPrompt ? pszPrompt : "");
  TolPageShown(TPK_CHECKLIST, pszTitle);
  std::free(pszTitle);
  std::free(pszInstructions);
  std::free(pszPrompt);
  std::free(pszParameter);
  return TRUE;
}

// ---------------------------------------------------------------- the page

static MRESULT InitChecklistPage(HWND hwnd) {
  hwndChecklist = hwnd;
  HWND hwndPrompt = WinWindowFromID(hwnd, IDC_CHECKPROMPT);
  TolSetPageFont(hwndPrompt);
  TolSetWhiteBackground(hwndPrompt);
  TolSetWhiteBackground(hwnd);
  // Posted, so the items appear once the main loop gets to them, after the
  // page has been built.
  HWND hwndLb = WinWindowFromID(hwnd, IDC_CHECKLIST);
  for (LONG i = 0; i < nChecklist; i++) {
    char* pszItem = aChecklist[(size_t)i];
    BOOL fSelected = pszItem[0] != '!';
    if (!fSelected) std::memmove(pszItem, pszItem + 1, std::strlen(pszItem));
    WinPostMsg(hwndLb, LM_INSERTITEM, MPFROMSHORT(i), MPFROMP(pszItem));
    WinPostMsg(hwndLb, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(fSelected));
  }
  return MRFROMLONG(TRUE);
}

static void LayoutChecklistPage(HWND hwnd, const SWP* pswp) {
  POINTL ptlList = TolMapDlgPoint(hwnd, 4, 26);
  POINTL ptlListMargin = TolMapDlgPoint(hwnd, 10, 54);
  WinSetWindowPos(WinWindowFromID(hwnd, IDC_CHECKLIST), HWND_TOP, ptlList.x, ptlList.y,
                  pswp->cx - ptlListMargin.x, pswp->cy - ptlListMargin.y, SWP_MOVE | SWP_SIZE);
  POINTL ptlText = TolMapDlgPoint(hwnd, 4, 26);
  POINTL ptlTextSize = TolMapDlgPoint(hwnd, 10, 20);
  WinSetWindowPos(WinWindowFromID(hwnd, IDC_CHECKINSTRUCTIONS), HWND_TOP, ptlText.x,
                  pswp->cy - ptlText.y, pswp->cx - ptlTextSize.x, ptlTextSize.y,
                  SWP_MOVE | SWP_SIZE);
}

static void SelectAllItems(HWND hwndLb) {
  LONG n = LONGFROMMR(WinSendMsg(hwndLb, LM_QUERYITEMCOUNT, 0, 0));
  for (LONG i = 0; i < n; i++) WinSendMsg(hwndLb, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(TRUE));
}

// The selected items in list order, joined with ";". The answer is bounded
// by the reply: an item that would not fit is left out, a later, shorter one
// may still come in. Selected items that add nothing still answer ";".
static char* ComposeChecklistAnswer(HWND hwndLb) {
  char* pszAnswer = (char*)std::malloc(TOL_ANSWERMAX + 1);
  if (!pszAnswer) return nullptr;
  size_t cchAnswer = 0;
  pszAnswer[0] = 0;
  LONG i = LIT_FIRST;
  for (;;) {
    i = LONGFROMMR(WinSendMsg(hwndLb, LM_QUERYSELECTION, MPFROMSHORT(i), 0));
    if (i == LIT_NONE) break;
    char* pszItem = TolQueryItemText(hwndLb, i);
    if (!pszItem) break;
    LONG cchItem = (LONG)std::strlen(pszItem);
    size_t cchSeparator = cchAnswer ? 1 : 0;
    if (cchAnswer + cchSeparator + (size_t)cchItem <= TOL_ANSWERMAX) {
      if (cchSeparator) pszAnswer[cchAnswer++] = ';';
      std::memcpy(pszAnswer + cchAnswer, pszItem, (size_t)cchItem);
      cchAnswer += (size_t)cchItem;
      pszAnswer[cchAnswer] = 0;
    }
    if (!cchAnswer) {
      std::strcpy(pszAnswer, ";");
      cchAnswer = 1;
    }
    std::free(pszItem);
  }
  return pszAnswer;
}

static void AnswerChecklistPage(HWND hwnd) {
  char* pszAnswer = ComposeChecklistAnswer(WinWindowFromID(hwnd, IDC_CHECKLIST));
  if (TolPageAnswered(TPS_CHECKLIST, pszAnswer ? pszAnswer : ""))
    TolAnswerPage(hwnd, pszAnswer ? pszAnswer : "");
  std::free(pszAnswer);
  TolRemovePage(hwnd, ulChecklistPageId, nullptr);
  TolFreeFields(&aChecklist);
  hwndChecklist = 0;
}

static MRESULT ChecklistPageWork(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitChecklistPage(hwnd);
    case WM_MEASUREITEM: return TolMeasureItem(hwnd);
    case WM_DRAWITEM: {
      POWNERITEM poi = (POWNERITEM)PVOIDFROMMP(mp2);
      if (poi->idItem < 0 || poi->idItem >= (LONG)aChecklist.size()) return MRFROMLONG(FALSE);
      return TolDrawItem(poi, aChecklist[(size_t)poi->idItem], CLR_NEUTRAL, TRUE,
                         poi->fsState != 0);
    }
    case WM_ADJUSTWINDOWPOS: {
      const SWP* pswp = (const SWP*)PVOIDFROMMP(mp1);
      if (pswp->fl & (SWP_SIZE | SWP_MOVE)) LayoutChecklistPage(hwnd, pswp);
      return 0;
    }
    case WM_COMMAND:
      if (hwnd != hwndChecklist) return 0;  // a command posted before the page went
      switch (SHORT1FROMMP(mp1)) {
        case IDC_CHECKALL: SelectAllItems(WinWindowFromID(hwnd, IDC_CHECKLIST)); break;
        case IDC_CHECKNONE:
          WinSendDlgItemMsg(hwnd, IDC_CHECKLIST, LM_SELECTITEM, MPFROMSHORT(LIT_NONE),
                            MPFROMSHORT(FALSE));
          break;
        case IDC_CHECKOK: AnswerChecklistPage(hwnd); break;
      }
      return 0;
    case WM_SYSCOMMAND: return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT ChecklistPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static LONG block = 0;
  return TolGuardedProc(&block, ChecklistPageWork, hwnd, msg, mp1, mp2);
}
