// The Choice page: one of up to five choices, offered by "!choice".
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../../platform/pm.h"
#include "../tolbound.h"
#include "../tolid.h"
#include "../tolutil/fields.h"
#include "../tolutil/post.h"
#include "../tolutil/texts.h"
#include "../tolwin.h"
#include "../unattended/tolunattended.h"
#include "pages.h"

// Turns a pipe-separated request into a page of radio buttons and sends the picked label back as
// the answer. InsertChoicePage stores the labels in aszChoice and builds the page, whose
// WM_INITDLG puts the handle in hwndChoice; the display functions fill the page through that
// handle and return early while it is null. OK leads to AnswerChoicePage, which replies, removes
// the page and clears both. Until then a second request is logged and refused.
std::atomic<HWND> hwndChoice{0};
ULONG ulChoicePageId = 0;
// Slot n belongs to button IDC_CHOICE1 + n - 1, so slot 0 stays empty. A null slot means the
// button has no choice to show.
TOLTEXT aszChoice[6];

#define CHOICE_MAX 5

void DisplayChoiceText(const char* pszText) {
  HWND hwndDlg = hwndChoice;
  if (!hwndDlg || !pszText) return;
  HWND hwndPrompt = WinWindowFromID(hwndDlg, IDC_CHOICETEXT);
  TolAppendWindowText(hwndPrompt, pszText);
}

void DisplayChoices(void) {
  HWND hwndDlg = hwndChoice;
  if (!hwndDlg) return;
  for (int n = 1; n <= CHOICE_MAX; n++) {
    HWND hwndButton = WinWindowFromID(hwndDlg, IDC_CHOICE1 + n - 1);
    BOOL fFilled = aszChoice[n] != nullptr;
    WinSetWindowText(hwndButton, fFilled ? aszChoice[n].get() : "");
    WinEnableWindow(hwndButton, fFilled);
    WinShowWindow(hwndButton, fFilled);
  }
  // The first button is checked here so that one is already set when SetDefaultChoice finds no
  // match.
  WinSendDlgItemMsg(hwndDlg, IDC_CHOICE1, BM_SETCHECK, MPFROMSHORT(TRUE), 0);
}

void SetDefaultChoice(const char* pszText) {
  HWND hwndDlg = hwndChoice;
  if (!hwndDlg) return;
  const char* pszDefault = pszText ? pszText : "";
  BOOL fFound = FALSE;
  for (int n = 1; n <= CHOICE_MAX; n++) {
    if (aszChoice[n] && std::strcmp(aszChoice[n].get(), pszDefault) == 0) {
      WinSendDlgItemMsg(hwndDlg, IDC_CHOICE1 + n - 1, BM_SETCHECK, MPFROMSHORT(TRUE), 0);
      fFound = TRUE;
    }
  }
  if (fFound) return;
  // Sized for the default text, so that a long one is shown whole.
  static const char szFormat[] =
      "Internal Error: Attempted to make %s the default button, but no button with that name "
      "was found.";
  // sizeof counts the closing null and the two characters of %s, which leaves room to spare: a
  // five-letter default gives a text of sizeof + 2 characters in a buffer of sizeof + 5, and the
  // resize below cuts the rest.
  std::string strMessage(sizeof szFormat + std::strlen(pszDefault), '\0');
  int cch = std::snprintf(strMessage.data(), strMessage.size(), szFormat, pszDefault);
  strMessage.resize(cch > 0 ? (size_t)cch : 0);
  TolvaneMessage(strMessage.c_str());
}

BOOL InsertChoicePage(char* pszParameter) {
  TOLTEXT pParameter(pszParameter);  // the posted request is the page's
  if (hwndChoice) {
    LogMessage("An attempt was made to add a choice page when one already exists.");
    return FALSE;
  }
  std::string strTitle = TolPipeField(pszParameter, 1);
  TOLTEXT pText(parsePipeArg(pszParameter, 2));
  TOLTEXT pDefault(parsePipeArg(pszParameter, 3));
  // Choice n is field n + 3, so the choices are fields 4 to 8. The loop stops at the first missing
  // one; the slots after it are null because AnswerChoicePage emptied them when the last page
  // closed.
  for (int nChoice = 1; nChoice <= CHOICE_MAX; nChoice++) {
    aszChoice[nChoice].reset(parsePipeArg(pszParameter, nChoice + 3));
    if (!aszChoice[nChoice]) break;
  }
  TolInsertPage(IDD_CHOICEPAGE, ChoicePageProc, strTitle.c_str(), BKA_FIRST, &ulChoicePageId,
                nullptr, TRUE);
  DisplayChoiceText(pText.get());
  DisplayChoices();
  SetDefaultChoice(pDefault.get());
  TolPageShown(TPK_CHOICE, strTitle.c_str());
  return TRUE;
}

static MRESULT InitChoicePage(HWND hwnd) {
  hwndChoice = hwnd;
  HWND hwndPrompt = WinWindowFromID(hwnd, IDC_CHOICETEXT);
  TolSetPageFont(hwndPrompt);
  TolSetWhiteBackground(hwndPrompt);
  for (ULONG id = IDC_CHOICE1; id <= IDC_CHOICE5; id++) TolSetPageFont(WinWindowFromID(hwnd, id));
  TolSetWhiteBackground(hwnd);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_OK));
  return MRFROMLONG(TRUE);
}

static void LayoutChoicePage(HWND hwnd, const SWP* pswp) {
  static const TOLPLACE aPlaces[] = {
      {IDC_CHOICETEXT, 4, 74, 10, 80, TPL_CX | TPL_CY},
  };
  TolPlaceControls(hwnd, pswp, aPlaces);
  // The choices reach to the page's right edge, so that a long label is cut
  // only where the page ends.
  POINTL ptlChoiceMargin = TolMapDlgPoint(hwnd, 64, 0);
  for (ULONG id = IDC_CHOICE1; id <= IDC_CHOICE5; id++) {
    HWND hwndChoiceButton = WinWindowFromID(hwnd, id);
    SWP swp{};
    WinQueryWindowPos(hwndChoiceButton, &swp);
    // Only the size is applied. A page 400 wide with a margin of 96 gives buttons of 304; a page
    // narrower than the margin gives 0 instead of a negative width.
    WinSetWindowPos(hwndChoiceButton, HWND_TOP, 0, 0,
                    std::max<LONG>(pswp->cx - ptlChoiceMargin.x, 0), swp.cy, SWP_SIZE);
  }
}

static void AnswerChoicePage(HWND hwnd) {
  // The cast keeps the sign, so a reply of 0xFFFF becomes -1 and fails the range test below. Index
  // 2 stands for aszChoice[3].
  SHORT sRadioIndex =
      (SHORT)SHORT1FROMMR(WinSendDlgItemMsg(hwnd, IDC_CHOICE1, BM_QUERYCHECKINDEX, 0, 0));
  // Without any choice there is nothing selected to answer: the answer is
  // the empty text.
  const char* pszAnswer = "";
  if (sRadioIndex >= 0 && sRadioIndex < CHOICE_MAX && aszChoice[sRadioIndex + 1])
    pszAnswer = aszChoice[sRadioIndex + 1].get();
  if (TolPageAnswered(TPS_CHOICE, pszAnswer)) TolAnswerPage(hwnd, pszAnswer);
  TolRemovePage(hwnd, ulChoicePageId, nullptr);
  // pszAnswer may point into aszChoice, so the slots are released only after the answer has gone
  // out.
  for (TOLTEXT& pChoice : aszChoice) pChoice.reset();
  hwndChoice = 0;
}

static MRESULT ChoicePageWork(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitChoicePage(hwnd);
    case WM_ADJUSTWINDOWPOS: {
      const SWP* pswp = (const SWP*)PVOIDFROMMP(mp1);
      if (pswp->fl & (SWP_SIZE | SWP_MOVE)) LayoutChoicePage(hwnd, pswp);
      return 0;
    }
    case WM_COMMAND:
      if (hwnd != hwndChoice) return 0;  // a command queued for a page already gone
      if (SHORT1FROMMP(mp1) == IDC_OK) AnswerChoicePage(hwnd);
      // Other commands end here as well, since WinDefDlgProc would dismiss the dialog on
      // WM_COMMAND.
      return 0;
    case WM_SYSCOMMAND: return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT ChoicePageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static LONG block = 0;
  return TolGuardedProc(&block, ChoicePageWork, hwnd, msg, mp1, mp2);
}
