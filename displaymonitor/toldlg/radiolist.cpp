// The Radiolist page, requested by "!radiolist": the user picks exactly one
// item of an owner-drawn list, drawn as the Checklist page draws its items.

#include "../../platform/pm.h"
#include "../tolbound.h"
#include "../tolid.h"
#include "../tolutil/fields.h"
#include "../tolutil/post.h"
#include "../tolutil/texts.h"
#include "../tolwin.h"
#include "../unattended/tolunattended.h"
#include "pages.h"

// Shows a list from which the user picks one item, and answers with its text. InsertRadiolistPage
// splits the request into aRadiolist before it creates the page, because InitRadiolistPage fills
// the list box from that vector during WM_INITDLG. WM_DRAWITEM reads the same vector by item
// index, so vector and list box must keep the same order while the page lives. OK composes the
// answer, removes the page, and only then clears aRadiolist and hwndRadiolist, which lets the next
// request in.
static MRESULT RadiolistPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

std::atomic<HWND> hwndRadiolist{0};
ULONG ulRadiolistPageId = 0;
static std::vector<std::string> aRadiolist;

BOOL InsertRadiolistPage(char* pszParameter) {
  TOLTEXT pParameter(pszParameter);  // the posted request is the page's
  if (hwndRadiolist) {
    LogMessage("An attempt was made to add a radiolist page when one already exists.");
    return FALSE;
  }
  std::string strTitle = TolPipeField(pszParameter, 1);
  // The items start at field 4, after title, instructions and prompt.
  aRadiolist = TolSplitFields(pszParameter, 4, FALSE);
  TolLimitListItems(&aRadiolist, "radiolist");
  TolInsertPage(IDD_RADIOLISTPAGE, RadiolistPageProc, strTitle.c_str(), BKA_FIRST,
                &ulRadiolistPageId, nullptr, TRUE);
  WinSetDlgItemText(hwndRadiolist, IDC_RADIOINSTRUCTIONS, TolPipeField(pszParameter, 2).c_str());
  WinSetDlgItemText(hwndRadiolist, IDC_RADIOPROMPT, TolPipeField(pszParameter, 3).c_str());
  TolPageShown(TPK_RADIOLIST, strTitle.c_str());
  return TRUE;
}

static MRESULT InitRadiolistPage(HWND hwnd) {
  hwndRadiolist = hwnd;
  HWND hwndPrompt = WinWindowFromID(hwnd, IDC_RADIOPROMPT);
  TolSetPageFont(hwndPrompt);
  TolSetWhiteBackground(hwndPrompt);
  TolSetWhiteBackground(hwnd);
  // The last item marked with "!" is the one selected, else the first.
  LONG lSelected = 0;
  HWND hwndLb = WinWindowFromID(hwnd, IDC_RADIOLIST);
  WinShowSelectionAsChecks(hwndLb, TRUE);  // the chosen item is the marked one
  // With "A", "!B", "C", "!D" both marks are removed and lSelected ends at 3, so D is selected.
  for (size_t i = 0; i < aRadiolist.size(); i++) {
    std::string& strItem = aRadiolist[i];
    if (strItem[0] == '!') {
      strItem.erase(0, 1);
      lSelected = (LONG)i;
    }
    // The message carries a pointer into aRadiolist, so the string must stay unchanged until the
    // list box has handled it; the mark is therefore removed first.
    WinPostMsg(hwndLb, LM_INSERTITEM, MPFROMSHORT(i), MPFROMP(strItem.c_str()));
  }
  // Posted as well, so that it queues behind the inserts; a sent message would arrive before the
  // items exist.
  if (!aRadiolist.empty())
    WinPostMsg(hwndLb, LM_SELECTITEM, MPFROMSHORT(lSelected), MPFROMSHORT(TRUE));
  return MRFROMLONG(TRUE);
}

static void LayoutRadiolistPage(HWND hwnd, const SWP* pswp) {
  POINTL ptlList = TolMapDlgPoint(hwnd, 4, 26);
  POINTL ptlMargin1 = TolMapDlgPoint(hwnd, 8, 26);
  POINTL ptlMargin2 = TolMapDlgPoint(hwnd, 4, 26);
  // The list keeps 4 dialog units free at the left, 8 at the right and 26 both below and above.
  // The origin is the bottom left corner, so the instructions sit above the list, from 24 units
  // below the page's top edge up to 4.
  WinSetWindowPos(WinWindowFromID(hwnd, IDC_RADIOLIST), HWND_TOP, ptlList.x, ptlList.y,
                  pswp->cx - ptlMargin1.x - ptlMargin2.x, pswp->cy - ptlMargin1.y - ptlMargin2.y,
                  SWP_MOVE | SWP_SIZE);
  POINTL ptlText = TolMapDlgPoint(hwnd, 4, 24);
  POINTL ptlTextHeight = TolMapDlgPoint(hwnd, 0, 20);
  WinSetWindowPos(WinWindowFromID(hwnd, IDC_RADIOINSTRUCTIONS), HWND_TOP, ptlText.x,
                  pswp->cy - ptlText.y, pswp->cx - ptlMargin1.x - ptlMargin2.x, ptlTextHeight.y,
                  SWP_MOVE | SWP_SIZE);
}

// The selected item, with one leading "!" dropped; empty without a selection.
static std::string ComposeRadiolistAnswer(HWND hwndLb) {
  std::string strAnswer;
  LONG i = LONGFROMMR(WinSendMsg(hwndLb, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
  // Without a selection the text is not queried and the answer stays empty, as it does for an
  // empty list.
  if (i != LIT_NONE && TolQueryItemText(hwndLb, i, &strAnswer) && strAnswer[0] == '!')
    strAnswer.erase(0, 1);
  return strAnswer;
}

static void AnswerRadiolistPage(HWND hwnd) {
  std::string strAnswer = ComposeRadiolistAnswer(WinWindowFromID(hwnd, IDC_RADIOLIST));
  if (TolPageAnswered(TPS_RADIOLIST, strAnswer.c_str())) TolAnswerPage(hwnd, strAnswer.c_str());
  TolRemovePage(hwnd, ulRadiolistPageId, nullptr);
  aRadiolist.clear();
  hwndRadiolist = 0;
}

static MRESULT RadiolistPageWork(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitRadiolistPage(hwnd);
    case WM_MEASUREITEM: return TolMeasureItem(hwnd);
    case WM_DRAWITEM: {
      POWNERITEM poi = (POWNERITEM)PVOIDFROMMP(mp2);
      // Guards the index used below, for instance once aRadiolist has been cleared. An fsState
      // other than 0 draws the item as chosen.
      if (poi->idItem < 0 || poi->idItem >= (LONG)aRadiolist.size()) return MRFROMLONG(FALSE);
      return TolDrawRadioItem(poi, aRadiolist[(size_t)poi->idItem].c_str(), poi->fsState != 0);
    }
    case WM_ADJUSTWINDOWPOS: {
      const SWP* pswp = (const SWP*)PVOIDFROMMP(mp1);
      if (pswp->fl & (SWP_SIZE | SWP_MOVE)) LayoutRadiolistPage(hwnd, pswp);
      return 0;
    }
    case WM_COMMAND:
      if (hwnd != hwndRadiolist) return 0;  // a command posted before the page went
      if (SHORT1FROMMP(mp1) == IDC_RADIOOK) AnswerRadiolistPage(hwnd);
      return 0;
    case WM_SYSCOMMAND: return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

static MRESULT RadiolistPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static LONG block = 0;
  return TolGuardedProc(&block, RadiolistPageWork, hwnd, msg, mp1, mp2);
}
