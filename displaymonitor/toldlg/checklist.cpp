// The Checklist page, requested by "!checklist": the user ticks any number of
// items of an owner-drawn list.

#include "../../platform/pm.h"
#include "../tolbound.h"
#include "../tolid.h"
#include "../tolutil/fields.h"
#include "../tolutil/post.h"
#include "../tolutil/texts.h"
#include "../tolwin.h"
#include "../unattended/answertext.h"
#include "../unattended/tolunattended.h"
#include "pages.h"

static MRESULT ChecklistPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

std::atomic<HWND> hwndChecklist{0};
ULONG ulChecklistPageId = 0;
// The page's copies of the item texts, slot i for list position i.
static std::vector<std::string> aChecklist;

// ---------------------------------------------------------------- building

BOOL InsertChecklistPage(char* pszParameter) {
  TOLTEXT pParameter(pszParameter);  // the posted request is the page's
  if (hwndChecklist) {
    LogMessage("An attempt was made to add a checklist page when one already exists.");
    return FALSE;
  }
  std::string strTitle = TolPipeField(pszParameter, 1);
  aChecklist = TolSplitFields(pszParameter, 4, FALSE);
  TolLimitListItems(&aChecklist, "checklist");
  TolInsertPage(IDD_CHECKLISTPAGE, ChecklistPageProc, strTitle.c_str(), BKA_FIRST,
                &ulChecklistPageId, nullptr, TRUE);
  WinSetDlgItemText(hwndChecklist, IDC_CHECKINSTRUCTIONS, TolPipeField(pszParameter, 2).c_str());
  WinSetDlgItemText(hwndChecklist, IDC_CHECKPROMPT, TolPipeField(pszParameter, 3).c_str());
  TolPageShown(TPK_CHECKLIST, strTitle.c_str());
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
  for (size_t i = 0; i < aChecklist.size(); i++) {
    std::string& strItem = aChecklist[i];
    BOOL fSelected = strItem[0] != '!';
    if (!fSelected) strItem.erase(0, 1);
    WinPostMsg(hwndLb, LM_INSERTITEM, MPFROMSHORT(i), MPFROMP(strItem.c_str()));
    WinPostMsg(hwndLb, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(fSelected));
  }
  return MRFROMLONG(TRUE);
}

static void LayoutChecklistPage(HWND hwnd, const SWP* pswp) {
  static const TOLPLACE aPlaces[] = {
      {IDC_CHECKLIST, 4, 26, 10, 54, TPL_CX | TPL_CY},
      {IDC_CHECKINSTRUCTIONS, 4, 26, 10, 20, TPL_TOP | TPL_CX},
  };
  TolPlaceControls(hwnd, pswp, aPlaces);
}

static void SelectAllItems(HWND hwndLb) {
  LONG n = LONGFROMMR(WinSendMsg(hwndLb, LM_QUERYITEMCOUNT, 0, 0));
  for (LONG i = 0; i < n; i++) WinSendMsg(hwndLb, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(TRUE));
}

// The selected items in list order, joined with ";". The answer is bounded
// by the reply: an item that would not fit is left out, a later, shorter one
// may still come in. Selected items that add nothing still answer ";".
static std::string ComposeChecklistAnswer(HWND hwndLb) {
  std::string strAnswer;
  std::string strItem;
  for (LONG i = LIT_FIRST;;) {
    i = LONGFROMMR(WinSendMsg(hwndLb, LM_QUERYSELECTION, MPFROMSHORT(i), 0));
    if (i == LIT_NONE || !TolQueryItemText(hwndLb, i, &strItem)) break;
    TolAddToAnswer(&strAnswer, ';', {strItem});
    if (strAnswer.empty()) strAnswer.push_back(';');
  }
  return strAnswer;
}

static void AnswerChecklistPage(HWND hwnd) {
  std::string strAnswer = ComposeChecklistAnswer(WinWindowFromID(hwnd, IDC_CHECKLIST));
  if (TolPageAnswered(TPS_CHECKLIST, strAnswer.c_str())) TolAnswerPage(hwnd, strAnswer.c_str());
  TolRemovePage(hwnd, ulChecklistPageId, nullptr);
  aChecklist.clear();
  hwndChecklist = 0;
}

static MRESULT ChecklistPageWork(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitChecklistPage(hwnd);
    case WM_MEASUREITEM: return TolMeasureItem(hwnd);
    case WM_DRAWITEM: {
      POWNERITEM poi = (POWNERITEM)PVOIDFROMMP(mp2);
      if (poi->idItem < 0 || poi->idItem >= (LONG)aChecklist.size()) return MRFROMLONG(FALSE);
      return TolDrawItem(poi, aChecklist[(size_t)poi->idItem].c_str(), CLR_NEUTRAL, TRUE,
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

static MRESULT ChecklistPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static LONG block = 0;
  return TolGuardedProc(&block, ChecklistPageWork, hwnd, msg, mp1, mp2);
}
