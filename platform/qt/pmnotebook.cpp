// The notebook: a tab bar over a stack of pages, with a status line below
// that shows the top page's status text. Page ids are handed out by the
// notebook, never reused, and independent of the tabs' positions.
#include <QApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

#include "../core/notebook.h"
#include "pmint.h"

namespace pmint {

namespace {

struct Page {
  ULONG id;
  pmcore::PageTexts texts;
  HWND hwndPage;
  QWidget* slot;
};

// Tabs that the toolkit shortens for want of room carry their whole title
// on the tool tip, as a tab cut at its most characters does and as an
// elided control text does: a screen reader, and the user, can read it.
class TabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;

  // The whole title is the tab's accessible name; fCut: its text is
  // already shortened.
  void SetWhole(int i, const QString& strWhole, bool fCut) {
    setAccessibleTabName(i, strWhole);
    setTabData(i, fCut);
    ShowWholeOnTips();
  }

 protected:
  void tabLayoutChange() override {
    QTabBar::tabLayoutChange();
    ShowWholeOnTips();
  }

 private:
  void ShowWholeOnTips() {
    for (int i = 0; i < count(); i++) {
      bool fShort = tabData(i).toBool() || tabRect(i).width() < tabSizeHint(i).width();
      QString str = fShort ? accessibleTabName(i) : QString();
      if (tabToolTip(i) != str) setTabToolTip(i, str);
    }
  }
};

class NotebookWidget : public QWidget {
 public:
  explicit NotebookWidget(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(0);
    tabs = new TabBar(this);
    tabs->setExpanding(false);
    tabs->setDrawBase(true);
    tabs->setSelectionBehaviorOnRemove(QTabBar::SelectRightTab);
    // However long the titles, the tabs never widen the window: a long one
    // is cut short (whole on its tool tip), and tabs that do not fit scroll.
    tabs->setElideMode(Qt::ElideRight);
    tabs->setUsesScrollButtons(true);
    stack = new QStackedWidget(this);
    stack->setFrameShape(QFrame::StyledPanel);
    status = new QLabel(this);
    status->setContentsMargins(4, 2, 4, 2);
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status->setTextFormat(Qt::PlainText);
    layout->addWidget(tabs);
    layout->addWidget(stack, 1);
    layout->addWidget(status);
    connect(tabs, &QTabBar::currentChanged, this, [this](int i) { ShowIndex(i); });
    // The keys of the toolkits' own tab widgets turn the pages from
    // anywhere in the notebook.
    const struct {
      QKeySequence keys;
      int nStep;
    } aTurns[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                  {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
                  {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
    for (const auto& turn : aTurns) {
      auto* sc = new QShortcut(turn.keys, this);
      sc->setContext(Qt::WidgetWithChildrenShortcut);
      int nStep = turn.nStep;
      connect(sc, &QShortcut::activated, this, [this, nStep] { Turn(nStep); });
    }
  }

  // One page on, or back, round the ends; the keyboard goes to the page's
  // first control, as the tab widgets do.
  void Turn(int nStep) {
    int n = (int)pages.size();
    if (n < 2) return;
    int i = ((tabs->currentIndex() + nStep) % n + n) % n;
    tabs->setCurrentIndex(i);
    Wnd* pd = FromHwnd(pages[(size_t)i].hwndPage);
    QWidget* fw = QApplication::focusWidget();
    if (!pd || (fw && pd->w->isAncestorOf(fw))) return;
    if (QWidget* w = FirstControlOf(pd, false)) w->setFocus(Qt::TabFocusReason);
  }

  int IndexOf(ULONG id) const {
    for (size_t i = 0; i < pages.size(); i++)
      if (pages[i].id == id) return (int)i;
    return -1;
  }

  ULONG Insert(ULONG idRel, USHORT usOrder) {
    int at = (int)pages.size();
    if (usOrder & BKA_FIRST) {
      at = 0;
    } else if (usOrder & (BKA_NEXT | BKA_PREV)) {
      int i = IndexOf(idRel);
      if (i < 0) return 0;
      at = (usOrder & BKA_NEXT) ? i + 1 : i;
    }
    auto* slot = new QWidget;
    auto* l = new QVBoxLayout(slot);
    l->setContentsMargins(0, 0, 0, 0);
    Page pg{ulNextId++, {}, 0, slot};
    pages.insert(pages.begin() + at, pg);
    stack->insertWidget(at, slot);
    fSync = true;
    tabs->insertTab(at, QString());
    fSync = false;
    ShowIndex(tabs->currentIndex());
    return pg.id;
  }

  bool Delete(ULONG id) {
    int i = IndexOf(id);
    if (i < 0) return false;
    Page pg = pages[i];
    // The dialog outlives its page until the program destroys it.
    if (Wnd* pd = FromHwnd(pg.hwndPage)) {
      pd->w->hide();
      pd->w->setParent(nullptr);
    }
    pages.erase(pages.begin() + i);
    stack->removeWidget(pg.slot);
    DeleteLater(pg.slot);
    fSync = true;
    tabs->removeTab(i);
    fSync = false;
    ShowIndex(tabs->currentIndex());
    return true;
  }

  void ShowIndex(int i) {
    if (fSync && i >= 0 && i < (int)pages.size() && stack->currentIndex() == i) return;
    if (i < 0 || i >= (int)pages.size()) {
      status->clear();
      status->setToolTip(QString());
      return;
    }
    QWidget* fw = window()->focusWidget();
    bool fFocusInPages = fw && stack->isAncestorOf(fw);
    stack->setCurrentIndex(i);
    bool fFocusGiven = false;
    if (Wnd* pd = FromHwnd(pages[i].hwndPage)) {
      pd->w->show();
      QVariant v = pd->w->property("tolFocus");
      if (v.isValid())
        if (Wnd* pf = FromHwnd((HWND)v.toULongLong())) {
          pf->w->setFocus(Qt::OtherFocusReason);
          fFocusGiven = true;
        }
    }
    // A page opens with the keyboard on its first input control. Where it
    // has none, the stack would hand the keyboard to its first button,
    // which a key then presses: it goes to the tabs instead, as when the
    // user turns the page there.
    if (!fFocusGiven)
      if (Wnd* pd = FromHwnd(pages[i].hwndPage))
        if (QWidget* w = FirstControlOf(pd, true)) {
          w->setFocus(Qt::OtherFocusReason);
          fFocusGiven = true;
        }
    if (fFocusInPages && !fFocusGiven) tabs->setFocus(Qt::OtherFocusReason);
    ElideTexts();
  }

  // The top page's status text, cut to the line's width with an ellipsis.
  void ElideTexts() {
    int i = tabs->currentIndex();
    QString str =
        (i >= 0 && i < (int)pages.size()) ? FromBytes(pages[i].texts.strStatus.c_str()) : QString();
    int cx = status->contentsRect().width() - 2;
    status->setText(cx > 0 ? status->fontMetrics().elidedText(str, Qt::ElideRight, cx) : str);
    status->setToolTip(status->text() == str ? QString() : str);
    status->setAccessibleName(str);
  }

  // A tab shows at most about 40 characters of its title.
  void SetTabText(int i) {
    QString str = FromBytes(pages[i].texts.strTab.c_str());
    int cxMax = tabs->fontMetrics().averageCharWidth() * 40;
    QString strShown = tabs->fontMetrics().elidedText(str, Qt::ElideRight, cxMax);
    tabs->setTabText(i, strShown == str ? MnemonicText(pages[i].texts.strTab.c_str())
                                        : strShown.replace('&', "&&"));
    tabs->SetWhole(i, QString(str).remove('~'), strShown != str);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    ElideTexts();
  }

 public:
  std::vector<Page> pages;
  TabBar* tabs;
  QStackedWidget* stack;
  QLabel* status;
  ULONG ulNextId = 1;
  bool fSync = false;
};

NotebookWidget* NB(Wnd* pwnd) { return static_cast<NotebookWidget*>(pwnd->w.data()); }

}  // namespace

QWidget* CreateNotebook(Wnd*, QWidget* parent) { return new NotebookWidget(parent); }

bool NotebookMessage(Wnd* pwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  NotebookWidget* nb = NB(pwnd);
  ULONG id = LONGFROMMP(mp1);
  int i = nb->IndexOf(id);
  switch (msg) {
    case BKM_INSERTPAGE: *pmr = MRFROMLONG(nb->Insert(id, SHORT2FROMMP(mp2))); return true;
    case BKM_DELETEPAGE:
      if (SHORT1FROMMP(mp2) == BKA_ALL) {
        while (!nb->pages.empty()) nb->Delete(nb->pages.front().id);
        *pmr = MRFROMLONG(TRUE);
      } else {
        *pmr = MRFROMLONG(nb->Delete(id));
      }
      return true;
    case BKM_QUERYPAGECOUNT: *pmr = MRFROMLONG(nb->pages.size()); return true;
    case BKM_QUERYPAGEID: {
      int at = pmcore::PageIndexFor(SHORT1FROMMP(mp2), i, nb->tabs->currentIndex(),
                                    (int)nb->pages.size());
      *pmr = MRFROMLONG(at >= 0 ? nb->pages[at].id : 0);
      return true;
    }
    case BKM_TURNTOPAGE:
      if (i >= 0) {
        nb->tabs->setCurrentIndex(i);
        nb->ShowIndex(i);
      }
      *pmr = MRFROMLONG(i >= 0);
      return true;
    case BKM_SETSTATUSLINETEXT:
    case BKM_SETTABTEXT:
    case BKM_QUERYTABTEXT:
    case BKM_QUERYSTATUSLINETEXT:
      pmcore::PageTextMessage(i >= 0 ? &nb->pages[i].texts : nullptr, msg, mp2, pmr);
      if (i >= 0 && msg == BKM_SETSTATUSLINETEXT && nb->tabs->currentIndex() == i) nb->ElideTexts();
      if (i >= 0 && msg == BKM_SETTABTEXT) nb->SetTabText(i);
      return true;
    case BKM_SETPAGEWINDOWHWND: {
      Wnd* pd = FromHwnd(HWNDFROMMP(mp2));
      if (i < 0 || !pd) {
        *pmr = MRFROMLONG(FALSE);
        return true;
      }
      nb->pages[i].hwndPage = pd->hwnd;
      pd->w->setParent(nb->pages[i].slot);
      nb->pages[i].slot->layout()->addWidget(pd->w);
      if (nb->tabs->currentIndex() == i)
        nb->ShowIndex(i);
      else
        pd->w->show();
      *pmr = MRFROMLONG(TRUE);
      return true;
    }
    case BKM_QUERYPAGEWINDOWHWND:
      *pmr = MRFROMLONG(i >= 0 ? nb->pages[i].hwndPage : 0);
      return true;
  }
  return false;
}

}  // namespace pmint
