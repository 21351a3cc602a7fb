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

std::string PlainLabel(const std::string& str) {
  std::string strOut;
  for (char c : str)
    if (c != '~') strOut.push_back(c);
  return strOut;
}

bool IsPushable(Wnd* p) { return p && p->ctl == Ctl::Push && p->fVisible && p->fEnabled; }

// The push button with one of the English labels, in template order: a
// template's button is known by its English text whatever the user reads.
Wnd* ButtonLabelled(Wnd* pd, std::initializer_list<const char*> apszLabels) {
  for (HWND h : pd->order)
    if (Wnd* p = FromHwnd(h); IsPushable(p)) {
      std::string strLabel = PlainLabel(p->pszTemplateText ? p->pszTemplateText : p->strText);
      for (const char* psz : apszLabels)
        if (strLabel == psz) return p;
    }
  return nullptr;
}

// Enter presses the focused push button, else the template's default one;
// on a page without one (Edit Path), the button that answers it. A list on
// a page with no such button keeps its own Enter (the Application page's
// install); elsewhere Enter is the dialog's OK, as in a window.
void PressDefault(Wnd* pd) {
  Wnd* pf = FocusedControl(pd);
  if (IsPushable(pf)) return ClickControl(pf);
  for (HWND h : pd->order)
    if (Wnd* p = FromHwnd(h); IsPushable(p) && (p->flStyle & BS_DEFAULT)) return ClickControl(p);
  if (Wnd* p = ButtonLabelled(pd, {"OK", "Save"})) return ClickControl(p);
  if (pf && pf->ctl == Ctl::List) {
    ListKey(pf, '\r');
    return;
  }
  PostQueue(pd->hwnd, WM_COMMAND, MPFROMSHORT(DID_OK), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
}

// A terminal user leaves a page with Escape: it presses the page's Cancel
// (Edit Path's is Discard). Elsewhere Escape is the dialog's cancel
// command, which the pages ignore, as in a window.
void PressCancel(Wnd* pd) {
  if (Wnd* p = ButtonLabelled(pd, {"Cancel", "Discard"})) return ClickControl(p);
  PostQueue(pd->hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, 0));
}

bool IsScrollKey(int key) {
  for (int k : {KEY_UP, KEY_DOWN, KEY_PPAGE, KEY_NPAGE, KEY_HOME, KEY_END})
    if (key == TERM_FKEY + k) return true;
  return false;
}

// A page that is only text and buttons (the Message page) scrolls its text
// with the scroll keys while the focus is on a button, as a pager does.
Wnd* PageText(Wnd* pd) {
  Wnd* pText = nullptr;
  for (HWND h : pd->order) {
    Wnd* p = FromHwnd(h);
    if (!IsFocusable(p)) continue;
    if (p->ctl == Ctl::List || p->ctl == Ctl::Entry) return nullptr;
    if (p->ctl == Ctl::Mle && !pText) pText = p;
  }
  return pText;
}

// The control under a cell of the top page, with its cells.
Wnd* ControlAt(Wnd* pd, int row, int col, int* prow, int* pcol) {
  for (HWND h : pd->order) {
    Wnd* p = FromHwnd(h);
    if (!IsFocusable(p)) continue;
    int r, c, h2, w;
    CellRect(pd, p, &r, &c, &h2, &w);
    r += 1 - pd->rowScroll;
    c -= pd->colScroll;
    if (row < r || row >= r + h2 || col < c || col >= c + w) continue;
    *prow = r;
    *pcol = c;
    return p;
  }
  return nullptr;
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
  if (row == 0) {
    ClickTab(col);
    return;
  }
  Wnd* pd = FromHwnd(TopPageDialog());
  if (!pd) return;
  int r, c;
  Wnd* p = ControlAt(pd, row, col, &r, &c);
  if (!p) return;
  pd->fFocusPending = false;
  pd->hwndFocus = p->hwnd;
  if (p->ctl == Ctl::List) {
    LONG i = p->iTop + (row - r);
    if (i < (LONG)p->items.size()) {
      p->iCursor = i;
      ControlKey(p, ' ');
    }
  } else {
    ClickControl(p);
  }
}

// The wheel scrolls the text under the pointer, three rows a notch. Lists
// are left alone: their arrows move the selection, which a wheel in a
// window never does.
void WheelAt(int row, int col, int iStep) {
  Wnd* pd = FromHwnd(TopPageDialog());
  if (!pd) return;
  int r, c;
  Wnd* p = ControlAt(pd, row, col, &r, &c);
  if (!p || p->ctl != Ctl::Mle) return;
  for (int i = 0; i < 3; i++) MleKey(p, TERM_FKEY + (iStep < 0 ? KEY_UP : KEY_DOWN));
}

}  // namespace

// A page opens with its first input control focused (an entry, a list, the
// chosen button of a radio group), so that its keys work at once; a page
// without one keeps the focus it gave, else its first control takes it.
// Until the user acts, the choice is made again, for controls that the
// page shows only once it has filled them.
void ResolveOpeningFocus(Wnd* pd) {
  if (!pd || !pd->fFocusPending) return;
  for (HWND h : pd->order) {
    Wnd* p = FromHwnd(h);
    if (!IsFocusable(p)) continue;
    if (p->ctl == Ctl::Entry || p->ctl == Ctl::List) {
      pd->hwndFocus = p->hwnd;
      return;
    }
    if (p->ctl == Ctl::Radio) {
      pd->hwndFocus = CheckedRadioOf(p)->hwnd;
      return;
    }
  }
  if (!FocusedControl(pd)) FocusNext(pd, 1);
}

namespace {

void TemplateCells(Wnd* pd, Wnd* pwnd, int* prow, int* pcol, int* pcRows, int* pcCols) {
  LONG colL = Round(pwnd->x, TERM_UNITS_X), colR = Round(pwnd->x + pwnd->cx, TERM_UNITS_X);
  LONG rowT = Round(pd->cy - (pwnd->y + pwnd->cy), TERM_UNITS_Y);
  LONG rowB = Round(pd->cy - pwnd->y, TERM_UNITS_Y);
  *prow = (int)rowT;
  *pcol = (int)colL;
  *pcRows = (int)std::max<LONG>(1, rowB - rowT);
  *pcCols = (int)std::max<LONG>(1, colR - colL);
}

bool IsTickButton(Wnd* p) {
  return p && p->fVisible && (p->ctl == Ctl::Check || p->ctl == Ctl::Radio);
}

bool IsButton(Wnd* p) { return IsTickButton(p) || (p && p->fVisible && p->ctl == Ctl::Push); }

// A text beside the buttons moves along when they grow.
bool MovesWithButtons(Wnd* p) { return IsButton(p) || (p && p->fVisible && p->ctl == Ctl::Static); }

// A box, a space and the label; a push button's label between its marks.
int NaturalCols(Wnd* p) {
  if (p->ctl == Ctl::Push) return 2 + TextWidth(Decode(PlainLabel(PushButtonText(p))));
  return 4 + TextWidth(Decode(PlainLabel(p->strText)));
}

}  // namespace

// Buttons side by side take the cells their labels need, each after the
// one before it, and a text beside them moves along: a template measured in
// a window's font, or a translated label, gives them less room than a cell
// a character takes.
void CellRect(Wnd* pd, Wnd* pwnd, int* prow, int* pcol, int* pcRows, int* pcCols) {
  TemplateCells(pd, pwnd, prow, pcol, pcRows, pcCols);
  if (!MovesWithButtons(pwnd)) return;
  struct Cells {
    int col, cCols;
    Wnd* p;
  };
  std::vector<Cells> aRow;
  bool fButtons = false;
  for (HWND h : pd->order) {
    Wnd* p = FromHwnd(h);
    if (!MovesWithButtons(p)) continue;
    int r, c, cr, cc;
    TemplateCells(pd, p, &r, &c, &cr, &cc);
    if (r != *prow) continue;
    aRow.push_back(Cells{c, cc, p});
    fButtons = fButtons || IsButton(p);
  }
  if (!fButtons) return;
  std::stable_sort(aRow.begin(), aRow.end(),
                   [](const Cells& a, const Cells& b) { return a.col < b.col; });
  // Where the next control may start: after a button and a space, or after
  // a text that a button has pushed along; a text in its own place leaves
  // the controls after it where they are.
  int colFree = 0;
  for (const Cells& c : aRow) {
    int col = std::max(c.col, colFree);
    int cCols = IsButton(c.p) ? std::max(c.cCols, NaturalCols(c.p)) : c.cCols;
    if (c.p == pwnd) {
      *pcol = col;
      *pcCols = cCols;
      return;
    }
    if (IsButton(c.p))
      colFree = col + cCols + 1;
    else if (col > c.col)
      colFree = col + cCols;
  }
}

void DrawDialog(Wnd* pd, const Placement& pl, bool fActive) {
  if (!pd->fUpdates) return;
  int cRowsView = pl.rowClip1 - pl.rowClip0, cColsView = pl.colClip1 - pl.col0;
  int cRowsDlg = (int)Round(pd->cy, TERM_UNITS_Y), cColsDlg = (int)Round(pd->cx, TERM_UNITS_X);
  if (fActive) ResolveOpeningFocus(pd);
  Wnd* pf = FocusedControl(pd);
  // A page larger than the terminal scrolls to keep the focus in sight.
  if (pf) {
    int r, c, h, w;
    CellRect(pd, pf, &r, &c, &h, &w);
    if (r < pd->rowScroll) pd->rowScroll = r;
    if (r + std::min(h, cRowsView) > pd->rowScroll + cRowsView)
      pd->rowScroll = r + std::min(h, cRowsView) - cRowsView;
    if (c < pd->colScroll) pd->colScroll = c;
    if (c + std::min(w, cColsView) > pd->colScroll + cColsView)
      pd->colScroll = c + std::min(w, cColsView) - cColsView;
  }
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
  ResetClip();
}

void DrawAll(void) {
  int cRows, cCols;
  ScreenSize(&cRows, &cCols);
  if (cRows <= 0 || cCols <= 0) return;
  DrawNotebook(cRows, cCols);
}

// ---------------------------------------------------------------- Escape and a digit

namespace {
ULONG ulEscapeAt = 0;
bool fEscapePending = false;
const ULONG msEscapeWait = 1000;

int FunctionKeyOfDigit(int ch) { return TERM_FKEY + KEY_F(ch == '0' ? 10 : ch - '0'); }
}  // namespace

std::vector<int> TranslateKey(int key, ULONG ulNowMs) {
  if (fEscapePending) {
    fEscapePending = false;
    if (key >= '0' && key <= '9') return {FunctionKeyOfDigit(key)};
    if (key == 27) return {27};  // a second Escape does not wait
    return {27, key};
  }
  if (key == 27) {
    fEscapePending = true;
    ulEscapeAt = ulNowMs;
    return {};
  }
  // Typed quickly, Escape and a digit arrive together, as Alt and the digit.
  if ((key & TERM_ALT) && (key & ~TERM_ALT) >= '0' && (key & ~TERM_ALT) <= '9')
    return {FunctionKeyOfDigit(key & ~TERM_ALT)};
  if (key == (27 | TERM_ALT)) return {27};
  return {key};
}

bool EscapeDue(ULONG ulNowMs) {
  if (!fEscapePending || ulNowMs - ulEscapeAt < msEscapeWait) return false;
  fEscapePending = false;
  return true;
}

int MsUntilEscapeDue(ULONG ulNowMs) {
  if (!fEscapePending) return -1;
  ULONG ulPassed = ulNowMs - ulEscapeAt;
  return ulPassed >= msEscapeWait ? 0 : (int)(msEscapeWait - ulPassed);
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
    int iEvent = MouseEvent(&row, &col);
    if (iEvent == 2) ClickAt(row, col);
    if (iEvent == -1 || iEvent == 1) WheelAt(row, col, iEvent);
    return;
  }
  Wnd* pd = FromHwnd(TopPageDialog());
  if (!pd) return;
  ResolveOpeningFocus(pd);
  pd->fFocusPending = false;
  if (key == '\t') return FocusNext(pd, 1);
  if (key == TERM_FKEY + KEY_BTAB) return FocusNext(pd, -1);
  if (key & TERM_ALT) {
    char32_t ch = (char32_t)(key & ~TERM_ALT);
    if (!PressMnemonic(pd, ch)) TabMnemonic((char32_t)std::towlower((wint_t)ch));
    return;
  }
  Wnd* pf = FocusedControl(pd);
  bool fEditsLines = pf && pf->ctl == Ctl::Mle && !(pf->flStyle & MLS_READONLY);
  if (IsEnter(key) && !fEditsLines) return PressDefault(pd);
  if (key == 27) return PressCancel(pd);
  if (pf && ControlKey(pf, key)) return;
  if (IsScrollKey(key))
    if (Wnd* pText = PageText(pd)) {
      MleKey(pText, key);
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
