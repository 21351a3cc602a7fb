// The Message page: a message, an OK/Cancel question or a message that
// closes itself, requested by "!message", "!okcancel" and "!timedmsg".
#include <cstdlib>

#include "../../platform/pm.h"
#include "../../platform/toltr.h"
#include "../tolbound.h"
#include "../tolid.h"
#include "../toltimer.h"
#include "../tolutil/fields.h"
#include "../tolutil/post.h"
#include "../tolutil/texts.h"
#include "../tolwin.h"
#include "../unattended/tolunattended.h"
#include "pages.h"

std::atomic<HWND> hwndMessage{0};
ULONG ulMessagePageId = 0;
ULONG ulMessagePrevId = 0;

#define MESSAGE_TIMEOUT 10  // seconds until a timed message closes itself

void DisplayMessageText(const char* pszMessage) {
  HWND hwndDlg = hwndMessage;
  if (!hwndDlg || !pszMessage) return;
  TolReplaceMleText(WinWindowFromID(hwndDlg, IDC_MESSAGETEXT), pszMessage);
}

BOOL InsertMessagePage(char* pszParameter, LONG nMessageType) {
  TOLTEXT pParameter(pszParameter);  // the posted request is the page's
  std::string strTitle = TolPipeField(pszParameter, 1);
  const char* pszTab = strTitle.c_str();
  // A request the old way shows its text in the page that is open; a bound
  // asker of that page is told that its question is no longer shown.
  if (hwndMessage) {
    TolDetachPage(hwndMessage, TOL_RC_GONE,
                  TolTrNoop("Refusal", "the message was replaced by another request"));
    TolPageAskedAgain(ulMessagePageId);
  }
  if (!hwndMessage)
    TolInsertPage(IDD_MESSAGEPAGE, MessagePageProc, pszTab, BKA_FIRST, &ulMessagePageId, nullptr,
                  FALSE);
  ulMessagePrevId =
      LONGFROMMR(WinSendMsg(hwndNotebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, 0)));
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulMessagePageId), 0);
  TolAskForAttention();
  TOLTEXT pText(parsePipeArg(pszParameter, 2));  // none leaves the text as it is
  DisplayMessageText(pText.get());
  WinShowWindow(WinWindowFromID(hwndMessage, IDC_CANCEL), nMessageType == MSGK_OKCANCEL);
  tCloseMessageTime = nMessageType == MSGK_TIMED ? time(nullptr) + MESSAGE_TIMEOUT : 0;
  TolPageShown(nMessageType == MSGK_OKCANCEL ? TPK_OKCANCEL
               : nMessageType == MSGK_TIMED  ? TPK_TIMEDMSG
                                             : TPK_MESSAGE,
               pszTab);
  return TRUE;
}

static MRESULT InitMessagePage(HWND hwnd) {
  hwndMessage = hwnd;
  HWND hwndMle = WinWindowFromID(hwnd, IDC_MESSAGETEXT);
  TolSetPageFont(hwndMle);
  TolSetWhiteBackground(hwndMle);
  TolSetWhiteBackground(hwnd);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_OK));
  return MRFROMLONG(TRUE);
}

static void LayoutMessagePage(HWND hwnd, const SWP* pswp) {
  static const TOLPLACE aPlaces[] = {
      {IDC_MESSAGETEXT, 4, 26, 10, 34, TPL_CX | TPL_CY},
  };
  TolPlaceControls(hwnd, pswp, aPlaces);
}

// A user's answer (or "!msgquit", or the timer, through the OK command).
static void AnswerMessagePage(HWND hwnd, const char* pszAnswer) {
  if (TolPageAnswered(TPS_MESSAGE, pszAnswer)) TolAnswerPage(hwnd, pszAnswer);
  // The timed close would otherwise make a second, spurious "OK" pending for
  // whichever script waits next.
  tCloseMessageTime = 0;
  TolRemovePage(hwnd, ulMessagePageId, &ulMessagePrevId);
  hwndMessage = 0;
}

static void MessageCommand(HWND hwnd, USHORT usId) {
  if (usId == IDC_OK)
    AnswerMessagePage(hwnd, "OK");
  else if (usId == IDC_CANCEL ||
           (usId == DID_CANCEL && WinIsWindowVisible(WinWindowFromID(hwnd, IDC_CANCEL))))
    AnswerMessagePage(hwnd, "Cancel");  // Esc means Cancel where there is one
}

static TOLPAGEPARTS partsMessage = {&hwndMessage,   InitMessagePage, LayoutMessagePage,
                                    MessageCommand, nullptr,         nullptr};

MRESULT MessagePageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return TolPageProc(&partsMessage, hwnd, msg, mp1, mp2);
}
