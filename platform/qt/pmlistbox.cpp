// List boxes: single or multiple selection, optionally drawn by their owner.
// Item texts keep the bytes they were inserted with, so an answer built from
// them carries exactly what the script sent.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QListWidget>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cstring>
#include <vector>

#include "pmgpiint.h"
#include "pmint.h"

namespace pmint {

namespace {

constexpr int RoleBytes = Qt::UserRole + 1;
constexpr int RoleHandle = Qt::UserRole + 2;

// A list of multiple selection keeps its selection itself, one flag per item
// in list order, and leaves the toolkit's selection model empty: that model
// keeps ranges and answers every question by walking all of them, so a list
// of scattered selections would cost its length squared to fill, to select
// All in and to answer from. With one flag per item, selecting costs the
// same at any length, a query walks forward from where it was asked, and an
// insert moves only the flags behind it.
class ListWidget : public QListWidget {
 public:
  using QListWidget::QListWidget;

  bool fMulti = false;
  std::vector<char> aSelected;  // fMulti only: one flag per item

  bool IsFlagged(int i) const {
    return i >= 0 && (size_t)i < aSelected.size() && aSelected[(size_t)i];
  }

  // Sets one item's flag; true if it changed. The view repaints once for
  // any number of changes.
  bool SetFlag(int i, bool fSelect) {
    if (i < 0 || (size_t)i >= aSelected.size() || (aSelected[(size_t)i] != 0) == fSelect)
      return false;
    aSelected[(size_t)i] = fSelect ? 1 : 0;
    viewport()->update();
    return true;
  }

  // A click or the space bar toggles the item under it, as the selection
  // model did for a list of multiple selection.
  void Toggle(int i) {
    if (i < 0 || i >= count()) return;
    SetFlag(i, !IsFlagged(i));
    if (Wnd* p = FromWidget(this))
      SendOnGui(p->hwndParent, WM_CONTROL, MPFROM2SHORT(p->id, LN_SELECT), MPFROMHWND(p->hwnd));
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      if (Wnd* p = FromWidget(this))
        SendOnGui(p->hwndParent, WM_CONTROL, MPFROM2SHORT(p->id, LN_ENTER), MPFROMHWND(p->hwnd));
      return;
    }
    if (fMulti && e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier) {
      Toggle(currentRow());
      return;
    }
    QListWidget::keyPressEvent(e);
  }
  void mousePressEvent(QMouseEvent* e) override {
    QListWidget::mousePressEvent(e);
    if (!fMulti || e->button() != Qt::LeftButton) return;
    QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid()) Toggle(idx.row());
  }
};

ListWidget* LB(Wnd* pwnd) { return dynamic_cast<ListWidget*>(pwnd->w.data()); }

// What an item shows as selected: its own flag in a list of multiple
// selection, the toolkit's selection otherwise.
void ApplyFlag(const QListWidget* plw, QStyleOptionViewItem* popt, const QModelIndex& idx) {
  auto* lb = dynamic_cast<const ListWidget*>(plw);
  if (!lb || !lb->fMulti) return;
  if (lb->IsFlagged(idx.row()))
    popt->state |= QStyle::State_Selected;
  else
    popt->state &= ~QStyle::State_Selected;
}

QByteArray ItemBytes(QListWidgetItem* it) { return it->data(RoleBytes).toByteArray(); }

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
  FocusMarkDelegate(QListWidget* lb, bool fScroll)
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
    if (fScroll_) sz.setWidth(std::max(sz.width(), cxTextMax_ + 10));
    return sz;
  }
  void NoteText(const QString& str) {
    if (fScroll_) cxTextMax_ = std::max(cxTextMax_, lb_->fontMetrics().horizontalAdvance(str));
  }

 private:
  QListWidget* lb_;
  bool fScroll_;
  int cxTextMax_ = 0;
};

// An item of an owner-drawn list with multiple selection, where the owner
// draws each selected item ticked (or of one whose owner says it draws the
// selection so, WinShowSelectionAsChecks): assistive technology is told it
// is a check item, checked while selected (derived, never stored, so that it
// cannot fall out of step with the selection).
class TickItem : public QListWidgetItem {
 public:
  using QListWidgetItem::QListWidgetItem;
  // A list of multiple selection keeps the choice in its own flags. (Only
  // assistive technology asks, so finding the item's row may walk the list.)
  bool Chosen() const {
    auto* lb = dynamic_cast<const ListWidget*>(listWidget());
    if (lb && lb->fMulti) return lb->IsFlagged(lb->row(this));
    return isSelected();
  }
  QVariant data(int role) const override {
    if (role == Qt::CheckStateRole) return Chosen() ? Qt::Checked : Qt::Unchecked;
    return QListWidgetItem::data(role);
  }
};

// LS_OWNERDRAW: the owner measures the items once (WM_MEASUREITEM) and draws
// each of them (WM_DRAWITEM) on a presentation space of the list box. All
// items get the same size, as wide as the widest text needs, so that the
// view never lays out item by item (which long lists cannot afford).
class OwnerDrawDelegate : public QStyledItemDelegate {
 public:
  OwnerDrawDelegate(HWND hwndList, QListWidget* lb)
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
    int cx = cxItem_ > 0 ? cxItem_ : cxTextMax_ + cyItem_ + 5 + 2;
    return QSize(cx, cyItem_);
  }

  // A text that cannot be wider than the widest so far is not measured:
  // measuring shapes the text, which filling a long list cannot afford for
  // every item.
  void NoteText(const QString& str) {
    QFontMetrics fm = lb_->fontMetrics();
    if ((qint64)str.size() * fm.maxWidth() <= cxTextMax_) return;
    cxTextMax_ = std::max(cxTextMax_, fm.horizontalAdvance(str));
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
    oi.hItem = (ULONG)idx.data(RoleHandle).toULongLong();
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
  QListWidget* lb_;
  mutable bool fMeasured_ = false;
  mutable int cyItem_ = 0;
  mutable int cxItem_ = 0;
  int cxTextMax_ = 0;
};

OwnerDrawDelegate* OwnerDrawOf(QListWidget* lb) {
  return dynamic_cast<OwnerDrawDelegate*>(lb->itemDelegate());
}

QWidget* CreateListbox(Wnd* pwnd, const DLGCONTROL* pc, QWidget* parent) {
  auto* lb = new ListWidget(parent);
  lb->fMulti = (pc->flStyle & LS_MULTIPLESEL) != 0;
  lb->setSelectionMode(lb->fMulti ? QAbstractItemView::NoSelection
                                  : QAbstractItemView::SingleSelection);
  lb->setHorizontalScrollBarPolicy((pc->flStyle & LS_HORZSCROLL) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
  HWND hwnd = pwnd->hwnd;
  if (pc->flStyle & LS_OWNERDRAW)
    lb->setItemDelegate(new OwnerDrawDelegate(hwnd, lb));
  else
    lb->setItemDelegate(new FocusMarkDelegate(lb, (pc->flStyle & LS_HORZSCROLL) != 0));
  lb->setUniformItemSizes(true);
  QObject::connect(lb, &QListWidget::itemSelectionChanged, lb, [hwnd] {
    if (Wnd* p = FromHwnd(hwnd))
      SendOnGui(p->hwndParent, WM_CONTROL, MPFROM2SHORT(p->id, LN_SELECT), MPFROMHWND(p->hwnd));
  });
  QObject::connect(lb, &QListWidget::itemDoubleClicked, lb, [hwnd] {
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
LONG NextSelected(ListWidget* lb, LONG iFrom) {
  if (lb->fMulti) {
    size_t c = lb->aSelected.size();
    if ((size_t)iFrom >= c) return LIT_NONE;
    const char* p = lb->aSelected.data();
    const void* pFound = std::memchr(p + iFrom, 1, c - (size_t)iFrom);
    return pFound ? (LONG)((const char*)pFound - p) : LIT_NONE;
  }
  // One selected item at most: ask the selection for it, not every item.
  LONG iFound = LIT_NONE;
  for (const QModelIndex& idx : lb->selectionModel()->selectedIndexes())
    if (idx.row() >= iFrom && (iFound == LIT_NONE || idx.row() < iFound)) iFound = idx.row();
  return iFound;
}

int SortedIndex(ListWidget* lb, const QByteArray& ba, bool fAscending) {
  // Binary search on the items' shown texts, case-insensitively as the
  // window manager sorts.
  QString s = FromBytes(ba);
  int lo = 0, hi = lb->count();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int c = QString::compare(lb->item(mid)->text(), s, Qt::CaseInsensitive);
    if (fAscending ? c <= 0 : c >= 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

bool ListboxMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  ListWidget* lb = LB(pwnd);
  if (!lb) return false;
  LONG n = (LONG)(SHORT)SHORT1FROMMP(mp1);
  auto item = [&](LONG i) -> QListWidgetItem* {
    return (i >= 0 && i < lb->count()) ? lb->item((int)i) : nullptr;
  };
  switch (msg) {
    case LM_QUERYITEMCOUNT: *pmr = MRFROMLONG(lb->count()); return true;
    case LM_INSERTITEM: {
      QByteArray ba(mp2 ? (const char*)mp2 : "");
      int at;
      if (n == LIT_END)
        at = lb->count();
      else if (n == LIT_SORTASCENDING)
        at = SortedIndex(lb, ba, true);
      else if (n == LIT_SORTDESCENDING)
        at = SortedIndex(lb, ba, false);
      else
        at = (int)std::clamp<LONG>(n, 0, lb->count());
      bool fTicks = (pwnd->flStyle & LS_OWNERDRAW) && ((pwnd->flStyle & LS_MULTIPLESEL) ||
                                                       lb->property("tolSelectionChecks").toBool());
      QListWidgetItem* it =
          fTicks ? new TickItem(FromBytes(ba)) : new QListWidgetItem(FromBytes(ba));
      if (fTicks) it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      it->setData(RoleBytes, ba);
      if (OwnerDrawDelegate* pod = OwnerDrawOf(lb))
        pod->NoteText(it->text());
      else if (auto* pfm = dynamic_cast<FocusMarkDelegate*>(lb->itemDelegate()))
        pfm->NoteText(it->text());
      lb->blockSignals(true);
      lb->insertItem(at, it);
      lb->blockSignals(false);
      if (lb->fMulti) lb->aSelected.insert(lb->aSelected.begin() + at, 0);
      *pmr = MRFROMLONG(at);
      return true;
    }
    case LM_DELETEITEM:
      if (lb->fMulti && item(n)) {
        lb->aSelected.erase(lb->aSelected.begin() + n);
        delete item(n);
      } else if (QListWidgetItem* it = item(n)) {
        // Deleting never selects another item, as the window manager's
        // list boxes do; the view would select the next one by itself.
        QList<QListWidgetItem*> listKeep = lb->selectedItems();
        listKeep.removeAll(it);
        lb->blockSignals(true);
        delete it;
        lb->clearSelection();
        for (QListWidgetItem* itKeep : listKeep) itKeep->setSelected(true);
        lb->blockSignals(false);
      }
      *pmr = MRFROMLONG(lb->count());
      return true;
    case LM_DELETEALL:
      lb->blockSignals(true);
      lb->clear();
      lb->blockSignals(false);
      lb->aSelected.clear();
      *pmr = MRFROMLONG(TRUE);
      return true;
    case LM_SELECTITEM: {
      bool fSelect = SHORT1FROMMP(mp2) != 0;
      if (n == LIT_NONE && lb->fMulti) {
        bool fAny = std::find(lb->aSelected.begin(), lb->aSelected.end(), 1) != lb->aSelected.end();
        std::fill(lb->aSelected.begin(), lb->aSelected.end(), 0);
        lb->viewport()->update();
        if (fAny) NotifySelect(pwnd);
        *pmr = MRFROMLONG(TRUE);
      } else if (n == LIT_NONE) {
        lb->clearSelection();
        *pmr = MRFROMLONG(TRUE);
      } else if (QListWidgetItem* it = item(n)) {
        if (lb->fMulti) {
          if (lb->SetFlag((int)n, fSelect)) NotifySelect(pwnd);
        } else {
          if (fSelect) lb->setCurrentItem(it);
          it->setSelected(fSelect);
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
    case LM_QUERYITEMTEXTLENGTH: {
      QListWidgetItem* it = item(n);
      *pmr = MRFROMLONG(it ? ItemBytes(it).size() : LIT_ERROR);
      return true;
    }
    case LM_QUERYITEMTEXT: {
      QListWidgetItem* it = item(n);
      LONG cch = (LONG)SHORT2FROMMP(mp1);
      char* pch = (char*)mp2;
      if (!it || !pch || cch <= 0) {
        *pmr = MRFROMLONG(0);
        return true;
      }
      QByteArray ba = ItemBytes(it);
      LONG c = std::min<LONG>((LONG)ba.size(), cch - 1);
      std::memcpy(pch, ba.constData(), (size_t)c);
      pch[c] = 0;
      *pmr = MRFROMLONG(c);
      return true;
    }
    case LM_SETITEMTEXT:
      if (QListWidgetItem* it = item(n)) {
        QByteArray ba(mp2 ? (const char*)mp2 : "");
        it->setData(RoleBytes, ba);
        it->setText(FromBytes(ba));
        if (OwnerDrawDelegate* pod = OwnerDrawOf(lb))
          pod->NoteText(it->text());
        else if (auto* pfm = dynamic_cast<FocusMarkDelegate*>(lb->itemDelegate()))
          pfm->NoteText(it->text());
        *pmr = MRFROMLONG(TRUE);
      }
      return true;
    case LM_SETITEMHANDLE:
      if (QListWidgetItem* it = item(n)) it->setData(RoleHandle, (qulonglong)(uintptr_t)mp2);
      *pmr = MRFROMLONG(TRUE);
      return true;
    case LM_QUERYITEMHANDLE:
      if (QListWidgetItem* it = item(n))
        *pmr = (MRESULT)(uintptr_t)it->data(RoleHandle).toULongLong();
      return true;
    case LM_SEARCHSTRING: {
      USHORT fs = SHORT1FROMMP(mp1);
      LONG iStart = (LONG)(SHORT)SHORT2FROMMP(mp1);
      QString s = FromBytes((const char*)mp2);
      Qt::CaseSensitivity cs = (fs & LSS_CASESENSITIVE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
      LONG iFound = LIT_NONE;
      LONG c = lb->count();
      for (LONG k = 0; k < c; k++) {
        LONG i = (iStart == LIT_FIRST) ? k : (iStart + 1 + k) % c;
        QString t = lb->item((int)i)->text();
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
      if (QListWidgetItem* it = item(n)) lb->scrollToItem(it, QAbstractItemView::PositionAtTop);
      return true;
    case LM_QUERYTOPINDEX: {
      QListWidgetItem* it = lb->itemAt(0, 0);
      *pmr = MRFROMLONG(it ? lb->row(it) : LIT_NONE);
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
