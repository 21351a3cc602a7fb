// The notebook in the terminal: the tabs on the top line, the top page in
// the rows between, the status line at the bottom with the page's status
// text and the keys that turn pages. Page ids are handed out by the
// notebook, never reused, and independent of the tabs' positions.
#include <cstring>

#include "../core/notebook.h"
#include "termint.h"

namespace tterm {

namespace {

struct Page {
  ULONG id;
  pmcore::PageTexts texts;
  HWND hwndPage;
};

std::vector<Page> pages;
int iTop = -1;
ULONG ulNextId = 1;
LONG cxArea = 0, cyArea = 0;  // the page area in dialog units

struct TabSpan {
  int colStart, colEnd;
  size_t iPage;
};
std::vector<TabSpan> aTabSpans;  // where the tabs were drawn last

int IndexOf(ULONG id) {
  for (size_t i = 0; i < pages.size(); i++)
    if (pages[i].id == id) return (int)i;
  return -1;
}

// A page dialog takes the whole area, but never less than its template:
// a terminal too small for a page scrolls it instead of squeezing it.
void SizePage(Wnd* pd) {
  if (!pd || cxArea <= 0 || cyArea <= 0) return;
  LONG cx = std::max(cxArea, pd->cxMin), cy = std::max(cyArea, pd->cyMin);
  if (cx == pd->cx && cy == pd->cy) return;
  pd->cx = cx;
  pd->cy = cy;
  SWP swp{};
  swp.fl = SWP_SIZE | SWP_MOVE;
  swp.cx = cx;
  swp.cy = cy;
  swp.hwnd = pd->hwnd;
  SendOnGui(pd->hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), 0);
}

void ShowIndex(int i) {
  iTop = (i >= 0 && i < (int)pages.size()) ? i : (pages.empty() ? -1 : 0);
  if (iTop >= 0)
    if (Wnd* pd = FromHwnd(pages[(size_t)iTop].hwndPage)) pd->fVisible = true;
  Invalidate();
}

ULONG Insert(ULONG idRel, USHORT usOrder) {
  size_t at = pages.size();
  if (usOrder & BKA_FIRST) {
    at = 0;
  } else if (usOrder & (BKA_NEXT | BKA_PREV)) {
    int i = IndexOf(idRel);
    if (i < 0) return 0;
    at = (usOrder & BKA_NEXT) ? (size_t)i + 1 : (size_t)i;
  }
  pages.insert(pages.begin() + (long)at, Page{ulNextId++, {}, 0});
  if (iTop < 0)
    iTop = 0;
  else if ((int)at <= iTop)
    iTop++;
  Invalidate();
  return pages[at].id;
}

bool Delete(ULONG id) {
  int i = IndexOf(id);
  if (i < 0) return false;
  if (Wnd* pd = FromHwnd(pages[(size_t)i].hwndPage)) pd->fVisible = false;
  pages.erase(pages.begin() + i);
  // As the tab bar does: the tab to the right of a removed top tab follows it.
  if (i < iTop) iTop--;
  if (iTop >= (int)pages.size()) iTop = (int)pages.size() - 1;
  ShowIndex(iTop);
  return true;
}

std::u32string TabLabel(const std::string& str) {
  std::u32string u = Decode(str), out;
  for (char32_t ch : u)
    if (ch != U'~') out.push_back(ch);
  return out;
}

}  // namespace

bool NotebookMessage(Wnd*, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  ULONG id = LONGFROMMP(mp1);
  int i = IndexOf(id);
  switch (msg) {
    case BKM_INSERTPAGE: *pmr = MRFROMLONG(Insert(id, SHORT2FROMMP(mp2))); return true;
    case BKM_DELETEPAGE:
      if (SHORT1FROMMP(mp2) == BKA_ALL) {
        while (!pages.empty()) Delete(pages.front().id);
        *pmr = MRFROMLONG(TRUE);
      } else {
        *pmr = MRFROMLONG(Delete(id));
      }
      return true;
    case BKM_QUERYPAGECOUNT: *pmr = MRFROMLONG(pages.size()); return true;
    case BKM_QUERYPAGEID: {
      int at = pmcore::PageIndexFor(SHORT1FROMMP(mp2), i, iTop, (int)pages.size());
      *pmr = MRFROMLONG(at >= 0 ? pages[(size_t)at].id : 0);
      return true;
    }
    case BKM_TURNTOPAGE:
      if (i >= 0) ShowIndex(i);
      *pmr = MRFROMLONG(i >= 0);
      return true;
    case BKM_SETSTATUSLINETEXT:
    case BKM_SETTABTEXT:
    case BKM_QUERYTABTEXT:
    case BKM_QUERYSTATUSLINETEXT:
      pmcore::PageTextMessage(i >= 0 ? &pages[(size_t)i].texts : nullptr, msg, mp2, pmr);
      if (msg == BKM_SETSTATUSLINETEXT || msg == BKM_SETTABTEXT) Invalidate();
      return true;
    case BKM_SETPAGEWINDOWHWND: {
      Wnd* pd = FromHwnd(HWNDFROMMP(mp2));
      if (i < 0 || !pd) {
        *pmr = MRFROMLONG(FALSE);
        return true;
      }
      pages[(size_t)i].hwndPage = pd->hwnd;
      pd->fVisible = true;
      pd->fFocusPending = true;
      SizePage(pd);
      Invalidate();
      *pmr = MRFROMLONG(TRUE);
      return true;
    }
    case BKM_QUERYPAGEWINDOWHWND:
      *pmr = MRFROMLONG(i >= 0 ? pages[(size_t)i].hwndPage : 0);
      return true;
  }
  return false;
}

HWND TopPageDialog(void) {
  if (iTop < 0 || iTop >= (int)pages.size()) return 0;
  return pages[(size_t)iTop].hwndPage;
}

void TurnPage(int iStep) {
  if (pages.empty()) return;
  int n = (int)pages.size();
  ShowIndex(((iTop + iStep) % n + n) % n);
}

void ClickTab(int col) {
  for (const TabSpan& t : aTabSpans)
    if (col >= t.colStart && col < t.colEnd && t.iPage < pages.size()) ShowIndex((int)t.iPage);
}

bool TabMnemonic(char32_t ch) {
  for (size_t i = 0; i < pages.size(); i++)
    if (MnemonicOf(pages[i].texts.strTab) == ch) {
      ShowIndex((int)i);
      return true;
    }
  return false;
}

// The tabs start early enough that the top one is in sight.
static void DrawTabs(int cCols) {
  std::vector<int> aw;
  for (const Page& pg : pages) aw.push_back(TextWidth(TabLabel(pg.texts.strTab)) + 2);
  size_t iFirst = 0;
  auto fits = [&](size_t iFrom) {
    int w = 0;
    for (size_t k = iFrom; k <= (size_t)std::max(iTop, 0) && k < aw.size(); k++) w += aw[k] + 1;
    return w <= cCols;
  };
  while (iFirst + 1 < pages.size() && (int)iFirst < iTop && !fits(iFirst)) iFirst++;
  int col = 0;
  aTabSpans.clear();
  if (iFirst > 0) col = PutText(0, col, cCols, std::u32string(U"<"), 0);
  for (size_t k = iFirst; k < pages.size() && col < cCols; k++) {
    int attr = (int)k == iTop ? ReverseAttr() | BoldAttr() : 0;
    int colStart = col;
    col = PutText(0, col, cCols, U" " + TabLabel(pages[k].texts.strTab) + U" ", attr);
    aTabSpans.push_back(TabSpan{colStart, col, k});
    col = PutText(0, col, cCols, std::u32string(U"|"), 0);
  }
}

void DrawNotebook(int cRows, int cCols) {
  if (cRows <= 0 || cCols <= 0) return;
  DrawTabs(cCols);
  if (cRows < 2) return;
  int cRowsPage = cRows - 2;
  LONG cx = (LONG)cCols * TERM_UNITS_X, cy = (LONG)std::max(cRowsPage, 0) * TERM_UNITS_Y;
  if (cx != cxArea || cy != cyArea) {
    cxArea = cx;
    cyArea = cy;
    for (const Page& pg : pages) SizePage(FromHwnd(pg.hwndPage));
  }
  std::u32string ustrHint = Decode(KeysHint());
  int colHint = std::max(0, cCols - TextWidth(ustrHint));
  if (iTop >= 0)
    PutText(cRows - 1, 0, colHint - 1, pages[(size_t)iTop].texts.strStatus, BoldAttr());
  PutText(cRows - 1, colHint, cCols, ustrHint, 0);
  Wnd* pd = FromHwnd(TopPageDialog());
  if (!pd || cRowsPage <= 0) return;
  Placement pl;
  pl.rowClip0 = 1;
  pl.rowClip1 = 1 + cRowsPage;
  pl.colClip1 = cCols;
  pl.row0 = 1;
  pl.col0 = 0;
  DrawDialog(pd, pl, TopModal() == nullptr);
}

}  // namespace tterm
