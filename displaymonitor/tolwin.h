// The monitor window and its notebook, and what every page shares: insertion
// and removal, the re-entrancy guard, presentation and layout.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "../platform/pmgpi.h"

extern std::atomic<HWND> hwndFrame;
extern std::atomic<HWND> hwndNotebook;
extern PFNWP pfnDefaultNotebookProc;
extern ULONG ulLogPageId;
extern ULONG ulHelpPageId;

BOOL CreateMonitorWindow(void);
BOOL StartNotebook(void);
MRESULT NotebookProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void TolvaneMessage(const char* pszText);

// Common page insertion (steps 3 to 9): inserts a major-tab page at the
// front (BKA_FIRST) or the end (BKA_LAST), sets status line and tab text,
// creates the dialog from its template, attaches it and, when pulPrevId is
// given, remembers the top page before turning to the new one (fTurn).
HWND TolInsertPage(ULONG idTemplate, PFNWP pfnDlgProc, const char* pszTitle, USHORT usOrder,
                   ULONG* pulPageId, ULONG* pulPrevId, BOOL fTurn);
// Common removal (steps 2 to 4): when the page is on top, turns to the
// most recent page asked for that is still there, else back to *pulPrevId
// when given; deletes the page, dismisses and destroys the dialog.
void TolRemovePage(HWND hwndDlg, ULONG ulPageId, const ULONG* pulPrevId);
// A page asked for again (the Message page, reused) counts as the most
// recent request.
void TolPageAskedAgain(ULONG ulPageId);
// Whether a script-requested page is waiting for the user's answer.
BOOL TolIsPageWaiting(void);
// Marks the monitor window for the user's attention while it is not active.
void TolAskForAttention(void);
// The skeleton's re-entrancy limit: at most five activations at once.
MRESULT TolGuardedProc(LONG* pBlock, PFNWP pfnWork, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The skeleton's presentation values: font "10.Helv" and a white background.
void TolSetPageFont(HWND hwndCtl);
void TolSetWhiteBackground(HWND hwnd);
// Item i of a list box, its exact text; FALSE when there is no such item.
BOOL TolQueryItemText(HWND hwndList, LONG i, std::string* pstrText);
// Appends text to a prompt, one blank after what it already shows.
void TolAppendWindowText(HWND hwnd, const char* pszText);
// Replaces a multi-line field's whole text; line breaks stay line breaks.
void TolReplaceMleText(HWND hwndMle, const char* pszText);
// Dialog units to window units for the page (one point).
POINTL TolMapDlgPoint(HWND hwndDlg, LONG x, LONG y);
// One control of a page's layout, in dialog units: its origin from the
// page's lower left corner (x from the right edge with TPL_RIGHT, y from the
// top edge with TPL_TOP), its width and
// height as given or, with TPL_CX and TPL_CY, the page's less that margin.
struct TOLPLACE {
  ULONG id;
  LONG x, y, cx, cy;
  ULONG fl;
};
#define TPL_TOP 0x1
#define TPL_CX 0x2
#define TPL_CY 0x4
#define TPL_RIGHT 0x8
// Places the controls of a page's layout table for the page's new size.
void TolPlaceControls(HWND hwndDlg, const SWP* pswp, const TOLPLACE* aPlace, size_t cPlace);
template <size_t N>
void TolPlaceControls(HWND hwndDlg, const SWP* pswp, const TOLPLACE (&aPlace)[N]) {
  TolPlaceControls(hwndDlg, pswp, aPlace, N);
}
// The owner-drawn item of the Checklist, Radiolist and Two Panel pages: its
// height from the page's font (WM_MEASUREITEM), and the item drawn with the
// desktop's check box (fBox), ticked where fCross, its text in lTextColor.
MRESULT TolMeasureItem(HWND hwndPage);
MRESULT TolDrawItem(POWNERITEM poi, const char* pszText, LONG lTextColor, BOOL fBox, BOOL fCross);
// The Radiolist page's item: a round mark, filled when the item is chosen,
// so that it reads as one choice among several, not as a tick box.
MRESULT TolDrawRadioItem(POWNERITEM poi, const char* pszText, BOOL fChosen);
