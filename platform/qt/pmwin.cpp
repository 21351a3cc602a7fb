// Windows, dialogs built from templates, dialog units and presentation
// parameters. Handles are numbers mapped to widgets on the GUI thread.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "pmint.h"

namespace pmint {

namespace {

std::vector<const ControlClass*>& Classes() {
  static std::vector<const ControlClass*> v;
  return v;
}

}  // namespace

// Only the pointer is kept, so the class description must live as long as the program may create
// controls.
void RegisterControlClass(const ControlClass* pcls) { Classes().push_back(pcls); }

// Matches the exact name, case included; if a name was registered twice, the first registration
// wins.
const ControlClass* FindControlClass(const char* pszClass) {
  for (const ControlClass* p : Classes())
    if (std::strcmp(p->pszClass, pszClass) == 0) return p;
  return nullptr;
}

// An entry stands for a window once its widget is attached, and until the
// widget is gone.
Wnd* FromHwnd(HWND hwnd) { return static_cast<Wnd*>(pmcore::LiveWnd(hwnd)); }

// Goes from a widget back to its entry through the handle number that AttachWidget left on it.
// Widgets that were never attached, such as the inner parts of a compound control, give null. The
// handle is looked up again each time, so no entry pointer is stored in the widget.
Wnd* FromWidget(const QWidget* w) {
  if (!w) return nullptr;
  QVariant v = w->property("tolHwnd");
  if (!v.isValid()) return nullptr;
  return FromHwnd((HWND)v.toULongLong());
}

// With a null widget the handle exists before its window does. Controls and the notebook need
// this, because their creation functions take the entry as an argument; AttachWidget completes the
// pair afterwards.
HWND NewHwnd(Kind kind, QWidget* w) {
  HWND hwnd = pmcore::AddWnd(std::make_unique<Wnd>(), kind);
  if (w) AttachWidget(RawFromHwnd(hwnd), w);
  return hwnd;
}

// Also finds entries that have no widget yet, which FromHwnd leaves out; needed while a window is
// being built or taken back.
Wnd* RawFromHwnd(HWND hwnd) { return static_cast<Wnd*>(pmcore::RawWnd(hwnd)); }

// Links both directions: the entry to the widget, and the widget to the handle that FromWidget
// reads.
void AttachWidget(Wnd* pwnd, QWidget* w) {
  pwnd->w = w;
  w->setProperty("tolHwnd", (qulonglong)pwnd->hwnd);
}

void ForgetHwnd(HWND hwnd) {
  // The raw lookup lets this remove an entry whose widget was never created, as when a control's
  // creation fails.
  Wnd* p = RawFromHwnd(hwnd);
  if (!p) return;
  pmcore::RemoveWnd(hwnd);
}

QString FromBytes(const QByteArray& ba) {
  // Stateless makes a sequence cut off at the end count as an error instead of being held for a
  // next call.
  QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = dec.decode(ba);
  // One invalid sequence makes the whole text Latin-1: the bytes C3 A9 are read as UTF-8 for é,
  // while a lone E9 is invalid there and becomes é through this branch.
  if (dec.hasError()) return QString::fromLatin1(ba);
  return s;
}

QString FromBytes(const char* psz) { return FromBytes(QByteArray(psz ? psz : "")); }

QString MnemonicText(const char* psz) {
  QString s = FromBytes(psz);
  // Literal ampersands must be doubled before the tildes become ampersands, or the new markers
  // would be doubled too: "~Save & exit" becomes "&Save && exit".
  s.replace('&', "&&");
  s.replace('~', '&');
  return s;
}

QByteArray TextOf(Wnd* pwnd, const QString& strNow) {
  // While the widget still shows what was set, the original bytes are returned, so Latin-1 text
  // comes back unchanged and not re-encoded as UTF-8. Once the user has edited it, the current
  // text is converted.
  if (!pwnd->baText.isNull() && strNow == pwnd->strTextShown) return pwnd->baText;
  return strNow.toUtf8();
}

void SetTextOf(Wnd* pwnd, const char* psz) {
  // Null becomes an empty but non-null array, which TextOf tells apart from text that was never
  // set.
  pwnd->baText = QByteArray(psz ? psz : "");
  pwnd->strTextShown = FromBytes(pwnd->baText);
}

// Reads "points.face": "10.Helv" gives Helvetica at 10 points. Without a dot the whole string is
// the face, and a size that is missing or not positive becomes 10. A null pointer gives the
// default face and size.
QFont FontFromPresParam(const char* psz) {
  int nPoints = 10;
  const char* pszFace = psz;
  if (psz) {
    nPoints = std::atoi(psz);
    const char* pDot = std::strchr(psz, '.');
    pszFace = pDot ? pDot + 1 : psz;
  }
  if (nPoints <= 0) nPoints = 10;
  QString strFace = FromBytes(pszFace);
  if (strFace.isEmpty() || strFace == "Helv") strFace = "Helvetica";
  QFont font(strFace, nPoints);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

static Wnd* DialogOf(Wnd* pwnd) { return static_cast<Wnd*>(pmcore::DialogOf(pwnd)); }

// Pixels per dialog unit, kept fractional so that rounding happens once, on the final coordinate.
// An average width of 7 and a height of 16 give 1.75 by 2. Without a dialog the application's font
// is used.
static QSizeF DlgUnit(Wnd* pwndDlg) {
  QFontMetricsF fm(pwndDlg ? pwndDlg->fontDlg : QApplication::font());
  return QSizeF(fm.averageCharWidth() / 4.0, fm.height() / 8.0);
}

// Turns the stored rectangle, whose origin is the parent's bottom left corner, into the toolkit's
// top-left one. In a parent 200 high, a control at y 10 with height 20 gets its top at 200 - 30 =
// 170. Windows that have not been given a place are left alone.
void ApplyPmRect(Wnd* pwnd) {
  if (!pwnd->w || !pwnd->fPlaced) return;
  QWidget* parent = pwnd->w->parentWidget();
  int cyParent = parent ? parent->height() : 0;
  const QRect& r = pwnd->rcPm;
  pwnd->w->setGeometry(r.x(), cyParent - (r.y() + r.height()), r.width(), r.height());
}

void RequestFlow(Wnd* pwndDlg) {
  if (pwndDlg && pwndDlg->w)
    QCoreApplication::postEvent(pwndDlg->w, new QEvent(QEvent::LayoutRequest));
}

// The tab order follows the layout: top to bottom, left to right.
static void FollowReadingOrder(const std::vector<Wnd*>& apOrder) {
  QWidget* wPrev = nullptr;
  for (Wnd* p : apOrder) {
    if (!(p->w->focusPolicy() & Qt::TabFocus)) continue;
    if (wPrev) QWidget::setTabOrder(wPrev, p->w);
    wPrev = p->w;
  }
}

// The window keeps the room its shown page needs: smaller, the page
// would be squeezed. It never asks for more than the screen has.
static void KeepRoomFor(const Wnd* pwndDlg) {
  QWidget* dlg = pwndDlg->w;
  QWidget* top = dlg ? dlg->window() : nullptr;
  if (!top || top == dlg || !dlg->isVisible() || pwndDlg->szNeed.isEmpty()) return;
  QSize szChrome = top->size() - dlg->size();
  if (szChrome.width() < 0 || szChrome.height() < 0) return;
  QSize szMin = pwndDlg->szNeed + szChrome;
  if (QScreen* scr = top->screen()) szMin = szMin.boundedTo(scr->availableGeometry().size());
  if (szMin.expandedTo(top->minimumSize()) != top->minimumSize())
    top->setMinimumSize(top->minimumSize().expandedTo(szMin));
}

static void Flow(Wnd* pwndDlg) {
  std::vector<Wnd*> apOrder = FlowDialog(pwndDlg);
  KeepRoomFor(pwndDlg);
  FollowReadingOrder(apOrder);
  AssignMnemonics(pwndDlg);
  pwndDlg->aReadingOrder.clear();
  for (Wnd* p : apOrder) pwndDlg->aReadingOrder.push_back(p->hwnd);
}

QWidget* FirstControlOf(Wnd* pwndDlg, bool fInputOnly) {
  if (pwndDlg->aReadingOrder.empty()) Flow(pwndDlg);
  for (HWND hwnd : pwndDlg->aReadingOrder) {
    Wnd* p = FromHwnd(hwnd);
    if (!p || !p->w || p->w->isHidden() || !p->w->isEnabled()) continue;
    if (!(p->w->focusPolicy() & Qt::TabFocus)) continue;
    if (fInputOnly && qobject_cast<QPushButton*>(p->w.data())) continue;
    return p->w;
  }
  return nullptr;
}

// ---------------------------------------------------------------- dialog widget

namespace {

class DlgWidget : public QWidget {
 public:
  explicit DlgWidget(QWidget* parent) : QWidget(parent) {}

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    Wnd* pwnd = FromWidget(this);
    if (!pwnd) return;
    Flow(pwnd);
    SWP swp{};
    swp.fl = SWP_SIZE | SWP_MOVE;
    swp.cx = e->size().width();
    swp.cy = e->size().height();
    swp.hwnd = pwnd->hwnd;
    // The page learns its new size; its controls are laid out already.
    SendOnGui(pwnd->hwnd, WM_ADJUSTWINDOWPOS, MPFROMP(&swp), 0);
  }

  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    if (Wnd* pwnd = FromWidget(this)) Flow(pwnd);
  }

  bool event(QEvent* e) override {
    if (e->type() == QEvent::LayoutRequest)
      if (Wnd* pwnd = FromWidget(this)) Flow(pwnd);
    return QWidget::event(e);
  }

  // Gets the keys that the focused child did not use, since the toolkit passes ignored key events
  // up to the parent.
  void keyPressEvent(QKeyEvent* e) override {
    Wnd* pwnd = FromWidget(this);
    if (!pwnd) return QWidget::keyPressEvent(e);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      ULONG id = DefaultButtonId(pwnd);
      // Posting lets this key event finish before the command runs, which may well destroy the
      // dialog.
      PostQueue(pwnd->hwnd, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
      return;
    }
    if (e->key() == Qt::Key_Escape) {
      PostQueue(pwnd->hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(CMDSRC_OTHER, 0));
      return;
    }
    QWidget::keyPressEvent(e);
  }

  void closeEvent(QCloseEvent* e) override {
    // Keeps the toolkit from hiding the window; whether it closes is left to whoever handles the
    // posted SC_CLOSE.
    e->ignore();
    if (Wnd* pwnd = FromWidget(this))
      PostQueue(pwnd->hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), 0);
  }

  // Tab and Shift+Tab go through the controls in reading order; from the
  // last or the first one, out of the page as the toolkit's chain goes.
  bool focusNextPrevChild(bool fNext) override {
    Wnd* pwnd = FromWidget(this);
    QWidget* fw = QApplication::focusWidget();
    if (!pwnd || !fw) return QWidget::focusNextPrevChild(fNext);
    const std::vector<HWND>& a = pwnd->aReadingOrder;
    long n = (long)a.size(), k = -1;
    for (long i = 0; i < n; i++) {
      Wnd* p = FromHwnd(a[(size_t)i]);
      if (p && p->w && (p->w == fw || p->w->isAncestorOf(fw))) k = i;
    }
    if (k < 0) return QWidget::focusNextPrevChild(fNext);
    for (long i = k + (fNext ? 1 : -1); i >= 0 && i < n; i += fNext ? 1 : -1) {
      Wnd* p = FromHwnd(a[(size_t)i]);
      if (!p || !TakesTab(p->w)) continue;
      p->w->setFocus(fNext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
    return QWidget::focusNextPrevChild(fNext);
  }

 private:
  // A radio group is one stop, at its chosen button.
  static bool TakesTab(const QWidget* w) {
    if (!w || w->isHidden() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) return false;
    auto* rb = qobject_cast<const QRadioButton*>(w);
    return !rb || rb->isChecked() || !rb->group() || !rb->group()->checkedButton();
  }

  // Enter presses the focused push button, else the template's default one.
  static ULONG DefaultButtonId(Wnd* pwnd) {
    // The focused button counts only if it belongs to this very dialog, not to another one in the
    // same frame.
    if (Wnd* pf = FromWidget(QApplication::focusWidget()))
      if (pf->hwndParent == pwnd->hwnd && qobject_cast<QPushButton*>(pf->w.data())) return pf->id;
    // Looks for a push button with the default style that can be pressed now; a hidden or disabled
    // one is passed over.
    for (auto& [id, hwnd] : pwnd->children) {
      Wnd* p = FromHwnd(hwnd);
      if (p && std::strcmp(p->cls->pszClass, WC_BUTTON) == 0 &&
          (p->flStyle & BS_PRIMARYSTYLES) == BS_PUSHBUTTON && (p->flStyle & BS_DEFAULT) &&
          p->w->isVisible() && p->w->isEnabled())
        return id;
    }
    // Without any such button Enter still sends a command, as if the dialog had an OK button.
    return DID_OK;
  }
};

// The urgency flag of the window's WM_HINTS (ICCCM), which window managers
// and task bars show and which, unlike the extended hints, a program sets
// by itself. The other hints the toolkit put there stay.
void SetUrgencyHint(QWidget* top, bool fUrgent) {
  // The hint exists only under X11. The window handle is tested first because winId would
  // otherwise create a native window as a side effect.
  if (QGuiApplication::platformName() != "xcb" || !top->windowHandle()) return;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return;
  xcb_window_t win = (xcb_window_t)top->winId();
  // The property is nine 32-bit values, read whole because it is replaced whole below. Fields that
  // the server does not return stay zero.
  uint32_t aHints[9] = {};
  xcb_get_property_reply_t* r = xcb_get_property_reply(
      c, xcb_get_property(c, 0, win, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
  if (r) {
    // Bounded by the array, whatever length the property really has.
    int cb = std::min<int>(xcb_get_property_value_length(r), (int)sizeof aHints);
    if (cb > 0) std::memcpy(aHints, xcb_get_property_value(r), (size_t)cb);
    std::free(r);
  }
  const uint32_t ulUrgencyHint = 1u << 8;
  uint32_t ulFlags = fUrgent ? (aHints[0] | ulUrgencyHint) : (aHints[0] & ~ulUrgencyHint);
  // With the flag already as wanted, nothing is written and the window manager is not notified for
  // nothing.
  if (r && ulFlags == aHints[0]) return;
  aHints[0] = ulFlags;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                      aHints);
  // xcb buffers its requests; without the flush this one could sit there until something else is
  // sent.
  xcb_flush(c);
}

// Under a bare X server no window manager hands the keyboard over on a
// program's request: the toolkit's request carries the time of the
// program's own last event, older than the user's last change of focus,
// and the server ignores it. There the window takes the keyboard itself,
// as the user's request (a second start) asks; a window manager, where
// one runs, decides as it always does.
void TakeInputFocusWithoutWindowManager(QWidget* top) {
  if (QGuiApplication::platformName() != "xcb" || !top->windowHandle()) return;
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return;
  static const char szCheck[] = "_NET_SUPPORTING_WM_CHECK";
  xcb_intern_atom_reply_t* a =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof szCheck - 1, szCheck), nullptr);
  xcb_atom_t atomCheck = a ? a->atom : (xcb_atom_t)XCB_ATOM_NONE;
  std::free(a);
  bool fManaged = false;
  if (atomCheck != XCB_ATOM_NONE) {
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atomCheck, XCB_ATOM_WINDOW, 0, 1), nullptr);
    fManaged = r && xcb_get_property_value_length(r) > 0;
    std::free(r);
  }
  if (fManaged) return;
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, (xcb_window_t)top->winId(), XCB_CURRENT_TIME);
  xcb_flush(c);
}

// The top-level window. Its layout gives the client the whole area without a margin. A close
// request becomes a posted message, and gaining the activation clears the urgency flag that
// WinFlashWindow may have set.
class FrameWidget : public QWidget {
 public:
  FrameWidget() : QWidget(nullptr) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The pages' contents never make the window grow (past the screen):
    // its size is the user's.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
  }

 protected:
  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    // The event comes for both gaining and losing the activation, hence the second test.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) SetUrgencyHint(this, false);
  }

  void closeEvent(QCloseEvent* e) override {
    // The frame's procedure decides what a close request means.
    e->ignore();
    if (Wnd* pwnd = FromWidget(this))
      PostQueue(pwnd->hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, 0));
  }
};

// Assistive technology sees the frame as the program's window, named by
// its title, and each page as a pane named by its template's text.
QAccessibleInterface* AccessibleFactory(const QString&, QObject* obj) {
  // Null tells the toolkit that this factory has no answer, and it goes on to its other ones.
  if (!obj || !obj->isWidgetType()) return nullptr;
  auto* w = static_cast<QWidget*>(obj);
  // These classes lack the Q_OBJECT macro, so qobject_cast cannot tell them apart and dynamic_cast
  // is used.
  if (dynamic_cast<FrameWidget*>(w)) return new QAccessibleWidget(w, QAccessible::Window);
  if (dynamic_cast<DlgWidget*>(w)) return new QAccessibleWidget(w, QAccessible::Pane);
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- colours

static double Luminance(const QColor& c) {
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

double ContrastOf(const QColor& a, const QColor& b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

// Builds the dark palette on top of a default one. Colours set without a group apply to active,
// inactive and disabled alike; text roles are set for each group so that disabled text can be
// dimmer.
QPalette DarkPalette() {
  QPalette pal;
  const QColor cWindow(0x35, 0x35, 0x35), cBase(0x24, 0x24, 0x24), cText(0xf0, 0xf0, 0xf0);
  const QColor cDisabled(0x9a, 0x9a, 0x9a);
  pal.setColor(QPalette::Window, cWindow);
  pal.setColor(QPalette::Base, cBase);
  pal.setColor(QPalette::AlternateBase, cWindow);
  pal.setColor(QPalette::Button, QColor(0x45, 0x45, 0x45));
  pal.setColor(QPalette::Light, QColor(0x60, 0x60, 0x60));
  pal.setColor(QPalette::Midlight, QColor(0x50, 0x50, 0x50));
  pal.setColor(QPalette::Mid, QColor(0x2a, 0x2a, 0x2a));
  pal.setColor(QPalette::Dark, QColor(0x1e, 0x1e, 0x1e));
  pal.setColor(QPalette::Shadow, QColor(0, 0, 0));
  pal.setColor(QPalette::ToolTipBase, cBase);
  pal.setColor(QPalette::Highlight, QColor(0x1f, 0x5f, 0xae));
  pal.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
  pal.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
  pal.setColor(QPalette::PlaceholderText, cDisabled);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                   QPalette::ToolTipText, QPalette::BrightText}) {
    pal.setColor(QPalette::Active, role, cText);
    pal.setColor(QPalette::Inactive, role, cText);
    pal.setColor(QPalette::Disabled, role, cDisabled);
  }
  return pal;
}

// The palette in force before the first switch, which is what leaving the dark scheme restores.
QPalette palLight;
bool fLightKept = false;

// A selected item's text must read on the selection's colour (4.5:1):
// where the desktop's does not, a blue dark enough for white text.
QPalette WithReadableSelection(QPalette pal) {
  if (ContrastOf(pal.color(QPalette::Highlight), pal.color(QPalette::HighlightedText)) < 4.5) {
    pal.setColor(QPalette::Highlight, QColor(0x1f, 0x5f, 0xae));
    pal.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
  }
  return pal;
}

}  // namespace

void UseColorScheme(bool fDark) {
  if (!fLightKept) {
    palLight = QApplication::palette();
    fLightKept = true;
  }
  QApplication::setPalette(WithReadableSelection(fDark ? DarkPalette() : palLight));
}

// GTK_THEME=Name:dark is how a desktop asks its programs for the dark
// variant; where no platform theme of the toolkit has turned that into a
// dark palette already, the layer does.
void FollowDesktopColorScheme() {
  QByteArray baTheme = qgetenv("GTK_THEME").toLower();
  QApplication::setPalette(WithReadableSelection(QApplication::palette()));
  if (!baTheme.endsWith(":dark")) return;
  if (QApplication::palette().color(QPalette::Window).lightness() < 128) return;
  UseColorScheme(true);
}

// Shrinks and moves a top-level window so that it and its decoration lie within the usable part of
// its screen.
void FitToScreen(QWidget* top) {
  QScreen* scr = top->screen();
  if (!scr) return;
  QRect rcAvail = scr->availableGeometry();
  // What the window manager adds around the window, where it is known.
  QSize szDecor = top->frameGeometry().size() - top->geometry().size();
  // The limit never drops below 200 by 150, even when the screen reports a tiny area.
  QSize szMax = (rcAvail.size() - szDecor).expandedTo(QSize(200, 150));
  // The window manager sets the geometry of such windows, so it is not touched.
  if (top->isMaximized() || top->isFullScreen()) return;
  QRect r = top->geometry();
  r.setSize(r.size().boundedTo(szMax));
  // QRect's right edge is its last pixel, hence the + 1: on an area from 0 to 1919, a window 760
  // wide without decoration may start at 1160 at most.
  int xMax = rcAvail.right() + 1 - r.width() - szDecor.width();
  int yMax = rcAvail.bottom() + 1 - r.height() - szDecor.height();
  // std::clamp needs a lower bound no greater than the upper one. The inner max ensures that, and
  // a window too large for the area then sits at its left or top edge.
  r.moveTo(std::clamp(r.x(), rcAvail.left(), std::max(rcAvail.left(), xMax)),
           std::clamp(r.y(), rcAvail.top(), std::max(rcAvail.top(), yMax)));
  if (r != top->geometry()) top->setGeometry(r);
}

// ---------------------------------------------------------------- the window table's hooks

namespace {

bool IsAttached(const pmcore::WndCore* pwnd) { return static_cast<const Wnd*>(pwnd)->w; }

// Passes a message to the code that implements the window: the notebook's own function or the
// handler of the control's class. False means that neither handled it, as for frames and dialogs,
// which have no class here.
bool WindowMessage(pmcore::WndCore* pwndCore, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  Wnd* pwnd = static_cast<Wnd*>(pwndCore);
  if (pwnd->kind == Kind::Notebook) return NotebookMessage(pwnd, msg, mp1, mp2, pmr);
  return pwnd->cls && pwnd->cls->message && pwnd->cls->message(pwnd, msg, mp1, mp2, pmr);
}

BOOL SetWindowText(pmcore::WndCore* pwndCore, const char* pszText) {
  Wnd* p = static_cast<Wnd*>(pwndCore);
  if (p->kind != Kind::Control) {
    p->w->setWindowTitle(FromBytes(pszText));
    return TRUE;
  }
  MRESULT mr = 0;
  BOOL f = p->cls->message(p, PMI_SETTEXT, MPFROMP(pszText), 0, &mr);
  RequestFlow(FromHwnd(p->hwndParent));  // a text may need more room
  return f;
}

std::string WindowText(pmcore::WndCore* pwndCore) {
  Wnd* p = static_cast<Wnd*>(pwndCore);
  QByteArray ba;
  if (p->kind == Kind::Control) {
    MRESULT mr = 0;
    // The class writes its text through the pointer passed in mp1; if it does not answer, the
    // result is an empty string.
    p->cls->message(p, PMI_QUERYTEXT, MPFROMP(&ba), 0, &mr);
  } else {
    ba = p->w->windowTitle().toUtf8();
  }
  return ba.toStdString();
}

void SetVisible(pmcore::WndCore* pwnd, bool fVisible) {
  Wnd* p = static_cast<Wnd*>(pwnd);
  p->fUpdatesOff = false;
  p->w->setVisible(fVisible);
  if (p->kind == Kind::Control) RequestFlow(FromHwnd(p->hwndParent));
}

// The dialog's font defines its dialog units (x = average character width
// / 4, y = character height / 8).
pmcore::WndCore* NewDialog(const DLGTEMPLATE* pt) {
  auto* dlg = new DlgWidget(nullptr);
  dlg->hide();
  Wnd* pd = FromHwnd(NewHwnd(Kind::Dialog, dlg));
  pd->fontDlg = FontFromPresParam(pt->pszFont ? pt->pszFont : "10.Helv");
  dlg->setFont(pd->fontDlg);
  dlg->setWindowTitle(FromBytes(pt->pszText));
  dlg->setAccessibleName(FromBytes(pt->pszText));
  QSizeF u = DlgUnit(pd);
  dlg->resize(int(pt->cx * u.width() + 0.5), int(pt->cy * u.height() + 0.5));
  pd->rcDu = QRect(pt->x, pt->y, pt->cx, pt->cy);
  return pd;
}

HWND NewControl(pmcore::WndCore* pwndDlg, const DLGCONTROL* pc) {
  Wnd* pd = static_cast<Wnd*>(pwndDlg);
  const ControlClass* cls = FindControlClass(pc->pszClass);
  if (!cls) return 0;
  HWND hwnd = NewHwnd(Kind::Control, nullptr);
  Wnd* pn = RawFromHwnd(hwnd);
  pmcore::TakeControlTemplate(pn, pc, pd->hwnd);
  pn->cls = cls;
  QWidget* w = cls->create(pn, pc, pd->w);
  if (!w) {
    ForgetHwnd(hwnd);
    return 0;
  }
  AttachWidget(pn, w);
  QFont f = pc->pszFont ? FontFromPresParam(pc->pszFont) : pd->fontDlg;
  w->setFont(f);
  QSizeF u = DlgUnit(pd);
  pn->rcPm = QRect(int(pc->x * u.width() + 0.5), int(pc->y * u.height() + 0.5),
                   int(pc->cx * u.width() + 0.5), int(pc->cy * u.height() + 0.5));
  pn->fPlaced = true;
  pn->rcDu = QRect(pc->x, pc->y, pc->cx, pc->cy);
  pd->aTemplateOrder.push_back(hwnd);
  ApplyPmRect(pn);
  w->setVisible(pc->flStyle & WS_VISIBLE);
  w->setEnabled(!(pc->flStyle & WS_DISABLED));
  return hwnd;
}

}  // namespace

pmcore::WindowSystem WindowHooks(void) {
  return pmcore::WindowSystemOf(WindowMessage, SetWindowText, WindowText, SetVisible, NewDialog,
                                NewControl, IsAttached);
}

}  // namespace pmint

using namespace pmint;

// ---------------------------------------------------------------- frame

HWND WinCreateStdWindow(HWND, ULONG flStyle, ULONG* pflCreateFlags, const char* pszClientClass,
                        const char* pszTitle, ULONG, HMODULE, ULONG idResources,
                        HWND* phwndClient) {
  HWND hwndResult = 0;
  RunOnGui([&] {
    static bool fFactory = false;
    // Installed once, with the first frame; a second installation would only add the same factory
    // again.
    if (!fFactory) QAccessible::installFactory(AccessibleFactory);
    fFactory = true;
    auto* frame = new FrameWidget;
    frame->setWindowTitle(FromBytes(pszTitle));
    if (pflCreateFlags && (*pflCreateFlags & FCF_ICON)) {
      QPixmap pmIcon = ResourcePixmap(idResources);
      if (!pmIcon.isNull()) frame->setWindowIcon(QIcon(pmIcon));
    }
    frame->resize(760, 520);
    // The widget exists already, so the handle is complete at once.
    HWND hwndFrame = NewHwnd(Kind::Frame, frame);
    HWND hwndClient = 0;
    if (pszClientClass && std::strcmp(pszClientClass, WC_NOTEBOOK) == 0) {
      // CreateNotebook takes the entry, so it is made first and gets its widget afterwards. Any
      // other client class leaves the client handle 0 and the frame empty.
      hwndClient = NewHwnd(Kind::Notebook, nullptr);
      Wnd* pwndNb = RawFromHwnd(hwndClient);
      pwndNb->hwndParent = hwndFrame;
      QWidget* nb = CreateNotebook(pwndNb, frame);
      AttachWidget(pwndNb, nb);
      frame->layout()->addWidget(nb);
    }
    if (phwndClient) *phwndClient = hwndClient;
    // Done before the window is shown, so the user does not see it jump or shrink.
    FitToScreen(frame);
    if (flStyle & WS_VISIBLE) frame->show();
    hwndResult = hwndFrame;
  });
  return hwndResult;
}

// ---------------------------------------------------------------- dialogs

BOOL WinDestroyWindow(HWND hwnd) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    // Taken out of the entry first, since p must not be used once ForgetHwnd has removed it.
    QPointer<QWidget> w = p->w;
    // The handles are copied so that the removal does not disturb a loop over p->children.
    std::vector<HWND> kids;
    for (auto& [id, h] : p->children) kids.push_back(h);
    for (HWND h : kids) ForgetHwnd(h);
    ForgetHwnd(hwnd);
    if (w) {
      // The window leaves the screen and its parent at once, but is deleted later: this call may
      // come from one of the widget's own event handlers, which still has to return. Its child
      // widgets are deleted along with it.
      w->hide();
      w->setParent(nullptr);
      DeleteLater(w);
    }
    return TRUE;
  });
}

BOOL WinMapDlgPoints(HWND hwndDlg, POINTL* prgwptl, ULONG cwpt, BOOL fCalcWindowCoords) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* pd = DialogOf(FromHwnd(hwndDlg));
    if (!pd) return;
    QSizeF u = DlgUnit(pd);
    for (ULONG i = 0; i < cwpt; i++) {
      if (fCalcWindowCoords) {
        // Units to pixels are rounded: 10 units at 1.75 pixels give 17.5 and so 18.
        prgwptl[i].x = LONG(prgwptl[i].x * u.width() + 0.5);
        prgwptl[i].y = LONG(prgwptl[i].y * u.height() + 0.5);
      } else {
        // Pixels to units are cut down: 18 pixels at 1.75 give 10.28 and so 10.
        prgwptl[i].x = LONG(prgwptl[i].x / u.width());
        prgwptl[i].y = LONG(prgwptl[i].y / u.height());
      }
    }
    f = TRUE;
  });
  return f;
}

// ---------------------------------------------------------------- generic windows

BOOL WinIsWindowVisible(HWND hwnd) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    // A control answers from its own style bit, so it counts as visible even while the page or
    // frame around it is hidden; the other kinds answer whether they are really shown.
    f = p->kind == Kind::Control ? ((p->flStyle & WS_VISIBLE) != 0) : p->w->isVisible();
  });
  return f;
}

BOOL WinEnableWindow(HWND hwnd, BOOL fEnable) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    p->w->setEnabled(fEnable);
    return TRUE;
  });
}

BOOL WinIsWindowEnabled(HWND hwnd) {
  // The toolkit also reports a window as disabled when one of its parents is.
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) -> BOOL { return p->w->isEnabled(); });
}

BOOL WinSetFocus(HWND, HWND hwndFocus) {
  return OnWindow<Wnd>(hwndFocus, [&](Wnd* p) {
    if (p->kind == Kind::Frame) {
      p->w->raise();
      p->w->activateWindow();
    }
    p->w->setFocus(Qt::OtherFocusReason);
    // Remember the wish for widgets not yet shown, so the notebook can give
    // the focus once the page is on screen.
    if (QWidget* top = p->w->window()) top->setProperty("tolFocus", (qulonglong)hwndFocus);
    return TRUE;
  });
}

HWND WinQueryFocus(HWND) {
  HWND hwnd = 0;
  RunOnGui([&] {
    // Gives 0 when nothing has the focus, and also when the focused widget carries no handle.
    if (Wnd* p = FromWidget(QApplication::focusWidget())) hwnd = p->hwnd;
  });
  return hwnd;
}

BOOL WinSetActiveWindow(HWND, HWND hwnd) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    QWidget* top = p->w->window();
    if (top->isMinimized()) top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
    top->show();
    top->raise();
    top->activateWindow();
    TakeInputFocusWithoutWindowManager(top);
    return TRUE;
  });
}

BOOL WinFlashWindow(HWND hwnd, BOOL fFlash) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    QWidget* top = p->w->window();
    // Set before the early return: a window that is already active needs no signal, and that
    // counts as success.
    f = TRUE;
    if (fFlash && top->isActiveWindow()) return;
    // A duration of 0 keeps the alert up until the window is activated.
    if (fFlash) QApplication::alert(top, 0);
    SetUrgencyHint(top, fFlash);
  });
  return f;
}

BOOL WinSetWindowPos(HWND hwnd, HWND, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    if (p->kind == Kind::Control) {
      // A page's controls are where its layout puts them (pmlayout.cpp):
      // a move or size asked of one lays the page out again, so that the
      // caller finds the control's real place at once.
      (void)x, (void)y, (void)cx, (void)cy;
      if (Wnd* pd = FromHwnd(p->hwndParent)) Flow(pd);
    } else {
      QRect r = p->w->geometry();
      if (fl & SWP_MOVE) r.moveTo((int)x, (int)y);
      if (fl & SWP_SIZE) r.setSize(QSize((int)cx, (int)cy));
      p->w->setGeometry(r);
    }
    if (fl & SWP_SHOW) p->w->show();
    if (fl & SWP_HIDE) p->w->hide();
    return TRUE;
  });
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* pswp) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    *pswp = SWP{};
    pswp->hwnd = hwnd;
    // Returns the stored rectangle in the coordinates that WinSetWindowPos takes, so reading a
    // position and setting it again changes nothing.
    if (p->kind == Kind::Control) {
      pswp->x = p->rcPm.x();
      pswp->y = p->rcPm.y();
      pswp->cx = p->rcPm.width();
      pswp->cy = p->rcPm.height();
    } else {
      QRect r = p->w->geometry();
      pswp->x = r.x();
      pswp->y = r.y();
      pswp->cx = r.width();
      pswp->cy = r.height();
    }
    return TRUE;
  });
}

// As the window manager does, turning updates off takes the window off the
// screen without a repaint of its own, and turning them on shows it again;
// the parent paints the area meanwhile, so no stale picture is left there.
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    if (p->kind == Kind::Control) {
      p->flStyle = fEnable ? (p->flStyle | WS_VISIBLE) : (p->flStyle & ~WS_VISIBLE);
      p->fUpdatesOff = !fEnable;
      p->w->setVisible(fEnable);
      RequestFlow(FromHwnd(p->hwndParent));
    } else {
      p->w->setUpdatesEnabled(fEnable);
    }
    return TRUE;
  });
}

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p || !pbParam) return;
    if (id == PP_FONTNAMESIZE) {
      QByteArray ba((const char*)pbParam, (int)strnlen((const char*)pbParam, cbParam));
      p->w->setFont(FontFromPresParam(ba.constData()));
      f = TRUE;
    } else if (id == PP_BACKGROUNDCOLOR && cbParam >= 4) {
      // Every page follows the desktop's palette, dark ones too: a page
      // painted white of its own would stand out of the window, and its
      // text would need colours of its own to read. The wish is taken.
      f = TRUE;
    } else if (id == PP_FOREGROUNDCOLOR && cbParam >= 4) {
      const RGB2* prgb = (const RGB2*)pbParam;
      QPalette pal = p->w->palette();
      QColor c(prgb->bRed, prgb->bGreen, prgb->bBlue);
      pal.setColor(QPalette::WindowText, c);
      pal.setColor(QPalette::Text, c);
      p->w->setPalette(pal);
      f = TRUE;
    }
  });
  return f;
}
