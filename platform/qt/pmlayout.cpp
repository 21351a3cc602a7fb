// A page laid out from its template the way desktop dialogs are: from the
// top left, each control as large as its text needs, lists and multi-line
// fields taking the room that is left, and what comes after them kept at
// the bottom. The template's places give the arrangement only: controls
// that share a height form a band, bands follow each other down the page,
// and within a band controls that share a width form a column.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#include "pmint.h"

namespace pmint {

namespace {

enum class Role { Button, Check, Text, Wrap, Group, Entry, Slider, Grow, Picture };

struct Item {
  Wnd* p = nullptr;
  Role role = Role::Text;
  QRectF rcT;  // the template's rectangle in dialog units, from the top left
  QSize szNat;
  QRect rc;
  std::vector<Item*> apKids;  // a group box's controls
};

using Column = std::vector<Item*>;

struct Band {
  std::vector<Column> aCols;
  double top = 0, bottom = 0;  // dialog units
  bool fGrow = false;
  int cyNat = 0, y = 0, cy = 0;
};

// What the page's room means to a control.
Role RoleOf(const Wnd* p) {
  const char* psz = p->cls->pszClass;
  if (!std::strcmp(psz, WC_LISTBOX) || !std::strcmp(psz, WC_MLE)) return Role::Grow;
  if (!std::strcmp(psz, WC_ENTRYFIELD)) return Role::Entry;
  if (!std::strcmp(psz, WC_SLIDER)) return Role::Slider;
  if (!std::strcmp(psz, WC_BUTTON)) {
    if ((p->flStyle & BS_PRIMARYSTYLES) != BS_PUSHBUTTON) return Role::Check;
    return (p->flStyle & BS_BITMAP) ? Role::Picture : Role::Button;
  }
  if (!std::strcmp(psz, WC_STATIC)) {
    ULONG ul = p->flStyle & SS_PRIMARYSTYLES;
    if (ul == SS_GROUPBOX) return Role::Group;
    if (ul == SS_BITMAP) return Role::Picture;
    return (p->flStyle & DT_WORDBREAK) ? Role::Wrap : Role::Text;
  }
  return Role::Picture;
}

bool GrowsAcross(Role role) {
  return role == Role::Grow || role == Role::Wrap || role == Role::Entry || role == Role::Slider ||
         role == Role::Group;
}

double Overlap(double a0, double a1, double b0, double b1) {
  return std::min(a1, b1) - std::max(a0, b0);
}

// Two controls belong together when they share more than half of the
// smaller one's extent; a text that only touches a list does not.
bool ShareRows(const Item* a, const Item* b) {
  double d = Overlap(a->rcT.top(), a->rcT.bottom(), b->rcT.top(), b->rcT.bottom());
  return d > 0.5 * std::min(a->rcT.height(), b->rcT.height());
}

bool ShareColumns(const Item* a, const Item* b) {
  double d = Overlap(a->rcT.left(), a->rcT.right(), b->rcT.left(), b->rcT.right());
  return d > 0.3 * std::min(a->rcT.width(), b->rcT.width());
}

// Groups of items that a relation links, directly or through others, each
// in the items' order.
template <typename F>
std::vector<std::vector<Item*>> Clusters(const std::vector<Item*>& apItems, F fLinked) {
  std::vector<size_t> aRoot(apItems.size());
  std::iota(aRoot.begin(), aRoot.end(), 0);
  auto root = [&](size_t i) {
    while (aRoot[i] != i) i = aRoot[i] = aRoot[aRoot[i]];
    return i;
  };
  for (size_t i = 0; i < apItems.size(); i++)
    for (size_t j = i + 1; j < apItems.size(); j++)
      if (fLinked(apItems[i], apItems[j])) aRoot[root(j)] = root(i);
  std::vector<std::vector<Item*>> aGroups;
  std::vector<long> aIndex(apItems.size(), -1);
  for (size_t i = 0; i < apItems.size(); i++) {
    size_t r = root(i);
    if (aIndex[r] < 0) {
      aIndex[r] = (long)aGroups.size();
      aGroups.emplace_back();
    }
    aGroups[(size_t)aIndex[r]].push_back(apItems[i]);
  }
  return aGroups;
}

struct Metrics {
  QSizeF u;  // one dialog unit in pixels
  int cxMargin, cyMargin, cxGapMin, cxGapMax, cyGapMin, cyGapMax;
  int cyLine;
};

Metrics MetricsOf(const QFont& font) {
  QFontMetricsF fm(font);
  Metrics m{};
  m.u = QSizeF(fm.averageCharWidth() / 4.0, fm.height() / 8.0);
  m.cyLine = (int)std::ceil(fm.height());
  m.cxMargin = m.cyMargin = (m.cyLine * 2 + 2) / 3;
  m.cxGapMin = (m.cyLine * 2 + 2) / 5;
  m.cxGapMax = m.cyLine + m.cyLine / 2;
  m.cyGapMin = (m.cyLine + 2) / 4;
  m.cyGapMax = m.cyLine;
  return m;
}

int Px(double du, double u) { return (int)std::lround(du * u); }

QSize NaturalSize(const Item& it, const Metrics& m) {
  QWidget* w = it.p->w;
  QSize szT(Px(it.rcT.width(), m.u.width()), Px(it.rcT.height(), m.u.height()));
  QSize szHint = w->sizeHint().expandedTo(w->minimumSizeHint()).expandedTo(QSize(0, 0));
  switch (it.role) {
    case Role::Button: return szT.expandedTo(szHint);
    case Role::Check: return QSize(szHint.width(), std::max(szHint.height(), m.cyLine));
    case Role::Text:
      return QSize(std::max(szT.width(), szHint.width()), std::max(szHint.height(), m.cyLine));
    case Role::Wrap: return QSize(std::min(szT.width(), m.cyLine * 6), m.cyLine);
    case Role::Entry:
    case Role::Slider:
      return QSize(std::min(szT.width(), m.cyLine * 8), std::max(szHint.height(), szT.height()));
    case Role::Grow:
      return QSize(std::min(szT.width(), m.cyLine * 6), std::min(szT.height(), m.cyLine * 4));
    case Role::Group: return QSize(0, 0);  // from its controls
    case Role::Picture: return szHint;
  }
  return szHint;
}

// A group box's controls side by side within its frame; the box is as
// high as its title and the tallest of them.
struct GroupInsets {
  int left, top, right, bottom;
};

GroupInsets InsetsOf(const Metrics& m) {
  return {m.cxMargin, m.cyLine + m.cyGapMin * 2, m.cxMargin, m.cyGapMin * 2};
}

void MeasureGroup(Item* pGroup, const Metrics& m) {
  std::sort(pGroup->apKids.begin(), pGroup->apKids.end(),
            [](const Item* a, const Item* b) { return a->rcT.left() < b->rcT.left(); });
  GroupInsets in = InsetsOf(m);
  int cx = in.left + in.right, cy = 0;
  for (size_t i = 0; i < pGroup->apKids.size(); i++) {
    Item* k = pGroup->apKids[i];
    cx += k->szNat.width() + (i ? m.cxGapMin * 2 : 0);
    cy = std::max(cy, k->szNat.height());
  }
  QFontMetrics fm(pGroup->p->w->font());
  cx = std::max(cx, fm.horizontalAdvance(static_cast<QGroupBox*>(pGroup->p->w.data())->title()) +
                        in.left + in.right);
  pGroup->szNat = QSize(cx, cy + in.top + in.bottom);
}

void PlaceGroupKids(Item* pGroup, const Metrics& m) {
  GroupInsets in = InsetsOf(m);
  int x = pGroup->rc.x() + in.left;
  int cyRow = pGroup->rc.height() - in.top - in.bottom;
  for (Item* k : pGroup->apKids) {
    int cy = std::min(k->szNat.height(), cyRow);
    k->rc = QRect(x, pGroup->rc.y() + in.top + (cyRow - cy) / 2, k->szNat.width(), cy);
    x += k->szNat.width() + m.cxGapMin * 2;
  }
}

// The width a control needs for the page not to be squeezed: lists and
// fields their least, texts their own, but a text far longer than a
// template's (a script's) is given no more than a few words' room.
int WidthNeeded(const Item* it, const Metrics& m) {
  if (GrowsAcross(it->role)) return it->szNat.width();
  return std::min(it->szNat.width(), m.cyLine * 12);
}

int HeightAt(const Item* it, int cx) {
  if (it->role != Role::Wrap) return it->szNat.height();
  auto* lbl = qobject_cast<QLabel*>(it->p->w.data());
  int cy = lbl ? lbl->heightForWidth(cx) : -1;
  if (cy < 0) cy = it->szNat.height();
  return std::max(cy, it->szNat.height());
}

int GapBetween(double duGap, double u, int nMin, int nMax) {
  return std::clamp(Px(duGap, u), nMin, nMax);
}

// The widths of a band's columns, left to right, and their heights.
void PlaceColumns(Band* pb, int cxPage, int xIndent, const Metrics& m) {
  auto& aCols = pb->aCols;
  std::vector<int> aWidth(aCols.size()), aGap(aCols.size(), 0);
  std::vector<bool> afStretch(aCols.size());
  double weightSum = 0;
  int cxUsed = 0;
  for (size_t c = 0; c < aCols.size(); c++) {
    bool fStretch = false;
    int cx = 0;
    for (Item* it : aCols[c]) {
      cx = std::max(cx, it->szNat.width());
      fStretch = fStretch || GrowsAcross(it->role);
    }
    // The last text of a row takes the rest of the line, so that a longer
    // text set later needs no room that is not there.
    if (c + 1 == aCols.size() && aCols[c].size() == 1 && aCols[c][0]->role == Role::Text)
      fStretch = true;
    aWidth[c] = cx;
    afStretch[c] = fStretch;
    if (fStretch) weightSum += aCols[c][0]->rcT.width();
    if (c > 0) {
      double duGap = aCols[c][0]->rcT.left() - aCols[c - 1][0]->rcT.right();
      aGap[c] = GapBetween(duGap, m.u.width(), m.cxGapMin, m.cxGapMax);
    }
    cxUsed += cx + aGap[c];
  }
  int cxAvail = cxPage - 2 * m.cxMargin - xIndent;
  int cxLeft = cxAvail - cxUsed;
  if (cxLeft > 0 && weightSum > 0) {
    int cxGiven = 0, cLast = -1;
    for (size_t c = 0; c < aCols.size(); c++) {
      if (!afStretch[c]) continue;
      int cx = (int)(cxLeft * aCols[c][0]->rcT.width() / weightSum);
      aWidth[c] += cx;
      cxGiven += cx;
      cLast = (int)c;
    }
    aWidth[(size_t)cLast] += cxLeft - cxGiven;
  } else if (cxLeft < 0) {
    // Too narrow: the stretching columns give up their room first.
    for (size_t c = aCols.size(); c-- > 0 && cxLeft < 0;) {
      if (!afStretch[c]) continue;
      int cxGive = std::min(-cxLeft, std::max(aWidth[c] - m.cyLine * 3, 0));
      aWidth[c] -= cxGive;
      cxLeft += cxGive;
    }
  }
  int x = m.cxMargin + xIndent;
  pb->cyNat = 0;
  for (size_t c = 0; c < aCols.size(); c++) {
    x += aGap[c];
    int cyCol = 0;
    for (size_t i = 0; i < aCols[c].size(); i++) {
      Item* it = aCols[c][i];
      bool fFill = GrowsAcross(it->role) || aCols[c].size() > 1 || it->role == Role::Text;
      int cx = fFill ? aWidth[c] : std::min(it->szNat.width(), aWidth[c]);
      if (i > 0)
        cyCol += GapBetween(it->rcT.top() - aCols[c][i - 1]->rcT.bottom(), m.u.height(), m.cyGapMin,
                            m.cyGapMax);
      it->rc = QRect(x, cyCol, cx, HeightAt(it, cx));
      cyCol += it->rc.height();
    }
    pb->cyNat = std::max(pb->cyNat, cyCol);
    x += aWidth[c];
  }
}

// A band's controls at their height: the growing ones of a column share
// what the others leave; a row's controls are centred on its height.
void PlaceBandVertically(Band* pb) {
  for (Column& col : pb->aCols) {
    auto fGrows = [&](const Item* it) {
      return it->role == Role::Grow || (col.size() == 1 && pb->fGrow);
    };
    std::vector<int> aGap(col.size(), 0);
    int cyFixed = 0, cGrow = 0;
    for (size_t i = 0; i < col.size(); i++) {
      if (i > 0) aGap[i] = col[i]->rc.top() - (col[i - 1]->rc.bottom() + 1);
      cyFixed += aGap[i];
      if (fGrows(col[i]))
        cGrow++;
      else
        cyFixed += col[i]->rc.height();
    }
    int cySpare = std::max(pb->cy - cyFixed, 0);
    int y = pb->y, nGrow = 0;
    for (size_t i = 0; i < col.size(); i++) {
      Item* it = col[i];
      int cy = it->rc.height();
      if (fGrows(it)) {
        nGrow++;
        cy = nGrow == cGrow ? cySpare - (cySpare / cGrow) * (cGrow - 1) : cySpare / cGrow;
      }
      y += aGap[i];
      int yItem = (!pb->fGrow && col.size() == 1) ? pb->y + (pb->cy - cy) / 2 : y;
      it->rc = QRect(it->rc.x(), yItem, it->rc.width(), cy);
      y = yItem + cy;
    }
  }
}

}  // namespace

std::vector<Wnd*> FlowDialog(Wnd* pwndDlg) {
  std::vector<Wnd*> apOrder;
  QWidget* dlg = pwndDlg->w;
  if (!dlg) return apOrder;
  Metrics m = MetricsOf(pwndDlg->fontDlg);
  std::vector<Item> aItems;
  aItems.reserve(pwndDlg->aTemplateOrder.size());
  for (HWND hwnd : pwndDlg->aTemplateOrder) {
    Wnd* p = FromHwnd(hwnd);
    if (!p || !p->w || (p->w->isHidden() && !p->fUpdatesOff)) continue;
    Item it;
    it.p = p;
    it.role = RoleOf(p);
    const QRect& r = p->rcDu;
    it.rcT = QRectF(r.x(), pwndDlg->rcDu.height() - (r.y() + r.height()), r.width(), r.height());
    it.szNat = NaturalSize(it, m);
    aItems.push_back(it);
  }
  if (aItems.empty()) return apOrder;
  // A group box holds the controls that lie within it.
  std::vector<Item*> apTop;
  for (Item& g : aItems) {
    if (g.role != Role::Group) continue;
    for (Item& k : aItems)
      if (&k != &g && k.role != Role::Group && g.rcT.contains(k.rcT.center()))
        g.apKids.push_back(&k);
    MeasureGroup(&g, m);
  }
  for (Item& it : aItems) {
    bool fKid = false;
    for (Item& g : aItems)
      fKid = fKid || std::find(g.apKids.begin(), g.apKids.end(), &it) != g.apKids.end();
    if (!fKid) apTop.push_back(&it);
  }
  std::stable_sort(apTop.begin(), apTop.end(),
                   [](const Item* a, const Item* b) { return a->rcT.top() < b->rcT.top(); });
  double duLeft = apTop.front()->rcT.left();
  for (Item* it : apTop) duLeft = std::min(duLeft, it->rcT.left());

  std::vector<Band> aBands;
  for (auto& aBandItems : Clusters(apTop, ShareRows)) {
    Band b;
    b.top = aBandItems.front()->rcT.top();
    b.bottom = aBandItems.front()->rcT.bottom();
    for (Item* it : aBandItems) {
      b.top = std::min(b.top, it->rcT.top());
      b.bottom = std::max(b.bottom, it->rcT.bottom());
      b.fGrow = b.fGrow || it->role == Role::Grow;
    }
    b.aCols = Clusters(aBandItems, ShareColumns);
    for (Column& col : b.aCols)
      std::stable_sort(col.begin(), col.end(),
                       [](const Item* a, const Item* c) { return a->rcT.top() < c->rcT.top(); });
    std::stable_sort(b.aCols.begin(), b.aCols.end(), [](const Column& a, const Column& c) {
      return a.front()->rcT.left() < c.front()->rcT.left();
    });
    aBands.push_back(std::move(b));
  }
  std::stable_sort(aBands.begin(), aBands.end(),
                   [](const Band& a, const Band& b) { return a.top < b.top; });

  int cxPage = dlg->width(), cyPage = dlg->height();
  int cyUsed = 2 * m.cyMargin, cxNeed = 0;
  double weightSum = 0;
  std::vector<int> aGap(aBands.size(), 0);
  for (size_t i = 0; i < aBands.size(); i++) {
    Band& b = aBands[i];
    // A band set in by more than a few units (choices under their
    // question) stays set in, by a little; a unit or two is no intent.
    double duIndent = b.aCols.front().front()->rcT.left() - duLeft;
    int xIndent = duIndent >= 16 ? m.cyLine * 2 : 0;
    PlaceColumns(&b, cxPage, xIndent, m);
    int cxBand = 2 * m.cxMargin + xIndent;
    for (size_t c = 0; c < b.aCols.size(); c++) {
      int cxCol = 0;
      for (const Item* it : b.aCols[c]) cxCol = std::max(cxCol, WidthNeeded(it, m));
      cxBand += cxCol + (c ? m.cxGapMin : 0);
    }
    cxNeed = std::max(cxNeed, cxBand);
    if (i > 0)
      aGap[i] = GapBetween(b.top - aBands[i - 1].bottom, m.u.height(), m.cyGapMin * 2, m.cyGapMax);
    cyUsed += b.cyNat + aGap[i];
    if (b.fGrow) weightSum += b.bottom - b.top;
  }
  pwndDlg->szNeed = QSize(cxNeed, cyUsed);
  int cySpare = std::max(cyPage - cyUsed, 0);
  int y = m.cyMargin, cyGiven = 0;
  size_t iLastGrow = aBands.size();
  for (size_t i = 0; i < aBands.size(); i++)
    if (aBands[i].fGrow) iLastGrow = i;
  for (size_t i = 0; i < aBands.size(); i++) {
    Band& b = aBands[i];
    y += aGap[i];
    b.y = y;
    b.cy = b.cyNat;
    if (b.fGrow && weightSum > 0) {
      int cy = i == iLastGrow ? cySpare - cyGiven : (int)(cySpare * (b.bottom - b.top) / weightSum);
      cyGiven += cy;
      b.cy += cy;
    }
    PlaceBandVertically(&b);
    y += b.cy;
  }

  // What the eye sees in order: band by band, column by column, down each.
  for (Band& b : aBands)
    for (Column& col : b.aCols)
      for (Item* it : col) {
        if (it->role == Role::Group) PlaceGroupKids(it, m);
        apOrder.push_back(it->p);
        for (Item* k : it->apKids) apOrder.push_back(k->p);
      }
  // Where the page is smaller than its controls need, they end at its
  // margin rather than past its edge, and a text without room for the
  // whole is shown elided; the whole text is then the control's tool tip
  // (its accessible name is the whole text anyway).
  auto place = [&](Item* it) {
    QRect rc = it->rc;
    rc.setWidth(std::clamp(cxPage - m.cxMargin - rc.x(), 0, rc.width()));
    it->rc = rc;
    QWidget* w = it->p->w;
    w->setGeometry(it->rc);
    QString strWhole = WholeText(w);
    w->setToolTip(!strWhole.isEmpty() && ShownText(w) != strWhole ? strWhole : QString());
    it->p->rcPm =
        QRect(it->rc.x(), cyPage - (it->rc.y() + it->rc.height()), it->rc.width(), it->rc.height());
    it->p->fPlaced = true;
  };
  for (Item& it : aItems) place(&it);
  return apOrder;
}

}  // namespace pmint
