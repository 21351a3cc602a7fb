// The multi-line field in cells, as the monitor uses it: a view of many
// lines (the log, a message, a description) that keeps the newest lines in
// sight while the program keeps it at the end. The text is kept as the
// bytes that came in, each line shown as UTF-8 when it is valid and as
// Latin-1 otherwise; positions count bytes, a line break as one. In the
// clipboard-text transfer format a line break is CR LF.
#include <algorithm>
#include <cstring>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "termint.h"

namespace tterm {

namespace {

LONG Size(Wnd* pwnd) { return (LONG)pwnd->strMle.size(); }

LONG BreakBytes(Wnd* pwnd) { return pwnd->ulFormat == MLFIE_CFTEXT ? 2 : 1; }

void IndexLines(Wnd* pwnd, size_t iFrom) {
  auto& v = pwnd->aiLineStart;
  // Starts after iFrom are found again; those before stay as they are.
  auto it = std::upper_bound(v.begin(), v.end(), iFrom);
  v.erase(it, v.end());
  if (v.empty()) v.push_back(0);
  const std::string& s = pwnd->strMle;
  for (size_t i = s.find('\n', iFrom); i != std::string::npos; i = s.find('\n', i + 1))
    v.push_back(i + 1);
}

LONG LineFromChar(Wnd* pwnd, LONG ich) {
  auto& v = pwnd->aiLineStart;
  auto it = std::upper_bound(v.begin(), v.end(), (size_t)std::clamp<LONG>(ich, 0, Size(pwnd)));
  return (LONG)(it - v.begin()) - 1;
}

// Bytes of [iStart, iEnd) in the transfer format.
LONG FormatLength(Wnd* pwnd, LONG iStart, LONG iEnd) {
  if (iStart == 0 && iEnd == Size(pwnd))
    return Size(pwnd) + (LONG)(pwnd->aiLineStart.size() - 1) * (BreakBytes(pwnd) - 1);
  LONG cBreaks = (LONG)std::count(pwnd->strMle.begin() + iStart, pwnd->strMle.begin() + iEnd, '\n');
  return iEnd - iStart + cBreaks * (BreakBytes(pwnd) - 1);
}

void Insert(Wnd* pwnd, LONG iAt, const std::string& str) {
  pwnd->strMle.insert((size_t)iAt, str);
  IndexLines(pwnd, (size_t)iAt);
}

bool Import(Wnd* pwnd, LONG* piptOffset, ULONG cbAsked, MRESULT* pmr) {
  if (!pwnd->pImport || !piptOffset) return true;
  ULONG cb = std::min<ULONG>(cbAsked, pwnd->cbImport);
  LONG iAt = (*piptOffset < 0 || *piptOffset >= Size(pwnd)) ? Size(pwnd) : *piptOffset;
  std::string str = pwnd->strMlePending + std::string(pwnd->pImport, cb);
  pwnd->strMlePending.clear();
  // A CR at the end may be the first half of a CR LF that the next
  // transfer completes.
  if (pwnd->ulFormat == MLFIE_CFTEXT && !str.empty() && str.back() == '\r') {
    pwnd->strMlePending = "\r";
    str.pop_back();
  }
  std::string strIn;
  strIn.reserve(str.size());
  for (size_t i = 0; i < str.size(); i++) {
    if (str[i] == '\r' && i + 1 < str.size() && str[i + 1] == '\n') continue;
    strIn.push_back(str[i]);
  }
  Insert(pwnd, iAt, strIn);
  *piptOffset = iAt + (LONG)strIn.size();
  *pmr = MRFROMLONG(cb);
  Invalidate();
  return true;
}

// Whole characters of the transfer format only: a line break is never cut.
bool Export(Wnd* pwnd, LONG* piptOffset, ULONG* pcb, MRESULT* pmr) {
  if (!pwnd->pImport || !piptOffset || !pcb) return true;
  char* pchOut = (char*)pwnd->pImport;
  ULONG cbRoom = std::min<ULONG>(*pcb, pwnd->cbImport), cbOut = 0;
  LONG i = std::clamp<LONG>(*piptOffset, 0, Size(pwnd));
  LONG cbBreak = BreakBytes(pwnd);
  while (i < Size(pwnd)) {
    char c = pwnd->strMle[(size_t)i];
    if (c == '\n') {
      if (cbOut + (ULONG)cbBreak > cbRoom) break;
      if (cbBreak == 2) pchOut[cbOut++] = '\r';
      pchOut[cbOut++] = '\n';
    } else {
      if (cbOut + 1 > cbRoom) break;
      pchOut[cbOut++] = c;
    }
    i++;
  }
  *piptOffset = i;
  *pcb -= cbOut;
  *pmr = MRFROMLONG(cbOut);
  return true;
}

LONG FitTop(Wnd* pwnd) { return std::max<LONG>(0, MleLineCount(pwnd) - pwnd->cRowsShown); }

}  // namespace

LONG MleLineCount(Wnd* pwnd) { return (LONG)pwnd->aiLineStart.size(); }

std::string MleLine(Wnd* pwnd, LONG iLine) {
  auto& v = pwnd->aiLineStart;
  if (iLine < 0 || iLine >= (LONG)v.size()) return std::string();
  size_t iStart = v[(size_t)iLine];
  size_t iEnd = (size_t)iLine + 1 < v.size() ? v[(size_t)iLine + 1] - 1 : pwnd->strMle.size();
  return pwnd->strMle.substr(iStart, iEnd - iStart);
}

bool MleMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  if (pwnd->aiLineStart.empty()) pwnd->aiLineStart.push_back(0);
  switch (msg) {
    case MLM_QUERYTEXTLENGTH: *pmr = MRFROMLONG(Size(pwnd)); return true;
    case MLM_QUERYFORMATTEXTLENGTH: {
      LONG iStart = std::clamp<LONG>((LONG)LONGFROMMP(mp1), 0, Size(pwnd));
      LONG cch = (LONG)LONGFROMMP(mp2);
      LONG iEnd = (cch < 0 || cch > Size(pwnd) - iStart) ? Size(pwnd) : iStart + cch;
      *pmr = MRFROMLONG(FormatLength(pwnd, iStart, iEnd));
      return true;
    }
    case MLM_SETSEL:
      pwnd->iSelStart = std::clamp<LONG>((LONG)LONGFROMMP(mp1), 0, Size(pwnd));
      pwnd->iSelEnd = std::clamp<LONG>((LONG)LONGFROMMP(mp2), 0, Size(pwnd));
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_CLEAR: {
      LONG a = std::min(pwnd->iSelStart, pwnd->iSelEnd),
           b = std::max(pwnd->iSelStart, pwnd->iSelEnd);
      pwnd->strMle.erase((size_t)a, (size_t)(b - a));
      IndexLines(pwnd, (size_t)a);
      pwnd->iSelStart = pwnd->iSelEnd = a;
      pwnd->strMlePending.clear();
      pwnd->iTopLine = std::min(pwnd->iTopLine, FitTop(pwnd));
      Invalidate();
      *pmr = MRFROMLONG(b - a);
      return true;
    }
    case MLM_FORMAT:
      pwnd->ulFormat = LONGFROMMP(mp1);
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_SETIMPORTEXPORT:
      pwnd->pImport = (const char*)mp1;
      pwnd->cbImport = LONGFROMMP(mp2) & 0xFFFF;
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_IMPORT: return Import(pwnd, (LONG*)mp1, LONGFROMMP(mp2), pmr);
    case MLM_EXPORT: return Export(pwnd, (LONG*)mp1, (ULONG*)mp2, pmr);
    case MLM_QUERYLINECOUNT: *pmr = MRFROMLONG(MleLineCount(pwnd)); return true;
    case MLM_CHARFROMLINE: {
      LONG n = std::clamp<LONG>((LONG)LONGFROMMP(mp1), 0, MleLineCount(pwnd) - 1);
      *pmr = MRFROMLONG((LONG)pwnd->aiLineStart[(size_t)n]);
      return true;
    }
    case MLM_LINEFROMCHAR:
      *pmr = MRFROMLONG(LineFromChar(pwnd, (LONG)LONGFROMMP(mp1)));
      return true;
    case MLM_SETFIRSTCHAR:
      // Asked for a top line from which the rest fits, the view follows the
      // end from then on.
      pwnd->iTopLine = LineFromChar(pwnd, (LONG)LONGFROMMP(mp1));
      pwnd->fAtEnd = pwnd->iTopLine >= FitTop(pwnd);
      Invalidate();
      *pmr = MRFROMLONG(TRUE);
      return true;
    case MLM_QUERYFIRSTCHAR: {
      LONG iTop = pwnd->fAtEnd ? FitTop(pwnd) : pwnd->iTopLine;
      *pmr = MRFROMLONG(
          (LONG)pwnd->aiLineStart[(size_t)std::clamp<LONG>(iTop, 0, MleLineCount(pwnd) - 1)]);
      return true;
    }
    case MLM_COPY:
      // A terminal has no clipboard of the monitor's own; the user selects
      // with the terminal's mouse selection instead.
      *pmr = MRFROMLONG(std::abs(pwnd->iSelEnd - pwnd->iSelStart));
      return true;
    case MLM_SETREADONLY:
      pwnd->flStyle =
          SHORT1FROMMP(mp1) ? (pwnd->flStyle | MLS_READONLY) : (pwnd->flStyle & ~MLS_READONLY);
      return true;
    case MLM_INSERT: {
      std::string str = mp1 ? (const char*)mp1 : "";
      str.erase(std::remove(str.begin(), str.end(), '\r'), str.end());
      LONG iAt = std::max(pwnd->iSelStart, pwnd->iSelEnd);
      Insert(pwnd, iAt, str);
      pwnd->iSelStart = pwnd->iSelEnd = iAt + (LONG)str.size();
      Invalidate();
      return true;
    }
    case MLM_SETTEXTLIMIT:
    case MLM_SETFORMATRECT: *pmr = MRFROMLONG(TRUE); return true;
  }
  return false;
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
  if (pwnd->aiLineStart.empty()) pwnd->aiLineStart.push_back(0);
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
