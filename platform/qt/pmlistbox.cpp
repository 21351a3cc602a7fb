// List boxes: single or multiple selection, optionally drawn by their owner.
// Item texts keep the bytes they were inserted with, so an answer built from
// them carries exactly what the script sent.
//
// The items live in a vector of the list box's own (text bytes, handle and,
// for multiple selection, a flag), which the view reads through a model of
// one column: an item is no toolkit object, and its text is decoded only
// when it is shown, compared or searched. Items appended at the end are
// announced to the view once per burst (at the next turn of the event
// loop, or at once before anything that needs the view to know them: a
// selection by index, a scroll, a paint), so that filling a long list lays
// it out once, not once per item.
#include <QAbstractListModel>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimerEvent>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "../core/listtext.h"
#include "pmgpiint.h"
#include "pmint.h"

namespace pmint {

namespace {

struct Item {
  QByteArray ba;
  ULONG hItem = 0;
};

class ListView;

// The view's window onto the list box's items. Rows the view has not been
// told of yet (behind nShown) are the list box's all the same: counts,
// texts and selections answer from the vector.
class ItemModel : public QAbstractListModel {
 public:
  ItemModel(QListView* plv, HWND hwnd, bool fOwnerDraw, bool fMulti)
      : QAbstractListModel(plv), plv_(plv), hwnd_(hwnd), fOwnerDraw_(fOwnerDraw), fMulti_(fMulti) {}

  std::vector<Item> aItems;
  // fMulti only: one flag per item in list order. The toolkit's selection
  // model keeps ranges and answers every question by walking all of them,
  // so a list of scattered selections would cost its length squared to
  // fill, to select All in and to answer from; with a flag per item,
  // selecting costs the same at any length, and a query walks forward from
  // where it was asked.
  std::vector<char> aSelected;
  int nShown = 0;  // rows the view knows

  bool IsFlagged(int i) const {
    return i >= 0 && (size_t)i < aSelected.size() && aSelected[(size_t)i];
  }

  // Tells the view of the rows appended since it last heard.
  void Publish() {
    int c = (int)aItems.size();
    if (nShown >= c) return;
    beginInsertRows(QModelIndex(), nShown, c - 1);
    nShown = c;
    endInsertRows();
  }

  void InsertAt(int at, Item&& it, bool fDeferred) {
    if (fDeferred && at == (int)aItems.size()) {
      aItems.push_back(std::move(it));
      if (fMulti_) aSelected.push_back(0);
      return;
    }
    Publish();
    beginInsertRows(QModelIndex(), at, at);
    aItems.insert(aItems.begin() + at, std::move(it));
    if (fMulti_) aSelected.insert(aSelected.begin() + at, 0);
    nShown++;
    endInsertRows();
  }

  void RemoveAt(int i) {
    Publish();
    beginRemoveRows(QModelIndex(), i, i);
    aItems.erase(aItems.begin() + i);
    if (fMulti_) aSelected.erase(aSelected.begin() + i);
    nShown--;
    endRemoveRows();
  }

  void RemoveAll() {
    beginResetModel();
    aItems.clear();
    aSelected.clear();
    nShown = 0;
    endResetModel();
  }

  void TextChanged(int i) {
    if (i < nShown) emit dataChanged(index(i), index(i), {Qt::DisplayRole});
  }
  // An owner that toggles its own tick selects the item anew, so that the
  // list redraws it: assistive technology is told its check state may have
  // changed as well.
  void CheckMayHaveChanged(int i) {
    if (fOwnerDraw_ && i < nShown) emit dataChanged(index(i), index(i), {Qt::CheckStateRole});
  }

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : nShown; }
  // The toolkit's own protocol of rows to come, for whoever must see them
  // all now.
  bool canFetchMore(const QModelIndex& parent) const override {
    return !parent.isValid() && nShown < (int)aItems.size();
  }
  void fetchMore(const QModelIndex& parent) override {
    if (!parent.isValid()) Publish();
  }

  QVariant data(const QModelIndex& idx, int role) const override {
    int i = idx.row();
    if (!idx.isValid() || i < 0 || i >= nShown) return {};
    if (role == Qt::DisplayRole) return FromBytes(aItems[(size_t)i].ba);
    if (role == Qt::CheckStateRole) {
      LONG l = CheckOf(i);
      if (l == LIC_NONE) return {};
      return l == LIC_CHECKED ? Qt::Checked : Qt::Unchecked;
    }
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& idx) const override {
    if (!idx.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Not by the check state: asking the selection whether an item is
    // selected asks for its flags.
    if (fOwnerDraw_ && (fMulti_ || plv_->property("tolSelectionChecks").toBool() ||
                        OwnersCheckOf(idx.row()) != LIC_NONE))
      fl |= Qt::ItemIsUserCheckable;
    return fl;
  }

 private:
  // Whether an item is a check item for assistive technology, and checked.
  // An owner-drawn list of multiple selection draws each selected item
  // ticked, as does one whose owner says it draws the selection so
  // (WinShowSelectionAsChecks): checked while selected. Other owner-drawn
  // lists ask their owner, whose ticks may be data of its own. Derived,
  // never stored, so that it cannot fall out of step.
  LONG CheckOf(int i) const {
    if (!fOwnerDraw_) return LIC_NONE;
    return fMulti_ || plv_->property("tolSelectionChecks").toBool() ? ChosenOf(i)
                                                                    : OwnersCheckOf(i);
  }
  LONG ChosenOf(int i) const {
    if (fMulti_) return IsFlagged(i) ? LIC_CHECKED : LIC_UNCHECKED;
    return plv_->selectionModel() && plv_->selectionModel()->isSelected(index(i)) ? LIC_CHECKED
                                                                                  : LIC_UNCHECKED;
  }
  LONG OwnersCheckOf(int i) const {
    Wnd* p = FromHwnd(hwnd_);
    if (!p || !FromHwnd(p->hwndParent)) return LIC_NONE;
    LONG l =
        LONGFROMMR(SendOnGui(p->hwndParent, WM_QUERYITEMCHECK, MPFROMSHORT(p->id), MPFROMLONG(i)));
    return (l == LIC_CHECKED || l == LIC_UNCHECKED) ? l : LIC_NONE;
  }

  QListView* plv_;
  HWND hwnd_;
  bool fOwnerDraw_;
  bool fMulti_;
};

class ListView : public QListView {
 public:
  ListView(QWidget* parent, HWND hwnd, bool fOwnerDraw, bool fMultiIn)
      : QListView(parent),
        fMulti(fMultiIn),
        pModel(new ItemModel(this, hwnd, fOwnerDraw, fMultiIn)) {
    setModel(pModel);
  }

  const bool fMulti;
  ItemModel* const pModel;

  int Count() const { return (int)pModel->aItems.size(); }
  bool IsFlagged(int i) const { return pModel->IsFlagged(i); }

  // Sets one item's flag; true if it changed. The view repaints once for
  // any number of changes.
  bool SetFlag(int i, bool fSelect) {
    std::vector<char>& a = pModel->aSelected;
    if (i < 0 || (size_t)i >= a.size() || (a[(size_t)i] != 0) == fSelect) return false;
    a[(size_t)i] = fSelect ? 1 : 0;
    fRepaint_ = true;
    Refresh();
    return true;
  }

  // A click or the space bar toggles the item under it, as the selection
  // model did for a list of multiple selection.
  void Toggle(int i) {
    if (i < 0 || i >= Count()) return;
    SetFlag(i, !IsFlagged(i));
    if (Wnd* p = FromWidget(this))
      SendOnGui(p->hwndParent, WM_CONTROL, MPFROM2SHORT(p->id, LN_SELECT), MPFROMHWND(p->hwnd));
  }

  // Appended items and changed flags reach the screen in one announcement
  // and one repaint, once the main queue has no more posts for them (a
  // long list comes as one post per item), or after kRefreshMaxMs while
  // posts keep coming. A timer, not a posted event, and no announcement
  // while the posts last: while an event of the toolkit is posted and
  // waiting, every turn of the main loop costs a wake-up of its own.
  static constexpr qint64 kRefreshMaxMs = 100;
  void Refresh() {
    if (timerRefresh_.isActive()) return;
    timerRefresh_.start(0, this);
    clockRefresh_.start();
  }

  // What has to be known before a row is addressed by its index.
  void Catch() {
    pModel->Publish();
    executeDelayedItemsLayout();
  }

  // Widths of texts for a horizontal scroll bar. A text of characters in
  // the first 256 is estimated by their advances, looked up once each; the
  // exact measure (which shapes the text, more than filling a long list can
  // afford for every item) is taken only of a text that may be wider than
  // the widest so far. Kerning and ligatures only narrow a text, so an
  // estimate below the widest is never wider in truth.
  int cxTextMax = 0;
  void NoteText(const QByteArray& ba) {
    QString str = FromBytes(ba);
    int cxEstimate = 0;
    for (QChar ch : str) {
      if (ch.unicode() >= acxChar_.size()) {
        cxEstimate = -1;
        break;
      }
      short& cx = acxChar_[ch.unicode()];
      if (cx < 0) cx = (short)fontMetrics().horizontalAdvance(ch);
      cxEstimate += cx;
    }
    if (cxEstimate >= 0 && cxEstimate <= cxTextMax) return;
    int cx = fontMetrics().horizontalAdvance(str);
    if (cx > cxTextMax) {
      cxTextMax = cx;
      scheduleDelayedItemsLayout();  // all items share the widest one's size
    }
  }

 protected:
  void timerEvent(QTimerEvent* e) override {
    if (e->timerId() != timerRefresh_.timerId()) return QListView::timerEvent(e);
    if (WinQueryQueueCount() > 0 && clockRefresh_.elapsed() < kRefreshMaxMs) return;
    timerRefresh_.stop();
    pModel->Publish();
    if (fRepaint_) viewport()->update();
    fRepaint_ = false;
  }
  bool viewportEvent(QEvent* e) override {
    // A picture taken before the next turn of the loop shows every item.
    if (e->type() == QEvent::Paint && pModel->nShown < Count()) Catch();
    return QListView::viewportEvent(e);
  }
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::FontChange) acxChar_.fill(-1);
    QListView::changeEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      if (Wnd* p = FromWidget(this))
        SendOnGui(p->hwndParent, WM_CONTROL, MPFROM2SHORT(p->id, LN_ENTER), MPFROMHWND(p->hwnd));
      return;
    }
    Catch();
    if (fMulti && e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier) {
      Toggle(currentIndex().row());
      return;
    }
    QListView::keyPressEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    Catch();
    QListView::mousePressEvent(e);
    if (!fMulti || e->button() != Qt::LeftButton) return;
    QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid()) Toggle(idx.row());
  }

 private:
  QBasicTimer timerRefresh_;
  QElapsedTimer clockRefresh_;
  bool fRepaint_ = false;
  std::array<short, 256> acxChar_ = MakeUnmeasured();
  static std::array<short, 256> MakeUnmeasured() {
    std::array<short, 256> a;
    a.fill(-1);
    return a;
  }
};

ListView* LB(Wnd* pwnd) { return dynamic_cast<ListView*>(pwnd->w.data()); }

// What an item shows as selected: its own flag in a list of multiple
// selection, the toolkit's selection otherwise.
void ApplyFlag(const ListView* lb, QStyleOptionViewItem* popt, const QModelIndex& idx) {
  if (!lb->fMulti) return;
  if (lb->IsFlagged(idx.row()))
    popt->state |= QStyle::State_Selected;
  else
    popt->state &= ~QStyle::State_Selected;
}

// The current item of a list that has the keyboard wears a dotted frame,
// however the focus came (the style draws one only after a key press), so
// that the user sees where Space and the arrow keys act.
void DrawFocusMark(QPainter* painter, const QStyleOptionViewItem& opt, bool fOnHighlight) {
  if (!(opt.state & QStyle::State_HasFocus)) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  QPen pen(opt.palette.color(fOnHighlight ? QPalette::HighlightedText : QPalette::Text));
  pen.setStyle(Qt::DotLine);
  pen.setWidth(1);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(opt.rect.adjusted(1, 1, -2, -2));
  painter->restore();
}

// Items of a list with a horizontal scroll bar are as wide as the widest
// text, so that a long name is scrolled to rather than cut short (all
// items share one size, which the first one would otherwise set).
class FocusMarkDelegate : public QStyledItemDelegate {
 public:
  FocusMarkDelegate(ListView* lb, bool fScroll)
      : QStyledItemDelegate(lb), lb_(lb), fScroll_(fScroll) {}
  // A list of multiple selection highlights an item by its own flag.
  void paint(QPainter* painter, const QStyleOptionViewItem& optIn,
             const QModelIndex& idx) const override {
    QStyleOptionViewItem opt(optIn);
    ApplyFlag(lb_, &opt, idx);
    QStyledItemDelegate::paint(painter, opt, idx);
    DrawFocusMark(painter, opt, (opt.state & QStyle::State_Selected) != 0);
  }
  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    QSize sz = QStyledItemDelegate::sizeHint(opt, idx);
    if (fScroll_) sz.setWidth(std::max(sz.width(), lb_->cxTextMax + 10));
    return sz;
  }

 private:
  ListView* lb_;
  bool fScroll_;
};

// LS_OWNERDRAW: the owner measures the items once (WM_MEASUREITEM) and draws
// each of them (WM_DRAWITEM) on a presentation space of the list box. All
// items get the same size, as wide as the widest text needs, so that the
// view never lays out item by item (which long lists cannot afford).
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  OwnerDrawDelegate(HWND hwndList, ListView* lb)
      : QStyledItemDelegate(lb), hwndList_(hwndList), lb_(lb) {}

  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
    QSize sz = QStyledItemDelegate::sizeHint(opt, idx);
    Wnd* p = FromHwnd(hwndList_);
    if (!p) return sz;
    if (!fMeasured_) {
      MRESULT mr =
          SendOnGui(p->hwndParent, WM_MEASUREITEM, MPFROMSHORT(p->id), MPFROMLONG(idx.row()));
      cyItem_ = (SHORT)SHORT1FROMMR(mr);
      cxItem_ = (SHORT)SHORT2FROMMR(mr);
      fMeasured_ = true;
    }
    if (cyItem_ <= 0) return sz;
    // Without a width of the owner's, room for the text after a square of
    // the item's height, so that the horizontal scroll bar reaches the end.
    int cx = cxItem_ > 0 ? cxItem_ : lb_->cxTextMax + cyItem_ + 5 + 2;
    return QSize(cx, cyItem_);
  }

  // A click on a tick item selects it as on any item; the tick follows.
  bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&,
                   const QModelIndex&) override {
    return false;
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& optIn,
             const QModelIndex& idx) const override {
    QStyleOptionViewItem opt(optIn);
    ApplyFlag(lb_, &opt, idx);
    Wnd* p = FromHwnd(hwndList_);
    if (!p || !FromHwnd(p->hwndParent)) return QStyledItemDelegate::paint(painter, opt, idx);
    int cy = lb_->viewport()->height();
    HPS hps = BeginPaintPS(painter, cy, lb_);
    OWNERITEM oi{};
    oi.hwnd = hwndList_;
    oi.hps = hps;
    // Every paint starts from an empty item, so the state shown before is
    // "not selected".
    oi.fsState = (opt.state & QStyle::State_Selected) ? TRUE : FALSE;
    oi.fsStateOld = FALSE;
    const QRect& r = opt.rect;
    oi.rclItem = RECTL{r.left(), cy - (r.bottom() + 1), r.right() + 1, cy - r.top()};
    oi.idItem = idx.row();
    oi.hItem = lb_->pModel->aItems[(size_t)idx.row()].hItem;
    MRESULT mr = SendOnGui(p->hwndParent, WM_DRAWITEM, MPFROMSHORT(p->id), MPFROMP(&oi));
    EndPaintPS(hps);
    if (!mr) {
      QStyledItemDelegate::paint(painter, opt, idx);
      DrawFocusMark(painter, opt, (opt.state & QStyle::State_Selected) != 0);
      return;
    }
    bool fInverted = oi.fsState != oi.fsStateOld;
    if (fInverted) {
      painter->save();
      painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      painter->fillRect(r, Qt::white);
      painter->restore();
    }
    QStyleOptionViewItem optMark = opt;
    if (fInverted) optMark.palette.setColor(QPalette::Text, opt.palette.color(QPalette::Base));
    DrawFocusMark(painter, optMark, false);
  }

 private:
  HWND hwndList_;
  ListView* lb_;
  mutable bool fMeasured_ = false;
  mutable int cyItem_ = 0;
  mutable int cxItem_ = 0;
};

QWidget* CreateListbox(Wnd* pwnd, const DLGCONTROL* pc, QWidget* parent) {
  HWND hwnd = pwnd->hwnd;
  bool fOwnerDraw = (pc->flStyle & LS_OWNERDRAW) != 0;
  auto* lb = new ListView(parent, hwnd, fOwnerDraw, (pc->flStyle & LS_MULTIPLESEL) != 0);
  lb->setSelectionMode(lb->fMulti ? QAbstractItemView::NoSelection
                                  : QAbstractItemView::SingleSelection);
  lb->setHorizontalScrollBarPolicy((pc->flStyle & LS_HORZSCROLL) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
  if (fOwnerDraw)
    lb->setItemDelegate(new OwnerDrawDelegate(hwnd, lb));
  else
    lb->setItemDelegate(new FocusMarkDelegate(lb, (pc->flStyle & LS_HORZSCROLL) != 0));
  lb->setUniformItemSizes(true);
  lb->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QObject::connect(lb->selectionModel(), &QItemSelectionModel::selectionChanged, lb, [hwnd] {
    if (Wnd* p = FromHwnd(hwnd))
      SendOnGui(p->hwndParent, WM_CONTROL, MPFROM2SHORT(p->id, LN_SELECT), MPFROMHWND(p->hwnd));
  });
  QObject::connect(lb, &QListView::doubleClicked, lb, [hwnd] {
    if (Wnd* p = FromHwnd(hwnd))
      SendOnGui(p->hwndParent, WM_CONTROL, MPFROM2SHORT(p->id, LN_ENTER), MPFROMHWND(p->hwnd));
  });
  return lb;
}

void NotifySelect(Wnd* pwnd) {
  SendOnGui(pwnd->hwndParent, WM_CONTROL, MPFROM2SHORT(pwnd->id, LN_SELECT),
            MPFROMHWND(pwnd->hwnd));
}

// The first selected item at iFrom or after it, or LIT_NONE.
LONG NextSelected(ListView* lb, LONG iFrom) {
  if (lb->fMulti) {
    const std::vector<char>& a = lb->pModel->aSelected;
    size_t c = a.size();
    if ((size_t)iFrom >= c) return LIT_NONE;
    const char* p = a.data();
    const void* pFound = std::memchr(p + iFrom, 1, c - (size_t)iFrom);
    return pFound ? (LONG)((const char*)pFound - p) : LIT_NONE;
  }
  // One selected item at most: ask the selection for it, not every item.
  LONG iFound = LIT_NONE;
  for (const QModelIndex& idx : lb->selectionModel()->selectedIndexes())
    if (idx.row() >= iFrom && (iFound == LIT_NONE || idx.row() < iFound)) iFound = idx.row();
  return iFound;
}

int SortedIndex(ListView* lb, const QByteArray& ba, bool fAscending) {
  // Binary search on the items' shown texts, case-insensitively as the
  // window manager sorts.
  QString s = FromBytes(ba);
  const std::vector<Item>& a = lb->pModel->aItems;
  int lo = 0, hi = (int)a.size();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int c = QString::compare(FromBytes(a[(size_t)mid].ba), s, Qt::CaseInsensitive);
    if (fAscending ? c <= 0 : c >= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// Deleting never selects another item, as the window manager's list boxes
// do; the view would make the next one current and selected by itself.
void DeleteSingleSelItem(ListView* lb, int i) {
  LONG iSelected = NextSelected(lb, 0);
  {
    QSignalBlocker block(lb->selectionModel());
    lb->pModel->RemoveAt(i);
    lb->selectionModel()->clear();
    if (iSelected != LIT_NONE && iSelected != i) {
      int iKeep = iSelected > i ? (int)iSelected - 1 : (int)iSelected;
      lb->selectionModel()->select(lb->pModel->index(iKeep), QItemSelectionModel::Select);
    }
  }
  lb->viewport()->update();
}

bool ListboxMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  ListView* lb = LB(pwnd);
  if (!lb) return false;
  ItemModel* pm = lb->pModel;
  LONG n = (LONG)(SHORT)SHORT1FROMMP(mp1);
  auto valid = [&](LONG i) { return i >= 0 && i < lb->Count(); };
  switch (msg) {
    case LM_QUERYITEMCOUNT: *pmr = MRFROMLONG(lb->Count()); return true;
    case LM_INSERTITEM: {
      QByteArray ba(mp2 ? (const char*)mp2 : "");
      int at;
      if (n == LIT_END)
        at = lb->Count();
      else if (n == LIT_SORTASCENDING)
        at = SortedIndex(lb, ba, true);
      else if (n == LIT_SORTDESCENDING)
        at = SortedIndex(lb, ba, false);
      else
        at = (int)std::clamp<LONG>(n, 0, lb->Count());
      if (lb->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
          (pwnd->flStyle & LS_OWNERDRAW))
        lb->NoteText(ba);
      pm->InsertAt(at, Item{ba, 0}, true);
      lb->Refresh();
      *pmr = MRFROMLONG(at);
      return true;
    }
    case LM_DELETEITEM:
      if (valid(n)) {
        if (lb->fMulti)
          pm->RemoveAt((int)n);
        else
          DeleteSingleSelItem(lb, (int)n);
      }
      *pmr = MRFROMLONG(lb->Count());
      return true;
    case LM_DELETEALL: {
      QSignalBlocker block(lb->selectionModel());
      pm->RemoveAll();
      lb->cxTextMax = 0;  // a list filled anew is as wide as its new texts
      *pmr = MRFROMLONG(TRUE);
      return true;
    }
    case LM_SELECTITEM: {
      bool fSelect = SHORT1FROMMP(mp2) != 0;
      if (n == LIT_NONE && lb->fMulti) {
        std::vector<char>& a = pm->aSelected;
        bool fAny = std::find(a.begin(), a.end(), 1) != a.end();
        std::fill(a.begin(), a.end(), 0);
        lb->viewport()->update();
        if (fAny) NotifySelect(pwnd);
        *pmr = MRFROMLONG(TRUE);
      } else if (n == LIT_NONE) {
        lb->clearSelection();
        *pmr = MRFROMLONG(TRUE);
      } else if (valid(n)) {
        if (lb->fMulti) {
          if (lb->SetFlag((int)n, fSelect)) NotifySelect(pwnd);
        } else {
          lb->Catch();
          QModelIndex idx = pm->index((int)n);
          if (fSelect) lb->setCurrentIndex(idx);
          lb->selectionModel()->select(
              idx, fSelect ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
          pm->CheckMayHaveChanged((int)n);
        }
        *pmr = MRFROMLONG(TRUE);
      } else {
        *pmr = MRFROMLONG(FALSE);
      }
      return true;
    }
    case LM_QUERYSELECTION: {
      LONG iFrom = std::max<LONG>((n == LIT_FIRST) ? 0 : n + 1, 0);
      *pmr = MRFROMLONG(NextSelected(lb, iFrom));
      return true;
    }
    case LM_QUERYITEMTEXTLENGTH:
      *pmr = MRFROMLONG(valid(n) ? pm->aItems[(size_t)n].ba.size() : LIT_ERROR);
      return true;
    case LM_QUERYITEMTEXT: {
      const QByteArray* pba = valid(n) ? &pm->aItems[(size_t)n].ba : nullptr;
      *pmr = MRFROMLONG(pmcore::CopyItemText(pba ? pba->constData() : nullptr,
                                             pba ? (size_t)pba->size() : 0, mp1, mp2));
      return true;
    }
    case LM_SETITEMTEXT:
      if (valid(n)) {
        QByteArray ba(mp2 ? (const char*)mp2 : "");
        pm->aItems[(size_t)n].ba = ba;
        if (lb->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
            (pwnd->flStyle & LS_OWNERDRAW))
          lb->NoteText(ba);
        pm->TextChanged((int)n);
        *pmr = MRFROMLONG(TRUE);
      }
      return true;
    case LM_SETITEMHANDLE:
      if (valid(n)) {
        pm->aItems[(size_t)n].hItem = (ULONG)(uintptr_t)mp2;
        if (n < pm->nShown) lb->update(pm->index((int)n));
      }
      *pmr = MRFROMLONG(TRUE);
      return true;
    case LM_QUERYITEMHANDLE:
      if (valid(n)) *pmr = (MRESULT)(uintptr_t)pm->aItems[(size_t)n].hItem;
      return true;
    case LM_SEARCHSTRING: {
      USHORT fs = SHORT1FROMMP(mp1);
      LONG iStart = (LONG)(SHORT)SHORT2FROMMP(mp1);
      QString s = FromBytes((const char*)mp2);
      Qt::CaseSensitivity cs = (fs & LSS_CASESENSITIVE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
      LONG iFound = LIT_NONE;
      LONG c = lb->Count();
      for (LONG k = 0; k < c; k++) {
        LONG i = (iStart == LIT_FIRST) ? k : (iStart + 1 + k) % c;
        QString t = FromBytes(pm->aItems[(size_t)i].ba);
        bool f = (fs & LSS_SUBSTRING) ? t.contains(s, cs)
                 : (fs & LSS_PREFIX)  ? t.startsWith(s, cs)
                                      : QString::compare(t, s, cs) == 0;
        if (f) {
          iFound = i;
          break;
        }
      }
      *pmr = MRFROMLONG(iFound);
      return true;
    }
    case LM_SETTOPINDEX:
      if (valid(n)) {
        lb->Catch();
        lb->scrollTo(pm->index((int)n), QAbstractItemView::PositionAtTop);
      }
      return true;
    case LM_QUERYTOPINDEX: {
      lb->Catch();
      QModelIndex idx = lb->indexAt(QPoint(0, 0));
      *pmr = MRFROMLONG(idx.isValid() ? idx.row() : LIT_NONE);
      return true;
    }
  }
  return false;
}

const ControlClass clsListbox{WC_LISTBOX, CreateListbox, ListboxMessage};

struct Registrar {
  Registrar() { RegisterControlClass(&clsListbox); }
} registrar;

}  // namespace

}  // namespace pmint
