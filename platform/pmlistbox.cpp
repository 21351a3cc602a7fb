// List boxes: single or multiple selection. Item texts keep the bytes they
// were inserted with, so an answer built from them carries exactly what the
// script sent.
#include <QKeyEvent>
#include <QListWidget>

#include <cstring>

#include "pmint.h"

namespace pmint {

namespace {

// The inserted bytes are kept beside the shown text, which is only their FromBytes conversion.
// Text and length queries answer from these bytes, while sorting and searching compare the shown
// text.
constexpr int RoleBytes = Qt::UserRole + 1;
constexpr int RoleHandle = Qt::UserRole + 2;

class ListWidget : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  // Enter becomes the same LN_ENTER notification that a double click sends. It returns without
  // calling the base class, so the event stays accepted and does not travel on to the parent
  // widget.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      if (Wnd* p = FromWidget(this))
        SendOnGui(p->hwndParent, WM_CONTROL, MPFROM2SHORT(p->id, LN_ENTER), MPFROMHWND(p->hwnd));
      return;
    }
    QListWidget::keyPressEvent(e);
  }
};

QListWidget* LB(Wnd* pwnd) { return qobject_cast<QListWidget*>(pwnd->w.data()); }

QByteArray ItemBytes(QListWidgetItem* it) { return it->data(RoleBytes).toByteArray(); }

QWidget* CreateListbox(Wnd* pwnd, const DLGCONTROL* pc, QWidget* parent) {
  auto* lb = new ListWidget(parent);
  lb->setSelectionMode((pc->flStyle & LS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                      : QAbstractItemView::SingleSelection);
  lb->setHorizontalScrollBarPolicy((pc->flStyle & LS_HORZSCROLL) ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
  lb->setUniformItemSizes(true);
  // The handlers capture the handle, not the Wnd pointer, and look it up at each signal, so a
  // signal for a window no longer found does nothing.
  HWND hwnd = pwnd->hwnd;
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

// Requires a list already sorted in the same direction. Equal texts move lo past them, so a new
// item lands behind its equals: inserting "B" ascending into a, b, b, c tries index 2, then 3, and
// returns 3.
int SortedIndex(QListWidget* lb, const QByteArray& ba, bool fAscending) {
  // Binary search on the items' shown texts, case-insensitively as the
  // window manager sorts.
  QString s = FromBytes(ba);
  int lo = 0, hi = lb->count();
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    int c = QString::compare(lb->item(mid)->text(), s, Qt::CaseInsensitive);
    if (fAscending ? c <= 0 : c >= 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

// Returns false for a message not handled here or when the list widget is gone. Some cases leave
// *pmr untouched when the index is bad, so the caller's initial value is then the answer.
bool ListboxMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  QListWidget* lb = LB(pwnd);
  if (!lb) return false;
  // The index is the low 16 bits with their sign, so 0xFFFF becomes -1 and matches LIT_END,
  // LIT_FIRST and LIT_NONE; the largest index is 32767.
  LONG n = (LONG)(SHORT)SHORT1FROMMP(mp1);
  auto item = [&](LONG i) -> QListWidgetItem* { return (i >= 0 && i < lb->count()) ? lb->item((int)i) : nullptr; };
  switch (msg) {
    case LM_QUERYITEMCOUNT:
      *pmr = MRFROMLONG(lb->count());
      return true;
    case LM_INSERTITEM: {
      QByteArray ba(mp2 ? (const char*)mp2 : "");
      int at;
      // Any other index is clamped: 10 in a list of three items inserts at 3, the end.
      if (n == LIT_END) at = lb->count();
      else if (n == LIT_SORTASCENDING) at = SortedIndex(lb, ba, true);
      else if (n == LIT_SORTDESCENDING) at = SortedIndex(lb, ba, false);
      else at = (int)std::clamp<LONG>(n, 0, lb->count());
      auto* it = new QListWidgetItem(FromBytes(ba));
      it->setData(RoleBytes, ba);
      // Blocked so that filling the list cannot reach the parent as LN_SELECT.
      lb->blockSignals(true);
      lb->insertItem(at, it);
      lb->blockSignals(false);
      *pmr = MRFROMLONG(at);
      return true;
    }
    case LM_DELETEITEM:
      if (QListWidgetItem* it = item(n)) {
        // Deleting never selects another item, as the window manager's
        // list boxes do; the view would select the next one by itself.
        QList<QListWidgetItem*> listKeep = lb->selectedItems();
        // The item must leave the kept list before it is deleted, or the loop below would use a
        // freed pointer.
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
      *pmr = MRFROMLONG(TRUE);
      return true;
    case LM_SELECTITEM: {
      bool fSelect = SHORT1FROMMP(mp2) != 0;
      if (n == LIT_NONE) {
        // Signals are not blocked here, so a selection changed by message notifies the parent with
        // LN_SELECT just as a click does.
        lb->clearSelection();
        *pmr = MRFROMLONG(TRUE);
      } else if (QListWidgetItem* it = item(n)) {
        if (fSelect && lb->selectionMode() == QAbstractItemView::SingleSelection)
          lb->setCurrentItem(it);
        it->setSelected(fSelect);
        *pmr = MRFROMLONG(TRUE);
      } else {
        *pmr = MRFROMLONG(FALSE);
      }
      return true;
    }
    case LM_QUERYSELECTION: {
      // The search starts after n, so passing each answer back walks the selection: with items 1
      // and 4 selected, LIT_FIRST gives 1, 1 gives 4, and 4 gives LIT_NONE.
      LONG iFrom = (n == LIT_FIRST) ? 0 : n + 1;
      LONG iFound = LIT_NONE;
      for (LONG i = std::max<LONG>(iFrom, 0); i < lb->count(); i++)
        if (lb->item((int)i)->isSelected()) {
          iFound = i;
          break;
        }
      *pmr = MRFROMLONG(iFound);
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
      // The buffer size includes the NUL: ten bytes into a buffer of 8 copies 7, ends the text at
      // pch[7] and returns 7.
      LONG c = std::min<LONG>((LONG)ba.size(), cch - 1);
      std::memcpy(pch, ba.constData(), (size_t)c);
      pch[c] = 0;
      *pmr = MRFROMLONG(c);
      return true;
    }
    case LM_SETITEMTEXT:
      if (QListWidgetItem* it = item(n)) {
        QByteArray ba(mp2 ? (const char*)mp2 : "");
        // Bytes and shown text are replaced together, or queries and searches would disagree about
        // the item.
        it->setData(RoleBytes, ba);
        it->setText(FromBytes(ba));
        *pmr = MRFROMLONG(TRUE);
      }
      return true;
    case LM_SETITEMHANDLE:
      if (QListWidgetItem* it = item(n)) it->setData(RoleHandle, (qulonglong)(uintptr_t)mp2);
      *pmr = MRFROMLONG(TRUE);
      return true;
    case LM_QUERYITEMHANDLE:
      if (QListWidgetItem* it = item(n)) *pmr = (MRESULT)(uintptr_t)it->data(RoleHandle).toULongLong();
      return true;
    case LM_SEARCHSTRING: {
      USHORT fs = SHORT1FROMMP(mp1);
      LONG iStart = (LONG)(SHORT)SHORT2FROMMP(mp1);
      QString s = FromBytes((const char*)mp2);
      Qt::CaseSensitivity cs = (fs & LSS_CASESENSITIVE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
      LONG iFound = LIT_NONE;
      LONG c = lb->count();
      for (LONG k = 0; k < c; k++) {
        // Wraps round and tries the start item last: with five items and iStart 3 the order is 4,
        // 0, 1, 2, 3. The loop does not run for an empty list, so c is not zero in the modulo.
        LONG i = (iStart == LIT_FIRST) ? k : (iStart + 1 + k) % c;
        QString t = lb->item((int)i)->text();
        // Substring wins when both flags are set; with neither, the whole text must match.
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
      // The top item is the one under the viewport's upper-left pixel; an empty list gives
      // LIT_NONE.
      QListWidgetItem* it = lb->itemAt(0, 0);
      *pmr = MRFROMLONG(it ? lb->row(it) : LIT_NONE);
      return true;
    }
  }
  return false;
}

const ControlClass clsListbox{WC_LISTBOX, CreateListbox, ListboxMessage};

// Registers the class during static initialization. It must stay below clsListbox, since objects
// in one source file are constructed in order of definition.
struct Registrar {
  Registrar() { RegisterControlClass(&clsListbox); }
} registrar;

}  // namespace

}  // namespace pmint
