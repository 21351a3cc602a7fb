// List boxes in cells: one row an item, the first column marks the item the
// keys act on, selected items are shown inverted. Owner-drawn items are
// drawn by their owner on a presentation space whose units are dialog units
// (a quarter of a cell across); its boxes, crosses and texts become cells.
#include <cstring>
#include <cwctype>
#include <memory>
#include <unordered_map>

// Answers the LM_ messages and keys of list boxes and draws their rows, working on the items,
// cursor and top index kept in Wnd. Messages and keys change selections through Select, which
// tells the owner. DrawList settles the cursor and the top index and records the row count that
// ListKey pages by and DrawListItem turns into item rectangles. For an owner-drawn item,
// DrawListItem registers a presentation space in mapPS, sends WM_DRAWITEM and drops the space
// afterwards; in between, the owner's drawing calls find it by handle and write cells through
// PutMark, FillCells and PutText.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "../core/listtext.h"
#include "termint.h"

namespace tterm {

namespace {

LONG Count(Wnd* pwnd) { return (LONG)pwnd->items.size(); }

void NotifySelect(Wnd* pwnd) { NotifyOwner(pwnd, LN_SELECT, MPFROMHWND(pwnd->hwnd)); }

bool IsMulti(Wnd* pwnd) { return (pwnd->flStyle & LS_MULTIPLESEL) != 0; }

// Folds code point by code point after decoding, since lowering single bytes would break UTF-8
// sequences. The result depends on the current C locale through towlower.
std::u32string Folded(const std::string& str) {
  std::u32string u = Decode(str);
  for (char32_t& ch : u) ch = (char32_t)std::towlower((wint_t)ch);
  return u;
}

// Binary search on folded text, so the list must already be sorted in the same direction. Adding
// "Bee" ascending to ant, bee, bee, cat tests index 2, then 3, and returns 3.
LONG SortedIndex(Wnd* pwnd, const std::string& str, bool fAscending) {
  std::u32string u = Folded(str);
  LONG lo = 0, hi = Count(pwnd);
  while (lo < hi) {
    LONG mid = (lo + hi) / 2;
    int c = Folded(pwnd->items[(size_t)mid].strText).compare(u);
    // Equal texts move the search to the right, so a duplicate lands after those already there.
    if (fAscending ? c <= 0 : c >= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// Single selection: selecting one item deselects the others.
void Select(Wnd* pwnd, LONG i, bool fSelect) {
  // The flags of the other items are cleared without notices of their own; the owner gets a single
  // LN_SELECT for the whole change. The index must be valid, which callers check first.
  if (fSelect && !IsMulti(pwnd)) {
    for (LONG k = 0; k < Count(pwnd); k++) {
      if (k == i || !pwnd->items[(size_t)k].fSel) continue;
      pwnd->items[(size_t)k].fSel = false;
    }
  }
  ListItem& it = pwnd->items[(size_t)i];
  // Setting the state an item already has sends no notice, so an owner that repeats a selection
  // while handling LN_SELECT does not start a loop.
  if (it.fSel == fSelect) return;
  it.fSel = fSelect;
  // Only a single selection takes the cursor along.
  if (fSelect && !IsMulti(pwnd)) pwnd->iCursor = i;
  // Sent last, so an owner that queries the list while handling it finds the new flags and cursor.
  NotifySelect(pwnd);
}

// Asks the owner about one item; any answer but LIC_NONE means that it keeps ticks of its own.
bool OwnerTicks(Wnd* pwnd, LONG i) {
  MRESULT mr = SendOnGui(pwnd->hwndParent, WM_QUERYITEMCHECK, MPFROMSHORT(pwnd->id), MPFROMLONG(i));
  return LONGFROMMR(mr) != LIC_NONE;
}

// Substring wins when both flags are set, and with neither the whole text must match. An item
// shorter than the prefix simply fails to compare equal.
bool Search(const std::u32string& uItem, const std::u32string& uFor, USHORT fs) {
  if (fs & LSS_SUBSTRING) return uItem.find(uFor) != std::u32string::npos;
  if (fs & LSS_PREFIX) return uItem.compare(0, uFor.size(), uFor) == 0;
  return uItem == uFor;
}

// ---------------------------------------------------------------- presentation spaces

struct PS {
  PaintTarget pt;
  LONG lColor = CLR_DEFAULT;
  // Where the next line or box starts, and the centre of the next arc.
  POINTL ptlCur{0, 0};
  // False for spaces from TermWinGetPS: drawing calls on them still check their arguments and
  // report success but touch no cell.
  bool fDraws = false;
};

// Owns the spaces. Handles are looked up here rather than being pointers, so one that was released
// is reported as unknown instead of being followed.
std::unordered_map<HPS, std::unique_ptr<PS>> mapPS;
HPS hpsNext = 0x10;

PS* FromHps(HPS hps) {
  auto it = mapPS.find(hps);
  return it == mapPS.end() ? nullptr : it->second.get();
}

HPS NewPS(const PaintTarget& pt, bool fDraws) {
  HPS hps = hpsNext++;
  auto p = std::make_unique<PS>();
  p->pt = pt;
  p->fDraws = fDraws;
  mapPS[hps] = std::move(p);
  return hps;
}

// Rounds down on both sides of the origin. With four units a cell, x = 7 gives cell 1 and x = -1
// gives cell -1; plain division would pull -1 into cell 0 and draw it inside the item.
int CellOfX(const PS* ps, LONG x) {
  LONG d = x - ps->pt.xOrigin;
  return ps->pt.col + (int)(d >= 0 ? d / TERM_UNITS_X : -((-d + TERM_UNITS_X - 1) / TERM_UNITS_X));
}

// The first whole cell at or after x: a text placed a little after a mark
// keeps a blank cell between them.
int CellAtOrAfterX(const PS* ps, LONG x) {
  // Here x = 4 gives cell 1 and x = 5 gives cell 2. Anything left of the origin becomes the item's
  // first cell.
  LONG d = x - ps->pt.xOrigin;
  return ps->pt.col + (int)(d >= 0 ? (d + TERM_UNITS_X - 1) / TERM_UNITS_X : 0);
}

int ColEnd(const PS* ps) { return ps->pt.col + ps->pt.cCols; }

void PutMark(PS* ps, int col, char32_t ch) {
  // Marks outside the item's cells are dropped, so an owner can't overwrite the marker column or a
  // neighbouring control.
  if (col < ps->pt.col || col >= ColEnd(ps)) return;
  PutText(ps->pt.row, col, col + 1, std::u32string(1, ch), ps->pt.attrBase | ColorAttr(ps->lColor));
}

// Here r counts rows from the top of the list, while row is the screen row; the owner's rectangle
// needs the first, the cells the second.
void DrawListItem(Wnd* pwnd, LONG i, int r, int row, int col, int cCols, int attrBase) {
  const ListItem& it = pwnd->items[(size_t)i];
  // Gives the whole row the base attribute first, so that cells the text doesn't reach are
  // inverted as well.
  if (attrBase) FillCells(row, col, cCols, U' ', attrBase);
  if (pwnd->flStyle & LS_OWNERDRAW) {
    PaintTarget pt;
    pt.row = row;
    pt.col = col;
    pt.cCols = cCols;
    pt.xOrigin = 0;
    pt.attrBase = attrBase;
    HPS hps = NewPS(pt, true);
    OWNERITEM oi{};
    oi.hwnd = pwnd->hwnd;
    oi.hps = hps;
    oi.fsState = it.fSel ? TRUE : FALSE;
    oi.fsStateOld = FALSE;
    // Units count upwards from the bottom of the list: with 5 rows shown, row 0 spans y 32 to 40
    // and row 4 spans 0 to 8.
    LONG yBottom = (LONG)(pwnd->cRowsShown - 1 - r) * TERM_UNITS_Y;
    oi.rclItem = RECTL{0, yBottom, (LONG)cCols * TERM_UNITS_X, yBottom + TERM_UNITS_Y};
    oi.idItem = i;
    oi.hItem = it.hItem;
    MRESULT mr = SendOnGui(pwnd->hwndParent, WM_DRAWITEM, MPFROMSHORT(pwnd->id), MPFROMP(&oi));
    // The space ends with the message, so a handle the owner keeps past WM_DRAWITEM no longer
    // draws.
    mapPS.erase(hps);
    if (mr) {
      // A selected item goes out with fsState TRUE and fsStateOld FALSE. If the owner leaves them
      // different, the row is inverted here, after its drawing, because this changes cells already
      // written; an owner that shows the selection itself makes the two equal.
      if (oi.fsState != oi.fsStateOld) mvchgat(row, col, cCols, A_REVERSE, 0, nullptr);
      return;
    }
  }
  // Reached for plain lists, and for owner-drawn items whose owner returned 0; these show their
  // stored text.
  int attr = it.fSel ? ReverseAttr() : attrBase;
  if (it.fSel) FillCells(row, col, cCols, U' ', attr);
  PutText(row, col, col + cCols, it.strText, attr);
}

}  // namespace

bool ListMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  // The cast through SHORT keeps the sign of the special LIT_ values; without it -1 would arrive
  // as 65535.
  LONG n = (LONG)(SHORT)SHORT1FROMMP(mp1);
  bool fItem = n >= 0 && n < Count(pwnd);
  Invalidate();
  switch (msg) {
    case LM_QUERYITEMCOUNT: *pmr = MRFROMLONG(Count(pwnd)); return true;
    case LM_INSERTITEM: {
      std::string str = mp2 ? (const char*)mp2 : "";
      LONG at;
      // The special values are tested before the clamp, which would otherwise turn negative ones
      // into index 0. A position past the end appends: 9 in a list of 3 becomes 3.
      if (n == LIT_END)
        at = Count(pwnd);
      else if (n == LIT_SORTASCENDING)
        at = SortedIndex(pwnd, str, true);
      else if (n == LIT_SORTDESCENDING)
        at = SortedIndex(pwnd, str, false);
      else
        at = std::clamp<LONG>(n, 0, Count(pwnd));
      pwnd->items.insert(pwnd->items.begin() + at, ListItem{str, 0, false});
      *pmr = MRFROMLONG(at);
      return true;
    }
    case LM_DELETEITEM:
      // Deleting never selects another item.
      if (fItem) {
        pwnd->items.erase(pwnd->items.begin() + n);
        // The cursor stays with its item: at 5, deleting item 2 moves it to 4. If its own item
        // goes, it rests on the next one, or on the new last one; an empty list gives 0.
        if (n < pwnd->iCursor) pwnd->iCursor--;
        pwnd->iCursor = std::clamp<LONG>(pwnd->iCursor, 0, std::max<LONG>(0, Count(pwnd) - 1));
      }
      *pmr = MRFROMLONG(Count(pwnd));
      return true;
    case LM_DELETEALL:
      pwnd->items.clear();
      pwnd->iCursor = pwnd->iTop = 0;
      *pmr = MRFROMLONG(TRUE);
      return true;
    case LM_SELECTITEM: {
      bool fSelect = SHORT1FROMMP(mp2) != 0;
      // Clears every selection, with one notice, and that only if something had been selected. The
      // cursor stays where it is.
      if (n == LIT_NONE) {
        bool fAny = false;
        for (ListItem& it : pwnd->items) {
          fAny = fAny || it.fSel;
          it.fSel = false;
        }
        if (fAny) NotifySelect(pwnd);
        *pmr = MRFROMLONG(TRUE);
      } else if (fItem) {
        Select(pwnd, n, fSelect);
        *pmr = MRFROMLONG(TRUE);
      } else {
        *pmr = MRFROMLONG(FALSE);
      }
      return true;
    }
    case LM_QUERYSELECTION: {
      LONG iFound = LIT_NONE;
      // Searching starts after the given item, so feeding each answer back walks a multiple
      // selection: with 1 and 4 selected, LIT_FIRST gives 1, 1 gives 4, and 4 gives LIT_NONE.
      for (LONG i = (n == LIT_FIRST) ? 0 : std::max<LONG>(n + 1, 0); i < Count(pwnd); i++)
        if (pwnd->items[(size_t)i].fSel) {
          iFound = i;
          break;
        }
      *pmr = MRFROMLONG(iFound);
      return true;
    }
    // The length is in bytes as inserted, not in characters or columns.
    case LM_QUERYITEMTEXTLENGTH:
      *pmr = MRFROMLONG(fItem ? (LONG)pwnd->items[(size_t)n].strText.size() : LIT_ERROR);
      return true;
    case LM_QUERYITEMTEXT: {
      const std::string* pstr = fItem ? &pwnd->items[(size_t)n].strText : nullptr;
      *pmr = MRFROMLONG(
          pmcore::CopyItemText(pstr ? pstr->data() : nullptr, pstr ? pstr->size() : 0, mp1, mp2));
      return true;
    }
    // The text changes in place; a sorted list is not put in order again.
    case LM_SETITEMTEXT:
      if (fItem) {
        pwnd->items[(size_t)n].strText = mp2 ? (const char*)mp2 : "";
        *pmr = MRFROMLONG(TRUE);
      }
      return true;
    case LM_SETITEMHANDLE:
      if (fItem) pwnd->items[(size_t)n].hItem = (ULONG)(uintptr_t)mp2;
      *pmr = MRFROMLONG(TRUE);
      return true;
    case LM_QUERYITEMHANDLE:
      if (fItem) *pmr = (MRESULT)(uintptr_t)pwnd->items[(size_t)n].hItem;
      return true;
    case LM_SEARCHSTRING: {
      // In this message the low half of mp1 holds the flags and the high half the start item, so n
      // is not an index here.
      USHORT fs = SHORT1FROMMP(mp1);
      LONG iStart = (LONG)(SHORT)SHORT2FROMMP(mp1);
      bool fCase = (fs & LSS_CASESENSITIVE) != 0;
      std::string strFor = mp2 ? (const char*)mp2 : "";
      std::u32string uFor = fCase ? Decode(strFor) : Folded(strFor);
      LONG iFound = LIT_NONE, c = Count(pwnd);
      for (LONG k = 0; k < c; k++) {
        // Starts after the given item and wraps round, testing that item last: from 3 in a list of
        // 5 the order is 4, 0, 1, 2, 3. An empty list never reaches the modulo.
        LONG i = (iStart == LIT_FIRST) ? k : (iStart + 1 + k) % c;
        const std::string& str = pwnd->items[(size_t)i].strText;
        if (Search(fCase ? Decode(str) : Folded(str), uFor, fs)) {
          iFound = i;
          break;
        }
      }
      *pmr = MRFROMLONG(iFound);
      return true;
    }
    // A request rather than a fixed position: the next DrawList moves it if the cursor would be
    // out of sight or rows would stay empty at the end.
    case LM_SETTOPINDEX:
      if (fItem) pwnd->iTop = n;
      return true;
    case LM_QUERYTOPINDEX: *pmr = MRFROMLONG(Count(pwnd) ? pwnd->iTop : LIT_NONE); return true;
  }
  return false;
}

bool ListKey(Wnd* pwnd, int key) {
  LONG c = Count(pwnd);
  LONG iWas = pwnd->iCursor, i = iWas;
  // One row less than shown, so a page step keeps a row in common: 10 rows move by 9. The minimum
  // of 1 keeps paging alive in a list one or two rows high.
  LONG cPage = std::max(1, pwnd->cRowsShown - 1);
  if (key == '\r' || key == '\n' || key == TERM_FKEY + KEY_ENTER) {
    NotifyOwner(pwnd, LN_ENTER, MPFROMHWND(pwnd->hwnd));
    return true;
  }
  if (key == ' ') {
    if (c == 0) return true;
    i = std::clamp<LONG>(i, 0, c - 1);
    if (IsMulti(pwnd)) {
      Select(pwnd, i, !pwnd->items[(size_t)i].fSel);
      return true;
    }
    Select(pwnd, i, true);
    // Where the owner keeps ticks of its own (the Two Panel page), Space
    // ticks as a double click does in a window.
    if (OwnerTicks(pwnd, i)) NotifyOwner(pwnd, LN_ENTER, MPFROMHWND(pwnd->hwnd));
    return true;
  }
  if (key == TERM_FKEY + KEY_UP)
    i--;
  else if (key == TERM_FKEY + KEY_DOWN)
    i++;
  else if (key == TERM_FKEY + KEY_PPAGE)
    i -= cPage;
  else if (key == TERM_FKEY + KEY_NPAGE)
    i += cPage;
  else if (key == TERM_FKEY + KEY_HOME)
    i = 0;
  else if (key == TERM_FKEY + KEY_END)
    i = c - 1;
  else
    return false;
  // The key still counts as used. Leaving here also keeps the clamp below from getting an upper
  // bound of -1.
  if (c == 0) return true;
  i = std::clamp<LONG>(i, 0, c - 1);
  // The test that follows also selects when the cursor has not moved: Home in a fresh list stays
  // at 0 but selects item 0.
  pwnd->iCursor = i;
  // In a single-selection list the selection follows the cursor.
  if (!IsMulti(pwnd) && (i != iWas || !pwnd->items[(size_t)i].fSel)) Select(pwnd, i, true);
  Invalidate();
  return true;
}

void DrawList(Wnd* pwnd, int row, int col, int cRows, int cCols, bool fFocus) {
  pwnd->cRowsShown = std::max(1, cRows);
  LONG c = Count(pwnd);
  pwnd->iCursor = std::clamp<LONG>(pwnd->iCursor, 0, std::max<LONG>(0, c - 1));
  // The cursor is kept in sight.
  if (pwnd->iCursor < pwnd->iTop) pwnd->iTop = pwnd->iCursor;
  // With 5 rows and the cursor at 7, the top becomes 3 and items 3 to 7 show.
  if (pwnd->iCursor >= pwnd->iTop + cRows) pwnd->iTop = pwnd->iCursor - cRows + 1;
  // Keeps the last page full: 12 items in 5 rows allow a top of at most 7, and a list that fits
  // gets 0.
  pwnd->iTop = std::clamp<LONG>(pwnd->iTop, 0, std::max<LONG>(0, c - cRows));
  for (int r = 0; r < cRows; r++) {
    LONG i = pwnd->iTop + r;
    if (i >= c) break;
    // The item the keys act on: a marker and inverted, so that it shows on
    // a terminal without colours and in a copy of the screen's text.
    bool fCurrent = fFocus && i == pwnd->iCursor;
    if (fCurrent) {
      PutText(row + r, col, col + 1, std::u32string(U">"), BoldAttr() | ReverseAttr());
      PlaceCursor(row + r, col);
    }
    // Two columns are held back, the first for the marker and the last for the arrows.
    DrawListItem(pwnd, i, r, row + r, col + 1, std::max(0, cCols - 2),
                 fCurrent ? ReverseAttr() : 0);
  }
  // Where there is more than fits, the last column says which way.
  if (pwnd->iTop > 0) PutText(row, col + cCols - 1, col + cCols, std::u32string(U"^"), DimAttr());
  if (pwnd->iTop + cRows < c)
    PutText(row + cRows - 1, col + cCols - 1, col + cCols, std::u32string(U"v"), DimAttr());
}

}  // namespace tterm

using namespace tterm;

// ---------------------------------------------------------------- drawing calls

HPS TermWinGetPS(HWND) {
  HPS hps = 0;
  // The result is read right after the call, so this relies on RunOnGui having finished the work
  // by the time it returns.
  RunOnGui([&] { hps = NewPS(PaintTarget{}, false); });
  return hps;
}

BOOL TermWinReleasePS(HPS hps) {
  RunOnGui([&] { mapPS.erase(hps); });
  return TRUE;
}

// One cell is the font: four units across and eight down, as dialog units.
BOOL TermGpiQueryFontMetrics(HPS, LONG cbMetrics, FONTMETRICS* pfm) {
  // A buffer too small for the whole structure is refused, not filled in part.
  if (!pfm || cbMetrics < (LONG)sizeof(FONTMETRICS)) return FALSE;
  *pfm = FONTMETRICS{};
  std::strcpy(pfm->szFamilyname, "Terminal");
  std::strcpy(pfm->szFacename, "Terminal");
  pfm->lEmHeight = TERM_UNITS_Y;
  pfm->lXHeight = TERM_UNITS_Y / 2;
  // Ascender 6 and descender 2 add up to the row's 8 units.
  pfm->lMaxAscender = TERM_UNITS_Y - 2;
  pfm->lMaxDescender = 2;
  pfm->lAveCharWidth = TERM_UNITS_X;
  // Wide characters take two cells, hence 8 units.
  pfm->lMaxCharInc = TERM_UNITS_X * 2;
  pfm->lMaxBaselineExt = TERM_UNITS_Y / 2;
  return TRUE;
}

BOOL TermGpiSetColor(HPS hps, LONG lColor) {
  if (PS* ps = FromHps(hps)) {
    ps->lColor = lColor;
    return TRUE;
  }
  return FALSE;
}

LONG TermGpiQueryColor(HPS hps) {
  PS* ps = FromHps(hps);
  return ps ? ps->lColor : CLR_DEFAULT;
}

BOOL TermGpiSetCurrentPosition(HPS hps, const POINTL* pptl) {
  PS* ps = FromHps(hps);
  if (!ps || !pptl) return FALSE;
  ps->ptlCur = *pptl;
  return TRUE;
}

BOOL TermGpiMove(HPS hps, const POINTL* pptl) { return TermGpiSetCurrentPosition(hps, pptl); }

// A line in a row of cells: level ones are a run of line cells, any other
// a cross in the cell at its middle (two crossing diagonals make an X).
LONG TermGpiLine(HPS hps, const POINTL* pptl) {
  PS* ps = FromHps(hps);
  if (!ps || !pptl) return GPI_ERROR;
  POINTL a = ps->ptlCur, b = *pptl;
  // Moves on before the fDraws test, so chained lines keep their position on spaces that don't
  // draw.
  ps->ptlCur = b;
  if (!ps->fDraws) return GPI_OK;
  if (a.y == b.y) {
    // Both end cells are included: a level line from 0 to 8 fills cells 0, 1 and 2, whichever end
    // comes first.
    int c0 = CellOfX(ps, std::min(a.x, b.x)), c1 = CellOfX(ps, std::max(a.x, b.x));
    for (int c = c0; c <= c1; c++) PutMark(ps, c, WideLocale() ? U'─' : U'-');
  } else if (a.x == b.x) {
    PutMark(ps, CellOfX(ps, a.x), WideLocale() ? U'│' : U'|');
  } else {
    // Both diagonals of a box from 0 to 8 have their middle at 4, so the X falls in cell 1,
    // between the brackets TermGpiBox puts in cells 0 and 2.
    PutMark(ps, CellOfX(ps, (a.x + b.x) / 2), U'X');
  }
  return GPI_OK;
}

// A box is a bracket pair around one cell, the least that shows a box
// in a row of text.
LONG TermGpiBox(HPS hps, LONG lControl, const POINTL* pptl, LONG, LONG) {
  PS* ps = FromHps(hps);
  if (!ps || !pptl) return GPI_ERROR;
  POINTL a = ps->ptlCur, b = *pptl;
  if (!ps->fDraws) return GPI_OK;
  int c0 = CellOfX(ps, std::min(a.x, b.x));
  // Keeps a cell free between the brackets: a box from 0 to 6 would end in cell 1 and is widened
  // to end in cell 2.
  int c1 = std::max(c0 + 2, CellOfX(ps, std::max(a.x, b.x)));
  if (lControl & DRO_FILL)
    for (int c = c0 + 1; c < c1; c++) PutMark(ps, c, WideLocale() ? U'█' : U'#');
  // A call with neither flag set still draws the outline.
  if (lControl & DRO_OUTLINE || !(lControl & DRO_FILL)) {
    PutMark(ps, c0, U'[');
    PutMark(ps, c1, U']');
  }
  return GPI_OK;
}

// A circle is a pair of round brackets around one cell, its fill a dot in
// that cell: a radio mark in a row of text.
LONG TermGpiFullArc(HPS hps, LONG lControl, FIXED fxMultiplier) {
  PS* ps = FromHps(hps);
  if (!ps) return GPI_ERROR;
  if (!ps->fDraws) return GPI_OK;
  // FIXED carries the whole part in its upper 16 bits, so 0x00030000 is a radius of 3 units.
  LONG r = fxMultiplier >> 16;
  int cMid = CellOfX(ps, ps->ptlCur.x);
  // A fill alone draws just the dot, so it can be added to a circle outlined by an earlier call.
  if (lControl & DRO_FILL && !(lControl & DRO_OUTLINE)) {
    PutMark(ps, cMid, WideLocale() ? U'\u2022' : U'*');
    return GPI_OK;
  }
  // At x = 6 with radius 3 the brackets take cells 0 and 2 around cell 1; smaller radii are
  // widened to that.
  int c0 = std::min(cMid - 1, CellOfX(ps, ps->ptlCur.x - r));
  int c1 = std::max(cMid + 1, CellOfX(ps, ps->ptlCur.x + r));
  PutMark(ps, c0, U'(');
  PutMark(ps, c1, U')');
  if (lControl & DRO_FILL) PutMark(ps, cMid, WideLocale() ? U'\u2022' : U'*');
  return GPI_OK;
}

// A check box is the terminal's own, as its check box controls show it.
BOOL TermWinDrawCheckBox(HPS hps, const RECTL* prcl, BOOL fChecked) {
  PS* ps = FromHps(hps);
  if (!ps || !prcl) return FALSE;
  if (!ps->fDraws) return TRUE;
  // A rectangle from 0 to 12 has its middle in cell 1, with brackets in 0 and 2. When unchecked,
  // the middle cell keeps what it showed.
  int cMid = CellOfX(ps, (prcl->xLeft + prcl->xRight) / 2);
  PutMark(ps, cMid - 1, U'[');
  if (fChecked) PutMark(ps, cMid, U'X');
  PutMark(ps, cMid + 1, U']');
  return TRUE;
}

BOOL TermWinFillRect(HPS hps, const RECTL* prcl, LONG) {
  PS* ps = FromHps(hps);
  if (!ps || !prcl) return FALSE;
  if (!ps->fDraws) return TRUE;
  // Rounds outwards, so partly covered cells are cleared too: 2 to 9 clears cells 0 to 2. The
  // colour argument is ignored and the row's base attribute used, which keeps an inverted row
  // inverted.
  int c0 = std::max(ps->pt.col, CellOfX(ps, prcl->xLeft));
  int c1 = std::min(ColEnd(ps), CellAtOrAfterX(ps, prcl->xRight));
  FillCells(ps->pt.row, c0, c1 - c0, U' ', ps->pt.attrBase);
  return TRUE;
}

LONG TermWinDrawText(HPS hps, LONG cchText, const char* pchText, RECTL* prcl, LONG clrFore, LONG,
                     ULONG flCmd) {
  PS* ps = FromHps(hps);
  if (!ps || !pchText || !prcl) return 0;
  // A negative count means that the text ends at its null byte.
  size_t cb = cchText < 0 ? std::strlen(pchText) : (size_t)cchText;
  if (!ps->fDraws) return (LONG)cb;
  // Rounds inwards, unlike TermWinFillRect, so text stays inside its rectangle: 5 to 30 gives
  // cells 2 to 6.
  int c0 = std::max(ps->pt.col, CellAtOrAfterX(ps, prcl->xLeft));
  int c1 = std::min(ColEnd(ps), CellOfX(ps, prcl->xRight));
  if (flCmd & DT_ERASERECT) FillCells(ps->pt.row, c0, c1 - c0, U' ', ps->pt.attrBase);
  std::u32string u = Decode(std::string(pchText, cb));
  // Measured in columns, since bytes and characters can differ from cells. Centring 4 columns
  // between cells 2 and 12 starts at 5; text that is too wide starts at c0 and is cut at c1.
  int w = TextWidth(u);
  int c = c0;
  if (flCmd & DT_CENTER)
    c = c0 + std::max(0, (c1 - c0 - w) / 2);
  else if (flCmd & DT_RIGHT)
    c = c0 + std::max(0, c1 - c0 - w);
  // An explicit colour wins over the one set by TermGpiSetColor.
  LONG lColor = clrFore == CLR_DEFAULT ? ps->lColor : clrFore;
  PutText(ps->pt.row, c, c1, u, ps->pt.attrBase | ColorAttr(lColor));
  return (LONG)cb;
}
