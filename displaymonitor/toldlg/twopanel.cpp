// The Two Panel page, requested by "!twopanel": a check list with headings
// whose items are described, on selection, by a callback script that answers
// with "!tpcallback". OK answers every item with its check state.
#include <algorithm>

#include "../../platform/pm.h"
#include "../tolbound.h"
#include "../../platform/toltr.h"
#include "../tolid.h"
#include "../tolrexx.h"
#include "../tolutil/fields.h"
#include "../tolutil/post.h"
#include "../tolutil/texts.h"
#include "../tolwin.h"
#include "../unattended/answertext.h"
#include "../unattended/tolunattended.h"
#include "pages.h"

static MRESULT TwoPanelPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

#define TP_UNCHECKED 0
#define TP_CHECKED 1
#define TP_HEADING 2

std::atomic<HWND> hwndTwoPanel{0};
ULONG ulTwoPanelPageId = 0;
ULONG ulTwoPanelPrevId = 0;
static std::vector<std::string> aTwoPanel;  // item texts, without the "!" of unchecked items
static std::vector<LONG> afTP;              // item states, TP_*, one for each item
// The script run on a selection.
static std::string strTPCallback;

// Field order after the empty fields are dropped: title, message, callback,
// then the items.
BOOL InsertTwoPanelPage(char* pszParameter) {
  TOLTEXT pParameter;
  if (!TolTakePageRequest(pszParameter, &pParameter, hwndTwoPanel, "TwoPanel")) return FALSE;
  std::vector<std::string> aField = TolSplitFields(pszParameter, 1, TRUE);
  aTwoPanel.assign(aField.begin() + (long)std::min<size_t>(3, aField.size()), aField.end());
  aField.resize(std::min<size_t>(3, aField.size()));
  TolLimitListItems(&aTwoPanel, "TwoPanel");
  afTP.assign(aTwoPanel.size(), TP_CHECKED);
  for (size_t i = 0; i < aTwoPanel.size(); i++) {
    std::string& strItem = aTwoPanel[i];
    if (strItem[0] == '!') {
      strItem.erase(0, 1);
      afTP[i] = TP_UNCHECKED;
    } else if (strItem[0] == ';') {
      afTP[i] = TP_HEADING;
    }
  }
  TolInsertPage(IDD_TWOPANELPAGE, TwoPanelPageProc, TolField(aField, 0), BKA_FIRST,
                &ulTwoPanelPageId, &ulTwoPanelPrevId, TRUE);
  WinSetDlgItemText(hwndTwoPanel, IDC_TPMESSAGE, TolField(aField, 1));
  strTPCallback = TolField(aField, 2);
  TolPageShown(TPK_TWOPANEL, TolField(aField, 0));
  return TRUE;
}

static LONG TwoPanelCount(void) { return (LONG)aTwoPanel.size(); }

LONG TolTwoPanelState(LONG i) { return i >= 0 && i < TwoPanelCount() ? afTP[(size_t)i] : -1; }

void UpdateTwoPanel(char* pszMessage) {
  TOLTEXT pMessage(pszMessage);
  HWND hwnd = hwndTwoPanel;
  if (hwnd) WinSetDlgItemText(hwnd, IDC_TPDESCRIPTION, pszMessage ? pszMessage : "");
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
  for (size_t i = 0; i < aTwoPanel.size(); i++)
    WinPostMsg(hwndLb, LM_INSERTITEM, MPFROMSHORT(i), MPFROMP(aTwoPanel[i].c_str()));
  if (!aTwoPanel.empty()) WinPostMsg(hwndLb, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  return MRFROMLONG(TRUE);
}

static void LayoutTwoPanelPage(HWND hwnd, const SWP* pswp) {
  static const TOLPLACE aPlaces[] = {
      {IDC_TPLIST, 4, 20, 120, 46, TPL_CY},
      {IDC_TPMESSAGE, 4, 22, 8, 20, TPL_TOP | TPL_CX},
      {IDC_TPDESCRIPTION, 134, 20, 138, 46, TPL_CX | TPL_CY},
  };
  TolPlaceControls(hwnd, pswp, aPlaces);
}

static LONG SelectedTwoPanelItem(HWND hwnd) {
  LONG i =
      LONGFROMMR(WinSendDlgItemMsg(hwnd, IDC_TPLIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
  return (i >= 0 && i < TwoPanelCount()) ? i : LIT_NONE;
}

static void TwoPanelSelect(HWND hwnd) {
  LONG i = SelectedTwoPanelItem(hwnd);
  if (i == LIT_NONE || afTP[(size_t)i] == TP_HEADING) return;
  TolSetTranslatedText(WinWindowFromID(hwnd, IDC_TPDESCRIPTION), "Texts", szInstructions);
  StartRexx(strTPCallback.c_str(), aTwoPanel[(size_t)i].c_str(), nullptr, 0);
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
static std::string ComposeTwoPanelAnswer(void) {
  std::string strAnswer;
  for (size_t i = 0; i < aTwoPanel.size(); i++)
    TolAddToAnswer(&strAnswer, '#', {afTP[i] == TP_UNCHECKED ? "!" : "", aTwoPanel[i]});
  return strAnswer;
}

static void CloseTwoPanelPage(HWND hwnd) {
  TolRemovePage(hwnd, ulTwoPanelPageId, &ulTwoPanelPrevId);
  aTwoPanel.clear();
  afTP.clear();
  strTPCallback.clear();
  hwndTwoPanel = 0;
}

static void TwoPanelCommand(HWND hwnd, USHORT usId) {
  if (usId == IDC_TPOK) {
    std::string strAnswer = ComposeTwoPanelAnswer();
    if (TolPageAnswered(TPS_TWOPANEL, strAnswer.c_str())) TolAnswerPage(hwnd, strAnswer.c_str());
    CloseTwoPanelPage(hwnd);
  } else if (usId == IDC_TPCANCEL || usId == DID_CANCEL) {
    if (TolPageAnswered(TPS_TWOPANEL, "")) TolAnswerPage(hwnd, "");
    CloseTwoPanelPage(hwnd);
  }
}

static void TwoPanelControl(HWND hwnd, USHORT usId, USHORT usCode) {
  if (usId != IDC_TPLIST) return;
  if (usCode == LN_SELECT)
    TwoPanelSelect(hwnd);
  else if (usCode == LN_ENTER)
    TwoPanelToggle(hwnd);
}

static MRESULT TwoPanelItems(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_MEASUREITEM: return TolMeasureItem(hwnd);
    case WM_DRAWITEM: {
      POWNERITEM poi = (POWNERITEM)PVOIDFROMMP(mp2);
      if (poi->idItem < 0 || poi->idItem >= TwoPanelCount()) return MRFROMLONG(FALSE);
      LONG f = afTP[(size_t)poi->idItem];
      return TolDrawItem(poi, aTwoPanel[(size_t)poi->idItem].c_str(),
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
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

static TOLPAGEPARTS partsTwoPanel = {&hwndTwoPanel,   InitTwoPanelPage, LayoutTwoPanelPage,
                                     TwoPanelCommand, TwoPanelControl,  TwoPanelItems};

static MRESULT TwoPanelPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return TolPageProc(&partsTwoPanel, hwnd, msg, mp1, mp2);
}
