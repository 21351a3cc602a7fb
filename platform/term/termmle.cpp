// The multi-line field in cells, as the monitor uses it: a view of many
// lines (the log, a message, a description) that keeps the newest lines in
// sight while the program keeps it at the end. The text and its messages
// are the shared store's (mletext.h); this file draws it and takes keys.
#include <algorithm>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "../toltr.h"
#include "termint.h"

namespace tterm {

namespace {

MleText* Text(Wnd* pwnd) { return &pwnd->mletext; }

// Positions in the view are a line and one of its rows: a wrapped field
// scrolls by rows, so that a paragraph longer than the field can be read.
struct Pos {
  LONG iLine = 0, iRow = 0;
};

bool Wraps(Wnd* pwnd) { return (pwnd->flStyle & MLS_WORDWRAP) && pwnd->cColsShown > 0; }

std::vector<std::u32string> RowsOfLine(Wnd* pwnd, LONG iLine) {
  std::u32string u = Decode(MleLine(pwnd, iLine));
  if (!Wraps(pwnd)) return {u};
  return WrapText(u, pwnd->cColsShown);
}

LONG RowCount(Wnd* pwnd, LONG iLine) {
  return Wraps(pwnd) ? (LONG)RowsOfLine(pwnd, iLine).size() : 1;
}

bool StepDown(Wnd* pwnd, Pos* pp) {
  if (pp->iRow + 1 < RowCount(pwnd, pp->iLine)) {
    pp->iRow++;
    return true;
  }
  if (pp->iLine + 1 >= MleLineCount(pwnd)) return false;
  *pp = Pos{pp->iLine + 1, 0};
  return true;
}

bool StepUp(Wnd* pwnd, Pos* pp) {
  if (pp->iRow > 0) {
    pp->iRow--;
    return true;
  }
  if (pp->iLine <= 0) return false;
  pp->iLine--;
  pp->iRow = RowCount(pwnd, pp->iLine) - 1;
  return true;
}

// Rows from a position to the end, counted up to cMax.
int RowsFrom(Wnd* pwnd, Pos p, int cMax) {
  int n = 1;
  while (n < cMax && StepDown(pwnd, &p)) n++;
  return n;
}

// The position from which the last rows fill the field.
Pos EndTop(Wnd* pwnd) {
  LONG cLines = MleLineCount(pwnd);
  if (cLines <= 0) return Pos{};
  Pos p{cLines - 1, RowCount(pwnd, cLines - 1) - 1};
  for (int i = 1; i < pwnd->cRowsShown && StepUp(pwnd, &p);) i++;
  return p;
}

Pos TopPos(Wnd* pwnd) {
  if (pwnd->fAtEnd) return EndTop(pwnd);
  LONG cLines = MleLineCount(pwnd);
  Pos p{std::clamp<LONG>(pwnd->iTopLine, 0, std::max<LONG>(0, cLines - 1)), pwnd->iTopRow};
  p.iRow = std::clamp<LONG>(p.iRow, 0, cLines > 0 ? RowCount(pwnd, p.iLine) - 1 : 0);
  return p;
}

void SetTop(Wnd* pwnd, Pos p) {
  pwnd->iTopLine = p.iLine;
  pwnd->iTopRow = p.iRow;
  // From where the rest fits, the view is at the end and follows it.
  pwnd->fAtEnd = RowsFrom(pwnd, p, pwnd->cRowsShown + 1) <= pwnd->cRowsShown;
}

}  // namespace

LONG MleLineCount(Wnd* pwnd) { return (LONG)Text(pwnd)->cLines; }

std::string MleLine(Wnd* pwnd, LONG iLine) {
  if (iLine < 0) return std::string();
  MleLineView lv = MleTextLine(Text(pwnd), (uint64_t)iLine);
  return std::string(lv.pch ? lv.pch : "", lv.cb);
}

void SetMleText(Wnd* pwnd, const char* psz) {
  MleTextSet(Text(pwnd), psz);
  pwnd->iTopLine = pwnd->iTopRow = 0;
}

bool MleMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  MleText* pt = Text(pwnd);
  switch (msg) {
    case MLM_SETFIRSTCHAR: {
      // Asked for a top line from which the rest fits, the view follows the
      // end from then on (the lines counted as the window counts them).
      pwnd->iTopLine =
          (LONG)MleTextLineFromChar(pt, (uint64_t)std::max<LONG>(0, (LONG)LONGFROMMP(mp1)));
      pwnd->iTopRow = 0;
      LONG cRows = std::max<LONG>(pwnd->cRowsShown, pwnd->cy / TERM_UNITS_Y);
      pwnd->fAtEnd = pwnd->iTopLine + cRows >= MleLineCount(pwnd);
      Invalidate();
      *pmr = MRFROMLONG(TRUE);
      return true;
    }
    case MLM_QUERYFIRSTCHAR:
      *pmr = MRFROMLONG((LONG)MleTextLineStart(pt, (uint64_t)TopPos(pwnd).iLine));
      return true;
    case MLM_COPY:
      // A terminal has no clipboard of the monitor's own; the user selects
      // with the terminal's mouse selection instead.
      *pmr = MRFROMLONG(std::abs(pt->iSelCursor - pt->iSelAnchor));
      return true;
    case MLM_SETREADONLY:
      pwnd->flStyle =
          SHORT1FROMMP(mp1) ? (pwnd->flStyle | MLS_READONLY) : (pwnd->flStyle & ~MLS_READONLY);
      break;
  }
  if (!MleTextMessage(pt, msg, mp1, mp2, pmr)) return false;
  if (msg == MLM_CLEAR && pt->cbText == 0) {
    // A text replaced whole (a new message, another description) opens at
    // its start, wherever the one before had been scrolled to.
    pwnd->iTopLine = pwnd->iTopRow = 0;
    pwnd->fAtEnd = false;
  }
  if (msg == MLM_CLEAR || msg == MLM_INSERT || msg == MLM_IMPORT) {
    LONG cLines = MleLineCount(pwnd);
    if (pwnd->iTopLine >= cLines) {
      pwnd->iTopLine = std::max<LONG>(0, cLines - 1);
      pwnd->iTopRow = 0;
    }
    Invalidate();
  }
  return true;
}

bool MleKey(Wnd* pwnd, int key) {
  int cPage = std::max(1, pwnd->cRowsShown - 1);
  Pos p = TopPos(pwnd);
  auto down = [&](int n) {
    for (int i = 0; i < n && RowsFrom(pwnd, p, pwnd->cRowsShown + 1) > pwnd->cRowsShown; i++)
      StepDown(pwnd, &p);
  };
  auto up = [&](int n) {
    for (int i = 0; i < n && StepUp(pwnd, &p); i++) {
    }
  };
  if (key == TERM_FKEY + KEY_UP)
    up(1);
  else if (key == TERM_FKEY + KEY_DOWN)
    down(1);
  else if (key == TERM_FKEY + KEY_PPAGE)
    up(cPage);
  else if (key == TERM_FKEY + KEY_NPAGE)
    down(cPage);
  else if (key == TERM_FKEY + KEY_HOME)
    p = Pos{};
  else if (key == TERM_FKEY + KEY_END)
    p = EndTop(pwnd);
  else
    return false;
  SetTop(pwnd, p);
  Invalidate();
  return true;
}

void DrawMle(Wnd* pwnd, int row, int col, int cRows, int cCols, bool fFocus) {
  pwnd->cRowsShown = std::max(1, cRows);
  int cColsText = std::max(1, cCols - 1);  // the last column shows where the view is
  pwnd->cColsShown = cColsText;
  Pos p = TopPos(pwnd);
  LONG cLines = MleLineCount(pwnd);
  // The rows in sight, and one more to tell whether more follows.
  std::vector<std::u32string> rows;
  for (LONG i = p.iLine; i < cLines && (int)rows.size() <= cRows; i++) {
    std::vector<std::u32string> v = RowsOfLine(pwnd, i);
    size_t iFirst = i == p.iLine ? (size_t)std::min<LONG>(p.iRow, (LONG)v.size()) : 0;
    rows.insert(rows.end(), v.begin() + (long)iFirst, v.end());
  }
  // Where more follows, the last row says so, as a pager does.
  bool fMore = (int)rows.size() > cRows && cRows >= 2;
  int cRowsText = fMore ? cRows - 1 : cRows;
  int attr = ColorAttr(pwnd->lColor);
  for (int r = 0; r < (int)rows.size() && r < cRowsText; r++)
    PutText(row + r, col, col + cColsText, rows[(size_t)r], attr);
  if (fMore)
    PutText(row + cRows - 1, col, col + cColsText, std::string(TolTr("Terminal", "-- more --")),
            ReverseAttr() | BoldAttr());
  else if ((int)rows.size() > cRows)
    PutText(row + cRows - 1, col + cCols - 1, col + cCols, std::u32string(U"v"), DimAttr());
  if (p.iLine > 0 || p.iRow > 0)
    PutText(row, col + cCols - 1, col + cCols, std::u32string(U"^"), DimAttr());
  if (!fFocus) return;
  // The focus marked where a copy of the screen's text shows it too.
  if (col > 0) PutText(row, col - 1, col, std::u32string(U">"), BoldAttr() | ReverseAttr());
  PlaceCursor(row, col + cCols - 1);
}

}  // namespace tterm
