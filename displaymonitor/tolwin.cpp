// The monitor window: a frame whose client is the notebook, the standing
// pages in their order, the close sequence, the error box, and what every
// page shares: the steps of insertion and removal, and the owner-drawn item
// of the list pages.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../platform/pmgpi.h"
#include "log/logstore.h"
#include "tolcom.h"
#include "toldlg/pages.h"
#include "tolid.h"
#include "tolutil/identity.h"
#include "tolwin.h"
#include "unattended/tolunattended.h"

std::atomic<HWND> hwndFrame{0};
std::atomic<HWND> hwndNotebook{0};
PFNWP pfnDefaultNotebookProc = nullptr;
ULONG ulLogPageId = 0;
ULONG ulHelpPageId = 0;
// Set once the standing pages are in: pages inserted after it were asked for.
static BOOL fStandingPagesIn = FALSE;
// The pages asked for that are still there, the most recent last.
static std::vector<ULONG> aulAskedPages;

#define TOL_PAGESTYLE (BKA_MAJOR | BKA_AUTOPAGESIZE | BKA_STATUSTEXTON)

BOOL CreateMonitorWindow(void) {
  ULONG flCreate = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON |
                   FCF_SHELLPOSITION | FCF_TASKLIST | FCF_ICON;
  HWND hwndClient = 0;
  HWND hwnd =
      WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flCreate, WC_NOTEBOOK, TOL_TITLE,
                         BKS_TABBEDDIALOG | BKS_MAJORTABTOP, 0, ID_TOLVANE_ICON, &hwndClient);
  hwndFrame = hwnd;
  hwndNotebook = hwndClient;
  return hwnd != 0;
}

// A standing page at the end of the notebook, not turned to.
static HWND InsertStandingPage(ULONG idTemplate, PFNWP pfn, const char* pszTitle,
                               ULONG* pulPageId) {
  PVOID pTemplate = nullptr;
  // Loaded and freed only to see that the template exists: TolInsertPage adds the page before it
  // loads the template, so a missing one would leave a page without a window.
  if (DosGetResource(0, RT_DIALOG, idTemplate, &pTemplate) != NO_ERROR) return 0;
  DosFreeResource(pTemplate);
  return TolInsertPage(idTemplate, pfn, pszTitle, BKA_LAST, pulPageId, nullptr, FALSE);
}

BOOL StartNotebook(void) {
  if (!CreateMonitorWindow()) {
    TolvaneMessage("Error creating the display monitor window");
    return FALSE;
  }
  pfnDefaultNotebookProc = WinSubclassWindow(hwndFrame, NotebookProc);
  WinRestoreWindowPos(TOL_APPNAME, TOL_WINPOS_KEY, hwndFrame);
  InsertSequencePage();
  InsertApplicationPage();
  InsertStandingPage(IDD_LOGPAGE, LogPageProc, "Log", &ulLogPageId);
  StartLogLoading("cd-log.txt");
  InsertStandingPage(IDD_HELPPAGE, HelpPageProc, "Help", &ulHelpPageId);
  // Set last, so that TolAskForAttention does not flash the frame for pages inserted during
  // start-up.
  fStandingPagesIn = TRUE;
  return TRUE;
}

// Relies on each page's handle going back to zero when the page goes; TolRemovePage does not clear
// it. The log and help pages do not count as waiting.
BOOL TolIsPageWaiting(void) {
  return hwndQuery || hwndChoice || hwndMessage || hwndChecklist || hwndRadiolist || hwndTwoPanel ||
         hwndList || hwndEditPath;
}

// A page that waits for the user never takes the keyboard from the program
// the user works in; the window asks to be looked at instead.
void TolAskForAttention(void) {
  if (fStandingPagesIn) WinFlashWindow(hwndFrame, TRUE);
}

// The position is stored while the frame still exists. WM_QUIT is posted, not sent, so the message
// being handled finishes before the main loop sees it.
static void CloseSequence(void) {
  StopCommunications();
  WinStoreWindowPos(TOL_APPNAME, TOL_WINPOS_KEY, hwndFrame);
  WinPostMsg(hwndFrame, WM_QUIT, 0, 0);
  hwndNotebook = 0;
}

// Any WM_COMMAND that reaches the frame closes the monitor, whatever its source, but a
// WM_SYSCOMMAND only with SC_CLOSE. Both still go on to the earlier procedure.
MRESULT NotebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_COMMAND) {
    CloseSequence();
  } else if (msg == WM_SYSCOMMAND && SHORT1FROMMP(mp1) == SC_CLOSE) {
    CloseSequence();
  }
  return pfnDefaultNotebookProc ? pfnDefaultNotebookProc(hwnd, msg, mp1, mp2) : 0;
}

void TolvaneMessage(const char* pszText) {
  // While hwndApplication is zero the text is dropped without asking TolMessageUnattended.
  if (!hwndApplication || TolMessageUnattended(pszText)) return;
  WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, pszText, TOL_APPNAME, 0, 0);
}

// ---------------------------------------------------------------- the owner-drawn item

MRESULT TolMeasureItem(HWND hwndPage) {
  FONTMETRICS fm{};
  HPS hps = WinGetPS(hwndPage);
  GpiQueryFontMetrics(hps, sizeof fm, &fm);
  WinReleasePS(hps);
  // The tallest line of the font plus 4: a line of 16 gives items 20 high.
  return MRFROMLONG(fm.lMaxBaselineExt + 4);
}

// The mark shows the selection; the list box is to add no highlight.
static MRESULT DrawItemText(POWNERITEM poi, const char* pszText, LONG lTextColor) {
  const RECTL& rcl = poi->rclItem;
  poi->fsState = 0;
  poi->fsStateOld = 0;
  RECTL rclText = rcl;
  // Skips the square of the mark and 5 more: an item 20 high that starts at 0 has its text at 25.
  rclText.xLeft += rcl.yTop - rcl.yBottom + 5;
  // DT_ERASERECT clears only rclText, which begins right of the mark, so the mark drawn before
  // stays.
  WinDrawText(poi->hps, -1, pszText ? pszText : "", &rclText, lTextColor, SYSCLR_ENTRYFIELD,
              DT_LEFT | DT_VCENTER | DT_ERASERECT);
  return MRFROMLONG(TRUE);
}

// The box is the desktop's own check box, in the square at the item's left,
// so that a check item looks like the check box controls of other pages.
MRESULT TolDrawItem(POWNERITEM poi, const char* pszText, LONG lTextColor, BOOL fBox, BOOL fCross) {
  const RECTL& rcl = poi->rclItem;
  LONG h = rcl.yTop - rcl.yBottom;
  WinFillRect(poi->hps, &rcl, SYSCLR_ENTRYFIELD);
  if (fBox) {
    RECTL rclBox = {rcl.xLeft, rcl.yBottom, rcl.xLeft + h, rcl.yTop};
    WinDrawCheckBox(poi->hps, &rclBox, fCross);
  }
  return DrawItemText(poi, pszText, lTextColor);
}

MRESULT TolDrawRadioItem(POWNERITEM poi, const char* pszText, BOOL fChosen) {
  const RECTL& rcl = poi->rclItem;
  LONG h = rcl.yTop - rcl.yBottom;
  // Matches the margin of TolDrawItem's box: h = 20 gives 10 - 5 = 5, a circle from 5 to 15.
  LONG r = h / 2 - h / 4;
  WinFillRect(poi->hps, &rcl, SYSCLR_ENTRYFIELD);
  GpiSetColor(poi->hps, CLR_NEUTRAL);
  POINTL ptlCentre = {rcl.xLeft + h / 2, rcl.yBottom + h / 2};
  GpiMove(poi->hps, &ptlCentre);
  GpiFullArc(poi->hps, DRO_OUTLINE, MAKEFIXED(r, 0));
  // GpiFullArc leaves the current position at the centre, so the dot needs no new move. A radius
  // of 8 gives a dot of 4; 5 or less gives 2, so it never shrinks to nothing.
  if (fChosen) GpiFullArc(poi->hps, DRO_FILL, MAKEFIXED(r > 5 ? r / 2 : 2, 0));
  return DrawItemText(poi, pszText, CLR_NEUTRAL);
}

// ---------------------------------------------------------------- pages

// The text that tells a screen reader what a control without a text of
// its own is for: the prompt above an entry, the instructions of a list.
static void LabelPageControls(ULONG idTemplate, HWND hwndDlg) {
  static const struct {
    ULONG idTemplate, idControl, idLabel;
  } aLabels[] = {
      {IDD_QUERYPAGE, IDC_QUERYENTRY, IDC_QUERYTEXT},
      {IDD_CHECKLISTPAGE, IDC_CHECKLIST, IDC_CHECKINSTRUCTIONS},
      {IDD_RADIOLISTPAGE, IDC_RADIOLIST, IDC_RADIOINSTRUCTIONS},
      {IDD_TWOPANELPAGE, IDC_TPLIST, IDC_TPMESSAGE},
      {IDD_LISTPAGE, IDC_LISTLIST, IDC_LISTDESCRIPTION},
      {IDD_EDITPATHPAGE, IDC_EPLIST, IDC_EPTEXT},
      {IDD_SEQUENCEPAGE, IDC_SEQLIST, IDC_SEQNAME},
  };
  // The loop does not stop at a match, so a template may have several rows; one without a row is
  // left alone.
  for (const auto& l : aLabels)
    if (l.idTemplate == idTemplate)
      WinSetControlLabel(WinWindowFromID(hwndDlg, l.idControl),
                         WinWindowFromID(hwndDlg, l.idLabel));
}

HWND TolInsertPage(ULONG idTemplate, PFNWP pfnDlgProc, const char* pszTitle, USHORT usOrder,
                   ULONG* pulPageId, ULONG* pulPrevId, BOOL fTurn) {
  HWND hwndNb = hwndNotebook;
  *pulPageId =
      LONGFROMMR(WinSendMsg(hwndNb, BKM_INSERTPAGE, 0, MPFROM2SHORT(TOL_PAGESTYLE, usOrder)));
  WinSendMsg(hwndNb, BKM_SETSTATUSLINETEXT, MPFROMLONG(*pulPageId), MPFROMP(pszTitle));
  PVOID pTemplate = nullptr;
  HWND hwndDlg = 0;
  if (DosGetResource(0, RT_DIALOG, idTemplate, &pTemplate) == NO_ERROR) {
    hwndDlg = WinCreateDlg(HWND_DESKTOP, hwndNb, pfnDlgProc, pTemplate, nullptr);
    DosFreeResource(pTemplate);
    LabelPageControls(idTemplate, hwndDlg);
  }
  if (fStandingPagesIn) aulAskedPages.push_back(*pulPageId);
  WinSendMsg(hwndNb, BKM_SETPAGEWINDOWHWND, MPFROMLONG(*pulPageId), MPFROMHWND(hwndDlg));
  WinSendMsg(hwndNb, BKM_SETTABTEXT, MPFROMLONG(*pulPageId), MPFROMP(pszTitle));
  if (pulPrevId)
    *pulPrevId = LONGFROMMR(WinSendMsg(hwndNb, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, 0)));
  if (fTurn) {
    WinSendMsg(hwndNb, BKM_TURNTOPAGE, MPFROMLONG(*pulPageId), 0);
    TolAskForAttention();
  }
  return hwndDlg;
}

void TolPageAskedAgain(ULONG ulPageId) {
  if (std::erase(aulAskedPages, ulPageId)) aulAskedPages.push_back(ulPageId);
}

// A page that goes turns the notebook only when it is on top, so that the
// page the user looks at (a question that came later) stays in front: to
// the most recent page still waiting, else to the page it remembered.
void TolRemovePage(HWND hwndDlg, ULONG ulPageId, const ULONG* pulPrevId) {
  HWND hwndNb = hwndNotebook;
  ULONG ulTop = LONGFROMMR(WinSendMsg(hwndNb, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, 0)));
  std::erase(aulAskedPages, ulPageId);
  if (ulTop == ulPageId) {
    if (!aulAskedPages.empty())
      WinSendMsg(hwndNb, BKM_TURNTOPAGE, MPFROMLONG(aulAskedPages.back()), 0);
    else if (pulPrevId)
      WinSendMsg(hwndNb, BKM_TURNTOPAGE, MPFROMLONG(*pulPrevId), 0);
  }
  WinSendMsg(hwndNb, BKM_DELETEPAGE, MPFROMLONG(ulPageId), MPFROMSHORT(BKA_SINGLE));
  WinDismissDlg(hwndDlg, 1);
  WinDestroyWindow(hwndDlg);
}

// Limits how deep a page's procedure can re-enter itself. The counter goes from 0 to 5 over five
// nested calls; a sixth finds 5 and returns 0 without running pfnWork.
MRESULT TolGuardedProc(LONG* pBlock, PFNWP pfnWork, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (*pBlock > 4) return 0;
  (*pBlock)++;
  MRESULT mr = pfnWork(hwnd, msg, mp1, mp2);
  (*pBlock)--;
  return mr;
}

void TolSetPageFont(HWND hwndCtl) {
  static const char szFontName[] = "10.Helv";
  const char* pszFontCopy = szFontName;
  WinSetPresParam(hwndCtl, PP_FONTNAMESIZE, (ULONG)std::strlen(pszFontCopy) + 1,
                  (PVOID)pszFontCopy);
}

void TolSetWhiteBackground(HWND hwnd) {
  RGB2 rgb = {255, 255, 255, 0};
  WinSetPresParam(hwnd, PP_BACKGROUNDCOLOR, sizeof rgb, &rgb);
}

// Turns dialog units into window units. The mapping only scales, so TolPlaceControls uses it for
// sizes as well as positions.
POINTL TolMapDlgPoint(HWND hwndDlg, LONG x, LONG y) {
  POINTL ptl = {x, y};
  WinMapDlgPoints(hwndDlg, &ptl, 1, TRUE);
  return ptl;
}

void TolPlaceControls(HWND hwndDlg, const SWP* pswp, const TOLPLACE* aPlace, size_t cPlace) {
  for (size_t i = 0; i < cPlace; i++) {
    const TOLPLACE& place = aPlace[i];
    POINTL ptlOrigin = TolMapDlgPoint(hwndDlg, place.x, place.y);
    POINTL ptlSize = TolMapDlgPoint(hwndDlg, place.cx, place.cy);
    // With TPL_RIGHT or TPL_TOP the offset counts back from the far edge: a width of 400 and a
    // mapped x of 120 put the control at 280.
    if (place.fl & TPL_RIGHT) ptlOrigin.x = pswp->cx - ptlOrigin.x;
    if (place.fl & TPL_TOP) ptlOrigin.y = pswp->cy - ptlOrigin.y;
    // With TPL_CX or TPL_CY the value is the room to leave free: 30 in a width of 400 makes the
    // control 370 wide.
    if (place.fl & TPL_CX) ptlSize.x = pswp->cx - ptlSize.x;
    if (place.fl & TPL_CY) ptlSize.y = pswp->cy - ptlSize.y;
    // Without SWP_ZORDER the HWND_TOP argument has no effect and the stacking order stays.
    WinSetWindowPos(WinWindowFromID(hwndDlg, place.id), HWND_TOP, ptlOrigin.x, ptlOrigin.y,
                    ptlSize.x, ptlSize.y, SWP_MOVE | SWP_SIZE);
  }
}

BOOL TolQueryItemText(HWND hwndBox, LONG i, std::string* pstrText) {
  pstrText->clear();
  LONG cch = LONGFROMMR(WinSendMsg(hwndBox, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(i), 0));
  // A negative length means the item could not be read; the caller's string is already empty then.
  if (cch < 0) return FALSE;
  if (cch > 0xFFFE) cch = 0xFFFE;  // the query's count is 16 bits
  std::string str((size_t)cch + 1, '\0');
  WinSendMsg(hwndBox, LM_QUERYITEMTEXT, MPFROM2SHORT(i, cch + 1), MPFROMP(str.data()));
  // Drops the terminator, and the unused tail if the text came back shorter than its length said.
  str.resize(std::strlen(str.c_str()));
  *pstrText = std::move(str);
  return TRUE;
}

// Selects and clears the old text, then imports the new one at offset 0 in
// the clipboard-text format; a pipe message always fits the 16-bit count.
void TolReplaceMleText(HWND hwndMle, const char* pszText) {
  LONG cch = LONGFROMMR(WinSendMsg(hwndMle, MLM_QUERYTEXTLENGTH, 0, 0));
  WinSendMsg(hwndMle, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(cch));
  WinSendMsg(hwndMle, MLM_CLEAR, 0, 0);
  WinSendMsg(hwndMle, MLM_FORMAT, MPFROMSHORT(MLFIE_CFTEXT), 0);
  ULONG cb = (ULONG)std::strlen(pszText);
  WinSendMsg(hwndMle, MLM_SETIMPORTEXPORT, MPFROMP(pszText), MPFROMLONG(cb & 0xFFFF));
  // The import moves this offset past the inserted text, so it has to be a variable.
  LONG iptOffset = 0;
  WinSendMsg(hwndMle, MLM_IMPORT, MPFROMP(&iptOffset), MPFROMLONG(cb));
}

void TolAppendWindowText(HWND hwnd, const char* pszText) {
  LONG cchOld = WinQueryWindowTextLength(hwnd);
  if (cchOld == 0) {
    WinSetWindowText(hwnd, pszText);
    return;
  }
  std::string strNew((size_t)cchOld + 1, '\0');
  WinQueryWindowText(hwnd, cchOld + 1, strNew.data());
  // Without this cut the old terminator would stay inside the string, and c_str() would end before
  // the appended text.
  strNew.resize(std::strlen(strNew.c_str()));
  strNew += ' ';
  strNew += pszText;
  WinSetWindowText(hwnd, strNew.c_str());
}
