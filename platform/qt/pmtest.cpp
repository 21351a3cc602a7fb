// Test support of the window manager (see pmtest.h).
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QImage>
#include <QKeySequence>
#include <QListView>
#include <QTest>

#include <atomic>
#include <cmath>
#include <map>
#include <cstring>
#include <mutex>
#include <string>

#include "pmint.h"
#include "../pmtest.h"

using namespace pmint;

namespace pmint {
// Set by the message box when answering is on (pmmisc.cpp).
extern bool fTestAnswerBoxes;
// Switching the answering and reading the count with its text both happen under this lock, in the
// calling thread and without a trip through RunOnGui.
extern std::mutex mtxTestBoxes;
extern ULONG cTestBoxes;
extern std::string strTestBoxText;
// Called after each post to the main queue (platform/core/queue.cpp).
using pmcore::pfnTestPostHook;
}  // namespace pmint

// TRUE means the click was sent, not that anything answered it; a hidden or disabled control gets
// none and gives FALSE. Like the other tests built on RunOnGui, it reads a local that the lambda
// sets by reference, so it relies on the lambda having finished when RunOnGui returns.
BOOL WinTestClick(HWND hwndDlg, ULONG id) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(WinWindowFromID(hwndDlg, id));
    if (!p || !p->w->isVisible() || !p->w->isEnabled()) return;
    QTest::mouseClick(p->w, Qt::LeftButton, Qt::NoModifier, p->w->rect().center());
    f = TRUE;
  });
  return f;
}

// Only the first combination of the key text is sent: "Ctrl+K, Ctrl+C" presses Ctrl+K alone. Text
// that yields no key gives FALSE.
BOOL WinTestKey(HWND hwnd, const char* pszKey) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    QKeySequence seq = QKeySequence::fromString(QString::fromUtf8(pszKey));
    if (seq.isEmpty()) return;
    QKeyCombination kc = seq[0];
    QWidget* target = QApplication::focusWidget();
    // The key goes to the focused widget only if that is the window itself or lies inside it.
    // Otherwise the window's own widget gets it, so a key meant for one window never lands in
    // another that has the focus.
    if (!target || !(target == p->w || p->w->isAncestorOf(target))) target = p->w;
    QTest::keyClick(target, kc.key(), kc.keyboardModifiers());
    f = TRUE;
  });
  return f;
}

BOOL WinTestType(HWND hwnd, const char* pszText) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    QWidget* target = QApplication::focusWidget();
    if (!target || !(target == p->w || p->w->isAncestorOf(target))) target = p->w;
    QTest::keyClicks(target, QString::fromUtf8(pszText));
    return TRUE;
  });
}

// The list view of hwndList with item i among its rows, on the main thread:
// a long list's model holds only the rows it has been asked for so far.
// Null when there is no such list or item.
static QListView* ListWithItem(HWND hwndList, LONG i, QModelIndex* pidx) {
  Wnd* p = FromHwnd(hwndList);
  auto* lb = p ? qobject_cast<QListView*>(p->w.data()) : nullptr;
  if (!lb || !lb->model()) return nullptr;
  while (lb->model()->canFetchMore(QModelIndex())) lb->model()->fetchMore(QModelIndex());
  // Checked only after the fetching, because rowCount knows just the rows fetched so far: with 100
  // of 1000 rows loaded, item 500 would be refused.
  if (i < 0 || i >= lb->model()->rowCount()) return nullptr;
  *pidx = lb->model()->index((int)i, 0);
  return lb;
}

static BOOL ClickItem(HWND hwndList, LONG i, bool fDouble) {
  BOOL f = FALSE;
  RunOnGui([&] {
    QModelIndex idx;
    QListView* lb = ListWithItem(hwndList, i, &idx);
    if (!lb) return;
    // Scrolling comes before the rectangle is asked for: visualRect is relative to the viewport
    // and moves with it, and the centre of a row out of view would be no place to click.
    lb->scrollTo(idx);
    QRect r = lb->visualRect(idx);
    QTest::mouseClick(lb->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    if (fDouble) QTest::mouseDClick(lb->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    f = TRUE;
  });
  return f;
}

BOOL WinTestClickItem(HWND hwndList, LONG i) { return ClickItem(hwndList, i, false); }
BOOL WinTestDoubleClickItem(HWND hwndList, LONG i) { return ClickItem(hwndList, i, true); }

// Asks the top-level window to close, even when hwnd is a control in it. A frame or dialog widget
// ignores the close event and posts WM_SYSCOMMAND with SC_CLOSE instead, so TRUE does not mean
// that the window is gone.
BOOL WinTestCloseWindow(HWND hwnd) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    p->w->window()->close();
    return TRUE;
  });
}

// Unlike WinIsWindowVisible, which reads a control's style bit, this asks the widget, so a control
// on a hidden page counts as not shown.
BOOL WinTestIsShown(HWND hwnd) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) -> BOOL { return p->w->isVisible(); });
}

// The rectangle is relative to the top-level window's top left corner, with y growing downwards
// and the right and bottom edges exclusive. An 80 by 20 control at (10, 30) gives left 10, bottom
// 50, right 90, top 30.
BOOL WinTestGeometry(HWND hwnd, RECTL* prcl) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    QPoint pt = p->w->mapTo(p->w->window(), QPoint(0, 0));
    *prcl = RECTL{pt.x(), pt.y() + p->w->height(), pt.x() + p->w->width(), pt.y()};
    return TRUE;
  });
}

// Only labels and buttons are measured; for other widgets TRUE says nothing about their text.
BOOL WinTestTextFits(HWND hwnd) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) -> BOOL {
    QWidget* w = p->w;
    if (auto* lbl = qobject_cast<QLabel*>(w)) {
      if (lbl->wordWrap()) return lbl->height() >= lbl->heightForWidth(lbl->width());
      // Without word wrap the full hinted width is needed, but a height of one text line is
      // enough.
      return w->width() >= w->sizeHint().width() && w->height() >= lbl->fontMetrics().height();
    }
    if (qobject_cast<QAbstractButton*>(w)) return w->width() >= w->sizeHint().width();
    return TRUE;
  });
}

// Returns the lower-case character code, or 0 when the window is missing, is neither a button nor
// a group box, or has no mnemonic.
ULONG WinTestMnemonic(HWND hwnd) {
  ULONG ul = 0;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    QString str;
    if (auto* ab = qobject_cast<QAbstractButton*>(p->w.data())) str = ab->text();
    if (auto* gb = qobject_cast<QGroupBox*>(p->w.data())) str = gb->title();
    // Stopping one short of the end keeps at(i + 1) valid and ignores a trailing '&'. In "A&&B
    // &Copy" the pair at 1 and 2 is skipped as a literal ampersand, and the '&' at 5 yields 'c'.
    for (qsizetype i = 0; i + 1 < str.size(); i++) {
      if (str.at(i) != '&') continue;
      if (str.at(i + 1) != '&') {
        ul = str.at(i + 1).toLower().unicode();
        return;
      }
      i++;
    }
  });
  return ul;
}

BOOL WinTestGrab(HWND hwnd, const char* pszPngPath) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) -> BOOL {
    return p->w->grab().save(QString::fromUtf8(pszPngPath), "PNG");
  });
}

// Takes widget coordinates and returns 0xRRGGBB, or -1 for a missing window or a point outside the
// picture. Masking off the alpha byte keeps a real colour from ever being negative. At a ratio of
// 2, point (10, 5) reads picture pixel (20, 10).
LONG WinTestPixelColor(HWND hwnd, LONG x, LONG y) {
  LONG rgb = -1;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    QImage img = p->w->grab().toImage();
    // The picture may be drawn at a higher device-pixel ratio.
    QPoint pt(int(x * img.devicePixelRatio()), int(y * img.devicePixelRatio()));
    if (img.valid(pt)) rgb = (LONG)(img.pixel(pt) & 0xFFFFFF);
  });
  return rgb;
}

std::string WinTestShownText(HWND hwnd) {
  std::string str;
  RunOnGui([&] {
    if (Wnd* p = FromHwnd(hwnd)) str = ShownText(p->w).toStdString();
  });
  return str;
}

// Both conditions are needed: a text that ends in three dots of its own is shown whole and must
// not count as cut.
BOOL WinTestElided(HWND hwnd) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    QString strShown = ShownText(p->w);
    f = strShown != WholeText(p->w) && strShown.endsWith("...");
  });
  return f;
}

std::string WinTestToolTip(HWND hwnd) {
  std::string str;
  RunOnGui([&] {
    if (Wnd* p = FromHwnd(hwnd)) str = p->w->toolTip().toStdString();
  });
  return str;
}

std::string WinTestAccessibleName(HWND hwnd) {
  std::string str;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    QAccessibleInterface* pai = p ? QAccessible::queryAccessibleInterface(p->w) : nullptr;
    if (pai) str = pai->text(QAccessible::Name).toStdString();
  });
  return str;
}

namespace {

// Counts every widget's paint events, for the whole program.
class PaintCounter : public QObject {
 public:
  std::map<const QObject*, LONG> mapPaints;
  PaintCounter() { qApp->installEventFilter(this); }

 protected:
  // Returns false in every case, so the events still reach their widgets.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    // fNew is true only at an object's first paint, so the destroyed signal is connected once for
    // each entry.
    auto [it, fNew] = mapPaints.try_emplace(o, 0);
    it->second++;
    // A later widget may be made at the same address.
    if (fNew) connect(o, &QObject::destroyed, this, [this, o] { mapPaints.erase(o); });
    return false;
  }
};

}  // namespace

// Counting starts with the first call, which installs the filter, so that call returns 0 and later
// ones are best compared as differences. Paints of the window's descendants are included.
LONG WinTestPaintCount(HWND hwnd) {
  LONG n = 0;
  RunOnGui([&] {
    static auto* pCounter = new PaintCounter;  // for the rest of the program
    Wnd* p = FromHwnd(hwnd);
    if (!p || !p->w) return;
    for (const auto& [o, nPaints] : pCounter->mapPaints)
      if (o == p->w || p->w->isAncestorOf(qobject_cast<const QWidget*>(o))) n += nPaints;
  });
  return n;
}

LONG WinTestFontHeight(HWND hwnd) {
  LONG n = 0;
  RunOnGui([&] {
    if (Wnd* p = FromHwnd(hwnd)) n = p->w->fontMetrics().height();
  });
  return n;
}

// Reports the first size the icon offers; on FALSE the outputs are left untouched.
BOOL WinTestIconSize(HWND hwndFrame, LONG* pcx, LONG* pcy) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwndFrame);
    if (!p || !p->w) return;
    QList<QSize> aSizes = p->w->windowIcon().availableSizes();
    if (aSizes.isEmpty()) return;
    *pcx = aSizes.first().width();
    *pcy = aSizes.first().height();
    f = TRUE;
  });
  return f;
}

void WinTestAnswerMessageBoxes(BOOL fAnswer) {
  std::lock_guard<std::mutex> lock(mtxTestBoxes);
  fTestAnswerBoxes = fAnswer;
}

// cbText includes the terminating zero: "Hello" in a buffer of 5 becomes "Hell". With a null or
// empty buffer only the count is returned.
ULONG WinTestLastMessageBox(char* pszText, ULONG cbText) {
  std::lock_guard<std::mutex> lock(mtxTestBoxes);
  if (pszText && cbText) {
    size_t n = std::min<size_t>(strTestBoxText.size(), cbText - 1);
    std::memcpy(pszText, strTestBoxText.data(), n);
    pszText[n] = 0;
  }
  return cTestBoxes;
}

namespace pmint {
extern std::mutex mtxTestFileDlg;
extern bool fTestFileDlg;
extern std::string strTestFileAnswer;
extern std::string strTestFileTitle;
extern std::string strTestFileStart;
extern std::string strTestFileDir;
extern ULONG cTestFileDlg;
}  // namespace pmint

// A null path is stored as an empty answer, and the lock makes the switch and the answer change
// together.
void WinTestAnswerFileDialogs(BOOL fAnswer, const char* pszPath) {
  std::lock_guard<std::mutex> lock(mtxTestFileDlg);
  fTestFileDlg = fAnswer;
  strTestFileAnswer = pszPath ? pszPath : "";
}

ULONG WinTestLastFileDialog(char* pszTitle, ULONG cbTitle, char* pszStart, ULONG cbStart) {
  std::lock_guard<std::mutex> lock(mtxTestFileDlg);
  auto copy = [](const std::string& s, char* p, ULONG cb) {
    // Also keeps cb - 1 from wrapping round to a huge length when cb is 0.
    if (!p || !cb) return;
    size_t n = std::min<size_t>(s.size(), cb - 1);
    std::memcpy(p, s.data(), n);
    p[n] = 0;
  };
  copy(strTestFileTitle, pszTitle, cbTitle);
  copy(strTestFileStart, pszStart, cbStart);
  return cTestFileDlg;
}

// The rectangle is relative to the list widget, not its viewport or window, so the viewport's
// offset is added. Nothing is scrolled here, unlike in ClickItem, so a row out of view gives a
// rectangle outside the visible part.
BOOL WinTestItemRect(HWND hwndList, LONG i, RECTL* prcl) {
  BOOL f = FALSE;
  RunOnGui([&] {
    QModelIndex idx;
    QListView* lb = ListWithItem(hwndList, i, &idx);
    if (!lb) return;
    QRect r = lb->visualRect(idx);
    QPoint pt = lb->viewport()->mapTo(lb, r.topLeft());
    *prcl = RECTL{pt.x(), pt.y() + r.height(), pt.x() + r.width(), pt.y()};
    f = TRUE;
  });
  return f;
}

void WinTestOnPost(void (*pfnHook)(ULONG msg)) { pfnTestPostHook = pfnHook; }

// FALSE brings back the palette that UseColorScheme kept at its first call, not a fixed light one.
void WinTestUseDarkPalette(BOOL fDark) {
  RunOnGui([&] { UseColorScheme(fDark != FALSE); });
}

// WCAG's relative luminance and contrast ratio.
static double Luminance(QRgb rgb) {
  auto lin = [](int c) {
    double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(qRed(rgb)) + 0.7152 * lin(qGreen(rgb)) + 0.0722 * lin(qBlue(rgb));
}

// The order of the colours does not matter. Equal ones give 1, black and white (1 + 0.05) / (0 +
// 0.05) = 21.
static double Contrast(QRgb a, QRgb b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Returns the contrast in hundredths, so 4.5:1 is 450, and 0 when no text colour stands out or
// there is nothing to measure. prcl counts pixels of the grabbed picture, right and bottom
// exclusive, and is clipped to it; null takes the whole picture.
LONG WinTestContrast(HWND hwnd, const RECTL* prcl, ULONG* pulText, ULONG* pulBack) {
  LONG n = 0;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    QImage img = p->w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect r = img.rect();
    if (prcl)
      r = QRect(QPoint(prcl->xLeft, prcl->yTop), QPoint(prcl->xRight - 1, prcl->yBottom - 1)) &
          img.rect();
    std::map<QRgb, int> mapCount;
    for (int y = r.top(); y <= r.bottom(); y++)
      for (int x = r.left(); x <= r.right(); x++) mapCount[img.pixel(x, y) & 0xffffff]++;
    // Happens when the rectangle lies wholly outside the picture; the outputs stay unset.
    if (mapCount.empty()) return;
    // The background is the most frequent colour. On a tie the strict comparison keeps the one
    // with the lowest value, as the map runs in ascending order.
    QRgb rgbBack = 0;
    int nBack = -1;
    for (auto& [rgb, c] : mapCount)
      if (c > nBack) rgbBack = rgb, nBack = c;
    // The text colour: the one furthest from the background among those
    // that a glyph's strokes draw more than a stray pixel of.
    QRgb rgbText = rgbBack;
    // The background's contrast with itself is 1, so only a different colour can beat this.
    double dBest = 1.0;
    for (auto& [rgb, c] : mapCount) {
      if (c < 3) continue;
      double d = Contrast(rgb, rgbBack);
      if (d > dBest) rgbText = rgb, dBest = d;
    }
    if (pulText) *pulText = rgbText;
    if (pulBack) *pulBack = rgbBack;
    // Adding 0.5 rounds to the nearest hundredth: 4.567 gives 457.
    n = rgbText == rgbBack ? 0 : LONG(dBest * 100 + 0.5);
  });
  return n;
}

// Takes the lock on its own, so its answer is a separate snapshot from that of
// WinTestLastFileDialog.
std::string WinTestLastFileDialogDir() {
  std::lock_guard<std::mutex> lock(mtxTestFileDlg);
  return strTestFileDir;
}
