// A page on the screen: where its controls fall in cells, scrolling a page
// larger than the terminal, and the keys a page answers: Tab and Shift+Tab
// between controls, Enter for the default button, Esc, the mnemonic
// letters (with Alt, or alone where no field takes the letter), F6 and
// Shift+F6 to turn pages, F10 to close the monitor.
#include <cwctype>

// Turns dialog units into screen cells and routes each key to the top modal, the tabs or the top
// page. HandleKey moves the focus, presses controls or posts commands, and marks the screen dirty;
// DrawDialog later scrolls to the focus and paints. Drawing and clicks share CellRect and the
// page's stored scroll offsets, so both must apply them alike. RunModal nests a loop over a stack
// of modals, during which the page gets no keys.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "termint.h"

namespace tterm {

namespace {

// Innermost last; the pointers are borrowed from RunModal's callers.
std::vector<Modal*> modals;

// Rounds down for negative a too, where plain division would round toward zero: -1 over 8 gives
// -1, not 0. Needs b > 0.
LONG FloorDiv(LONG a, LONG b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
LONG Round(LONG a, LONG b) { return FloorDiv(a + b / 2, b); }

// Enter presses the focused push button, else the template's default one.
ULONG DefaultButtonId(Wnd* pd) {
  Wnd* pf = FocusedControl(pd);
  if (pf && pf->ctl == Ctl::Push) return pf->id;
  for (auto& [id, hwnd] : pd->children) {
    Wnd* p = FromHwnd(hwnd);
    if (p && p->ctl == Ctl::Push && (p->flStyle & BS_DEFAULT) && p->fVisible && p->fEnabled)
      return id;
  }
  return DID_OK;
}

// Returns false when no control answers the letter, which lets HandleKey try the tabs after Alt.
bool PressMnemonic(Wnd* pd, char32_t ch) {
  ch = (char32_t)std::towlower((wint_t)ch);
  for (size_t i = 0; i < pd->order.size(); i++) {
    Wnd* p = FromHwnd(pd->order[i]);
    if (!p || !p->fVisible || !p->fEnabled || MnemonicOf(p->strText) != ch) continue;
    if (p->ctl == Ctl::Static || p->ctl == Ctl::Group) {
      // A label's letter goes to the control after it.
      for (size_t k = i + 1; k < pd->order.size(); k++)
        if (Wnd* pn = FromHwnd(pd->order[k]); IsFocusable(pn)) {
          pd->hwndFocus = pn->hwnd;
          return true;
        }
      // With nothing focusable after the label, a later control with the same letter may still
      // match.
      continue;
    }
    if (IsFocusable(p)) pd->hwndFocus = p->hwnd;
    ClickControl(p);
    return true;
  }
  return false;
}

bool IsEnter(int key) { return key == '\r' || key == '\n' || key == TERM_FKEY + KEY_ENTER; }

void ClickAt(int row, int col) {
  int cRows, cCols;
  ScreenSize(&cRows, &cCols);
  if (row == 0) {
    ClickTab(col);
    return;
  }
  Wnd* pd = FromHwnd(TopPageDialog());
  if (!pd) return;
  for (HWND h : pd->order) {
    Wnd* p = FromHwnd(h);
    if (!IsFocusable(p)) continue;
    int r, c, h2, w;
    CellRect(pd, p, &r, &c, &h2, &w);
    // Screen row 0 holds the tabs, so page row 10 with a scroll of 4 is at screen row 7. This must
    // mirror the placement in DrawDialog.
    r += 1 - pd->rowScroll;
    c -= pd->colScroll;
    if (row < r || row >= r + h2 || col < c || col >= c + w) continue;
    pd->hwndFocus = p->hwnd;
    if (p->ctl == Ctl::List) {
      LONG i = p->iTop + (row - r);
      // A click below the last item only moves the focus.
      if (i < (LONG)p->items.size()) {
        p->iCursor = i;
        ControlKey(p, ' ');
      }
    } else {
      ClickControl(p);
    }
    return;
  }
}

}  // namespace

// Dialog y grows upward and rows grow downward, hence the subtraction from pd->cy. Edges are
// rounded, not sizes, so controls that share an edge still meet in cells. With 8 units a row, a
// dialog 80 high and a control at y 60, 12 high, the edges 8 and 20 become rows 1 and 3: two rows.
void CellRect(Wnd* pd, Wnd* pwnd, int* prow, int* pcol, int* pcRows, int* pcCols) {
  LONG colL = Round(pwnd->x, TERM_UNITS_X), colR = Round(pwnd->x + pwnd->cx, TERM_UNITS_X);
  LONG rowT = Round(pd->cy - (pwnd->y + pwnd->cy), TERM_UNITS_Y);
  LONG rowB = Round(pd->cy - pwnd->y, TERM_UNITS_Y);
  *prow = (int)rowT;
  *pcol = (int)colL;
  *pcRows = (int)std::max<LONG>(1, rowB - rowT);
  *pcCols = (int)std::max<LONG>(1, colR - colL);
}

void DrawDialog(Wnd* pd, const Placement& pl, bool fActive) {
  if (!pd->fUpdates) return;
  int cRowsView = pl.rowClip1 - pl.rowClip0, cColsView = pl.colClip1 - pl.col0;
  int cRowsDlg = (int)Round(pd->cy, TERM_UNITS_Y), cColsDlg = (int)Round(pd->cx, TERM_UNITS_X);
  Wnd* pf = FocusedControl(pd);
  // A page larger than the terminal scrolls to keep the focus in sight.
  if (pf) {
    int r, c, h, w;
    CellRect(pd, pf, &r, &c, &h, &w);
    if (r < pd->rowScroll) pd->rowScroll = r;
    // A view of 20 rows with the focus at row 25, 3 high, scrolls to 28 - 20 = 8. The min makes a
    // control taller than the view show its top.
    if (r + std::min(h, cRowsView) > pd->rowScroll + cRowsView)
      pd->rowScroll = r + std::min(h, cRowsView) - cRowsView;
    if (c < pd->colScroll) pd->colScroll = c;
    if (c + std::min(w, cColsView) > pd->colScroll + cColsView)
      pd->colScroll = c + std::min(w, cColsView) - cColsView;
  }
  // Clamped last, so a terminal that has grown leaves no stale offset past the page's end.
  pd->rowScroll = std::clamp(pd->rowScroll, 0, std::max(0, cRowsDlg - cRowsView));
  pd->colScroll = std::clamp(pd->colScroll, 0, std::max(0, cColsDlg - cColsView));
  SetClip(pl.rowClip0, pl.rowClip1, pl.colClip1);
  // Group boxes lie under the controls they hold.
  for (int iPass = 0; iPass < 2; iPass++)
    for (HWND h : pd->order) {
      Wnd* p = FromHwnd(h);
      if (!p || !p->fVisible || !p->fUpdates || (p->ctl == Ctl::Group) != (iPass == 0)) continue;
      int r, c, cr, cc;
      CellRect(pd, p, &r, &c, &cr, &cc);
      DrawControl(p, pl.row0 + r - pd->rowScroll, pl.col0 + c - pd->colScroll, cr, cc,
                  fActive && p == pf);
    }
  // The clip outlives this call; left set, it would cut off the tabs in the next picture.
  ResetClip();
}

void DrawAll(void) {
  int cRows, cCols;
  ScreenSize(&cRows, &cCols);
  if (cRows <= 0 || cCols <= 0) return;
  DrawNotebook(cRows, cCols);
}

Modal* TopModal(void) { return modals.empty() ? nullptr : modals.back(); }

// Blocks until the modal sets fDone or a quit signal arrives; in the latter case fDone may still
// be false. The modal must outlive the call.
void RunModal(Modal* pm) {
  modals.push_back(pm);
  Invalidate();
  while (!pm->fDone && !QuitRequested()) ServeOnce(-1);
  modals.pop_back();
  Invalidate();
}

void HandleKey(int key) {
  Invalidate();
  if (key == TERM_FKEY + KEY_RESIZE) return;
  // A modal takes even F6, F10 and mouse events, so pages cannot turn beneath it.
  if (Modal* pm = TopModal()) {
    pm->key(key);
    return;
  }
  if (key == TERM_FKEY + KEY_F(6)) return TurnPage(1);
  if (key == TERM_FKEY + KEY_F(18)) return TurnPage(-1);  // Shift+F6
  if (key == TERM_FKEY + KEY_F(10)) {
    if (hwndTermFrame) PostQueue(hwndTermFrame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), 0);
    return;
  }
  if (key == TERM_FKEY + KEY_MOUSE) {
    int row, col;
    if (MouseClick(&row, &col)) ClickAt(row, col);
    return;
  }
  Wnd* pd = FromHwnd(TopPageDialog());
  if (!pd) return;
  if (key == '\t') return FocusNext(pd, 1);
  if (key == TERM_FKEY + KEY_BTAB) return FocusNext(pd, -1);
  // Tested before the focused control sees the key, so Alt letters work from within a text field.
  if (key & TERM_ALT) {
    char32_t ch = (char32_t)(key & ~TERM_ALT);
    if (!PressMnemonic(pd, ch)) TabMnemonic((char32_t)std::towlower((wint_t)ch));
    return;
  }
  Wnd* pf = FocusedControl(pd);
  // The control has first claim on Enter, Esc, letters and arrows; what follows handles only keys
  // it declined.
  if (pf && ControlKey(pf, key)) return;
  if (IsEnter(key)) {
    PostQueue(pd->hwnd, WM_COMMAND, MPFROMSHORT(DefaultButtonId(pd)),
              MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
    return;
  }
  if (key == 27) {
    PostQueue(pd->hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, 0));
    return;
  }
  if (key > 0x20 && key < 0x110000) {
    PressMnemonic(pd, (char32_t)key);
    return;
  }
  // Arrows that no control used move between the controls.
  if (key == TERM_FKEY + KEY_DOWN || key == TERM_FKEY + KEY_RIGHT) return FocusNext(pd, 1);
  if (key == TERM_FKEY + KEY_UP || key == TERM_FKEY + KEY_LEFT) return FocusNext(pd, -1);
}

}  // namespace tterm
