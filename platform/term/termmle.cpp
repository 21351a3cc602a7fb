// The multi-line field in cells, as the monitor uses it: a view of many
// lines (the log, a message, a description) that keeps the newest lines in
// sight while the program keeps it at the end. The text and its messages
// are the shared store's (mletext.h); this file draws it and takes keys.
#include <algorithm>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "termint.h"

namespace tterm {

namespace {

MleText* Text(Wnd* pwnd) { return &pwnd->mletext; }

LONG FitTop(Wnd* pwnd) { return std::max<LONG>(0, MleLineCount(pwnd) - pwnd->cRowsShown); }

LONG TopLine(Wnd* pwnd) { return pwnd->fAtEnd ? FitTop(pwnd) : pwnd->iTopLine; }

}  // namespace

LONG MleLineCount(Wnd* pwnd) { return (LONG)Text(pwnd)->cLines; }

std::string MleLine(Wnd* pwnd, LONG iLine) {
  if (iLine < 0) return std::string();
  MleLineView lv = MleTextLine(Text(pwnd), (uint64_t)iLine);
  return std::string(lv.pch ? lv.pch : "", lv.cb);
}

void SetMleText(Wnd* pwnd, const char* psz) {
  MleTextSet(Text(pwnd), psz);
  pwnd->iTopLine = 0;
}

bool MleMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  MleText* pt = Text(pwnd);
  switch (msg) {
    case MLM_SETFIRSTCHAR:
      // Asked for a top line from which the rest fits, the view follows the
      // end from then on.
      pwnd->iTopLine =
          (LONG)MleTextLineFromChar(pt, (uint64_t)std::max<LONG>(0, (LONG)LONGFROMMP(mp1)));
      pwnd->fAtEnd = pwnd->iTopLine >= FitTop(pwnd);
      Invalidate();
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_QUERYFIRSTCHAR:
      *pmr = MRFROMLONG((LONG)MleTextLineStart(pt, (uint64_t)TopLine(pwnd)));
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
  if (msg == MLM_CLEAR || msg == MLM_INSERT || msg == MLM_IMPORT) {
    pwnd->iTopLine = std::min(pwnd->iTopLine, FitTop(pwnd));
    Invalidate();
  }
  return true;
}

bool MleKey(Wnd* pwnd, int key) {
  LONG cPage = std::max(1, pwnd->cRowsShown - 1);
  LONG iTop = pwnd->fAtEnd ? FitTop(pwnd) : pwnd->iTopLine;
  if (key == TERM_FKEY + KEY_UP)
    iTop--;
  else if (key == TERM_FKEY + KEY_DOWN)
    iTop++;
  else if (key == TERM_FKEY + KEY_PPAGE)
    iTop -= cPage;
  else if (key == TERM_FKEY + KEY_NPAGE)
    iTop += cPage;
  else if (key == TERM_FKEY + KEY_HOME)
    iTop = 0;
  else if (key == TERM_FKEY + KEY_END)
    iTop = FitTop(pwnd);
  else
    return false;
  pwnd->iTopLine = std::clamp<LONG>(iTop, 0, FitTop(pwnd));
  pwnd->fAtEnd = pwnd->iTopLine >= FitTop(pwnd);
  Invalidate();
  return true;
}

void DrawMle(Wnd* pwnd, int row, int col, int cRows, int cCols, bool fFocus) {
  pwnd->cRowsShown = std::max(1, cRows);
  int cColsText = std::max(1, cCols - 1);  // the last column shows where the view is
  bool fWrap = (pwnd->flStyle & MLS_WORDWRAP) != 0;
  LONG cLines = MleLineCount(pwnd);
  std::vector<std::u32string> rows;
  if (fWrap && pwnd->fAtEnd) {
    // From the end backwards, as many rows as the field has.
    for (LONG i = cLines - 1; i >= 0 && (int)rows.size() < cRows; i--) {
      std::vector<std::u32string> v = WrapText(Decode(MleLine(pwnd, i)), cColsText);
      rows.insert(rows.begin(), v.begin(), v.end());
    }
    if ((int)rows.size() > cRows) rows.erase(rows.begin(), rows.end() - cRows);
  } else {
    LONG iTop = pwnd->fAtEnd ? FitTop(pwnd) : std::clamp<LONG>(pwnd->iTopLine, 0, FitTop(pwnd));
    for (LONG i = iTop; i < cLines && (int)rows.size() < cRows; i++) {
      std::u32string u = Decode(MleLine(pwnd, i));
      if (!fWrap) {
        rows.push_back(u);
        continue;
      }
      std::vector<std::u32string> v = WrapText(u, cColsText);
      rows.insert(rows.end(), v.begin(), v.end());
    }
  }
  int attr = ColorAttr(pwnd->lColor);
  for (int r = 0; r < (int)rows.size() && r < cRows; r++)
    PutText(row + r, col, col + cColsText, rows[(size_t)r], attr);
  LONG iTopShown = pwnd->fAtEnd ? FitTop(pwnd) : pwnd->iTopLine;
  if (iTopShown > 0) PutText(row, col + cCols - 1, col + cCols, std::u32string(U"^"), DimAttr());
  if (!pwnd->fAtEnd && cLines > cRows)
    PutText(row + cRows - 1, col + cCols - 1, col + cCols, std::u32string(U"v"), DimAttr());
  if (fFocus) PlaceCursor(row, col + cCols - 1);
}

}  // namespace tterm
