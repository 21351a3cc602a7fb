// The Two Panel page, requested by "!twopanel": a check list with headings
// whose items are described, on selection, by a callback script that answers
// with "!tpcallback". OK answers every item with its check state.
#include <cstdlib>
#include <cstring>

#include "../tolid.h"
#include "../tolunattended.h"
#include "../tolutil.h"

#define TP_UNCHECKED 0
#define TP_CHECKED 1
#define TP_HEADING 2

std::atomic<HWND> hwndTwoPanel{0};
ULONG ulTwoPanelPageId = 0;
ULONG ulTwoPanelPrevId = 0;
static std::vector<char*> aTwoPanel;  // item texts, without the "!" of unchecked items
static std::vector<LONG> afTP;        // item states, TP_*
static LONG nTwoPanel = 0;
// The script run on a selection.
static char* pszTPCallback = nullptr;

// Field order after the empty fields are dropped: title, message, callback,
// then the items.
BOOL InsertTwoPanelPage(char* pszParameter) {
  if (hwndTwoPanel) {
    LogMessage("An attempt was made to add a TwoPanel page when one already exists.");
    std::free(pszParameter);
    return FALSE;
  }
  std::vector<char*> aField = TolSplitFields(pszParameter, 1, TRUE);
  auto field = [&](size_t k) -> const char* { return k < aField.size() ? aField[k] : ""; };
  aTwoPanel.assign(aField.begin() + (long)std::min<size_t>(3, aField.size()), aField.end());
  aField.resize(std::min<size_t>(3, aField.size()));
  TolLimitListItems(&aTwoPanel, "TwoPanel");
  nTwoPanel = (LONG)aTwoPanel.size();
  afTP.assign(aTwoPanel.size(), TP_CHECKED);
  for (LONG i = 0; i < nTwoPanel; i++) {
    char* pszItem = aTwoPanel[(size_t)i];
    if (pszItem[0] == '!') {
      std::memmove(pszItem, pszItem + 1, std::strlen(pszItem));
      afTP[(size_t)i] = TP_UNCHECKED;
    } else if (pszItem[0] == ';') {
      afTP[(size_t)i] = TP_HEADING;
    }
  }
  TolInsertPage(IDD_TWOPANELPAGE, TwoPanelPageProc, field(0), BKA_FIRST, &ulTwoPanelPageId,
                &ulTwoPanelPrevId, TRUE);
  WinSetDlgItemText(hwndTwoPanel, IDC_TPMESSAGE, field(1));
  std::free(pszTPCallback);
  pszTPCallback = strdup(field(2));
  TolPageShown(TPK_TWOPANEL, field(0));
  TolFreeFields(&aField);
  std::free(pszParameter);
  return TRUE;
}

LONG TolTwoPanelState(LONG i) { return i >= 0 && i < nTwoPanel ? afTP[(size_t)i] : -1; }

void UpdateTwoPanel(char* pszMessage) {
  HWND hwnd = hwndTwoPanel;
  if (hwnd) WinSetDlgItemText(hwnd, IDC_TPDESCRIPTION, pszMessage ? pszMessage : "");
  std::free(pszMessage);
}

static MRESULT InitTwoPanelPage(HWND hwnd) {
  hwndTwoPanel = hwnd;
  HWND hwndDescription = WinWindowFromID(hwnd, IDC_TPDESCRIPTION);
  TolSetPageFont(hwndDescription);
  TolSetWhiteBackground(hwndDescription);
  TolSetWhiteBackground(hwnd);
  HWND hwndMessageText = WinWindowFromID(hwnd, IDC_TPMESSAGE);
  TolSetPageFont(hwndMessageText);
  RGB2 rgbGrey = {219, 219, 219, 0};
  WinSetPresParam(hwndMessageText, PP_BACKGROUNDCOLOR, sizeof rgbGrey, &rgbGrey);
  // Posted: the items appear, and the first one is selected like a user's
  // choice (running its callback), once the page has been built.
  HWND hwndLb = WinWindowFromID(hwnd, IDC_TPLIST);
  for (LONG i = 0; i < nTwoPanel; i++)
    WinPostMsg(hwndLb, LM_INSERTITEM, MPFROMSHORT(i), MPFROMP(aTwoPanel[(size_t)i]));
  if (nTwoPanel > 0) WinPostMsg(hwndLb, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  return MRFROMLONG(TRUE);
}

static void LayoutTwoPanelPage(HWND hwnd, const SWP* pswp) {
  POINTL ptlList = TolMapDlgPoint(hwnd, 4, 20);
  POINTL ptlListSize = TolMapDlgPoint(hwnd, 120, 46);
  WinSetWindowPos(WinWindowFromID(hwnd, IDC_TPLIST), HWND_TOP, ptlList.x, ptlList.y, ptlListSize.x,
                  pswp->cy - ptlListSize.y, SWP_MOVE | SWP_SIZE);
  POINTL ptlMessage = TolMapDlgPoint(hwnd, 4, 22);
  POINTL ptlMessageSize = TolMapDlgPoint(hwnd, 8, 20);
  WinSetWindowPos(WinWindowFromID(hwnd, IDC_TPMESSAGE), HWND_TOP, ptlMessage.x,
                  pswp->cy - ptlMessage.y, pswp->cx - ptlMessageSize.x, ptlMessageSize.y,
                  SWP_MOVE | SWP_SIZE);
  POINTL ptlDescription = TolMapDlgPoint(hwnd, 134, 20);
  POINTL ptlDescriptionMargin = TolMapDlgPoint(hwnd, 138, 46);
  WinSetWindowPos(WinWindowFromID(hwnd, IDC_TPDESCRIPTION), HWND_TOP, ptlDescription.x,
                  ptlDescription.y, pswp->cx - ptlDescriptionMargin.x,
                  pswp->cy - ptlDescriptionMargin.y, SWP_MOVE | SWP_SIZE);
}

static LONG SelectedTwoPanelItem(HWND hwnd) {
  LONG i =
      LONGFROMMR(WinSendDlgItemMsg(hwnd, IDC_TPLIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
  return (i >= 0 && i < nTwoPanel) ? i : LIT_NONE;
}

static void TwoPanelSelect(HWND hwnd) {
  LONG i = SelectedTwoPanelItem(hwnd);
  if (i == LIT_NONE || afTP[(size_t)i] == TP_HEADING) return;
  WinSetDlgItemText(hwnd, IDC_TPDESCRIPTION, szInstructions);
  StartRexx(pszTPCallback, aTwoPanel[(size_t)i], nullptr, 0);
}

static void TwoPanelToggle(HWND hwnd) {
  LONG i = SelectedTwoPanelItem(hwnd);
  if (i == LIT_NONE) return;
  LONG& f = afTP[(size_t)i];
  if (f == TP_CHECKED)
    f = TP_UNCHECKED;
  else if (f == TP_UNCHECKED)
    f = TP_CHECKED;
  // Selecting it anew redraws it and describes it again.
  WinSendDlgItemMsg(hwnd, IDC_TPLIST, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(FALSE));
  WinSendDlgItemMsg(hwnd, IDC_TPLIST, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(TRUE));
}

// Every item in list order, "#"-separated, unchecked ones after a "!". An
// item that would overflow the reply is left out; later ones are still tried.
static char* ComposeTwoPanelAnswer(void) {
  char* pszAnswer = (char*)std::malloc(TOL_ANSWERMAX + 1);
  if (!pszAnswer) return nullptr;
  size_t cchAnswer = 0;
  pszAnswer[0] = 0;
  for (LONG i = 0; i < nTwoPanel; i++) {
    const char* pszItem = aTwoPanel[(size_t)i];
    size_t cchItem = std::strlen(pszItem);
    size_t cchSeparator = cchAnswer ? 1 : 0;
    size_t cchMark = afTP[(size_t)i] == TP_UNCHECKED ? 1 : 0;
    if (cchAnswer + cchSeparator + cchMark + cchItem > TOL_ANSWERMAX) continue;
    if (cchSeparator) pszAnswer[cchAnswer++] = '#';
    if (cchMark) pszAnswer[cchAnswer++] = '!';
    std::memcpy(pszAnswer + cchAnswer, pszItem, cchItem);
    cchAnswer += cchItem;
    pszAnswer[cchAnswer] = 0;
  }
  return pszAnswer;
}

static void CloseTwoPanelPage(HWND hwnd) {
  TolRemovePage(hwnd, ulTwoPanelPageId, &ulTwoPanelPrevId);
  TolFreeFields(&aTwoPanel);
  afTP.clear();
  nTwoPanel = 0;
  std::free(pszTPCallback);
  pszTPCallback = nullptr;
  hwndTwoPanel = 0;
}

static MRESULT TwoPanelPageWork(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitTwoPanelPage(hwnd);
    case WM_MEASUREITEM: return TolMeasureItem(hwnd);
    case WM_DRAWITEM: {
      POWNERITEM poi = (POWNERITEM)PVOIDFROMMP(mp2);
      if (poi->idItem < 0 || poi->idItem >= nTwoPanel) return MRFROMLONG(FALSE);
      LONG f = afTP[(size_t)poi->idItem];
      return TolDrawItem(poi, aTwoPanel[(size_t)poi->idItem],
                         f == TP_HEADING ? CLR_BLUE : CLR_NEUTRAL, f != TP_HEADING,
                         f == TP_CHECKED);
    }
    case WM_QUERYITEMCHECK: {
      // The ticks are the page's own, not the list's selection.
      LONG f = TolTwoPanelState((LONG)LONGFROMMP(mp2));
      return MRFROMLONG(f == TP_CHECKED     ? LIC_CHECKED
                        : f == TP_UNCHECKED ? LIC_UNCHECKED
                                            : LIC_NONE);
    }
    case WM_ADJUSTWINDOWPOS: {
      const SWP* pswp = (const SWP*)PVOIDFROMMP(mp1);
      if (pswp->fl & (SWP_SIZE | SWP_MOVE)) LayoutTwoPanelPage(hwnd, pswp);
      return 0;
    }
    case WM_CONTROL:
      if (hwnd != hwndTwoPanel || SHORT1FROMMP(mp1) != IDC_TPLIST) return 0;
      if (SHORT2FROMMP(mp1) == LN_SELECT)
        TwoPanelSelect(hwnd);
      else if (SHORT2FROMMP(mp1) == LN_ENTER)
        TwoPanelToggle(hwnd);
      return 0;
    case WM_COMMAND:
      if (hwnd != hwndTwoPanel) return 0;  // a command posted before the page went
      if (SHORT1FROMMP(mp1) == IDC_TPOK) {
        char* pszAnswer = ComposeTwoPanelAnswer();
        if (TolPageAnswered(TPS_TWOPANEL, pszAnswer ? pszAnswer : ""))
          TolAnswerPage(hwnd, pszAnswer ? pszAnswer : "");
        std::free(pszAnswer);
        CloseTwoPanelPage(hwnd);
      } else if (SHORT1FROMMP(mp1) == IDC_TPCANCEL) {
        if (TolPageAnswered(TPS_TWOPANEL, "")) TolAnswerPage(hwnd, "");
        CloseTwoPanelPage(hwnd);
      }
      return 0;
    case WM_SYSCOMMAND: return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT TwoPanelPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static LONG block = 0;
  return TolGuardedProc(&block, TwoPanelPageWork, hwnd, msg, mp1, mp2);
}
