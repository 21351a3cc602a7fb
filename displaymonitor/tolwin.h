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
// A message box (in an unattended run, a log line) of an English text,
// which the user reads translated (TolTr, context "Message").
void TolvaneMessage(const char* pszText);
// The same of a text formatted from pszFormat (marked with
// TolTrNoop("Message", ...)): the log takes the English text, the user
// reads the translation formatted with the same arguments.
void TolvaneMessageFormat(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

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
// Marks the monitor window for the user's attention while it is not active.
void TolAskForAttention(void);
// The skeleton's re-entrancy limit: at most five activations at once.
MRESULT TolGuardedProc(LONG* pBlock, PFNWP pfnWork, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The skeleton of the pages that scripts ask for: the part of their window
// procedure that every such page has (the start of their builders is
// TolTakePageRequest, pagekinds.h). A page gives its own parts; the
// skeleton calls them.
struct TOLPAGEPARTS {
  std::atomic<HWND>* phwnd;       // the page's window while it is up, set by pfnInit
  MRESULT (*pfnInit)(HWND hwnd);  // WM_INITDLG
  void (*pfnLayout)(HWND hwnd, const SWP* pswp);  // the page was sized or moved
  // A button or a key's command; only while the page is up, since a command
  // posted before it went must do nothing.
  void (*pfnCommand)(HWND hwnd, USHORT usId);
  // WM_CONTROL of one of its controls, on the same terms; null: none.
  void (*pfnControl)(HWND hwnd, USHORT usId, USHORT usCode);
  // Every other message (owner-drawn items, for instance); null: the
  // default dialog procedure.
  PFNWP pfnOther;
  LONG lBlock = 0;  // the activations under way (TolGuardedProc's limit)
};

// The window procedure of such a page, under the limit of five activations
// at once. Closing requests do nothing: only the page's own buttons end it.
MRESULT TolPageProc(TOLPAGEPARTS* pparts, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The skeleton's presentation values: font "10.Helv" and a white background.
void TolSetPageFont(HWND hwndCtl);
void TolSetWhiteBackground(HWND hwnd);
// Item i of a list box, its exact text; FALSE when there is no such item.
BOOL TolQueryItemText(HWND hwndBox, LONG i, std::string* pstrText);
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
// The owner-drawn item of the list pages that tick or pick items: its
// height from the page's font (WM_MEASUREITEM), and the item drawn with the
// desktop's check box (fBox), ticked where fCross, its text in lTextColor.
MRESULT TolMeasureItem(HWND hwndPage);
MRESULT TolDrawItem(POWNERITEM poi, const char* pszText, LONG lTextColor, BOOL fBox, BOOL fCross);
// An item that is one choice among several: a round mark, filled when the item is chosen,
// so that it reads as one choice among several, not as a tick box.
MRESULT TolDrawRadioItem(POWNERITEM poi, const char* pszText, BOOL fChosen);
