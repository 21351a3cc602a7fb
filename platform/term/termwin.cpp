// Windows of the terminal window system: handles, dialogs built from
// templates, texts, visibility, focus, positions. Window coordinates are
// dialog units, so mapping dialog points is the identity and a page lays
// itself out exactly as its own rules say.
#include <cstring>
#include <memory>

#include "termint.h"

namespace tterm {

HWND hwndTermFrame = 0;
HWND hwndTermNotebook = 0;

// ---------------------------------------------------------------- the window table's hooks

namespace {

bool WindowMessage(pmcore::WndCore* pwndCore, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT* pmr) {
  Wnd* pwnd = static_cast<Wnd*>(pwndCore);
  if (pwnd->kind == Kind::Notebook) return NotebookMessage(pwnd, msg, mp1, mp2, pmr);
  return ControlMessage(pwnd, msg, mp1, mp2, pmr);
}

BOOL SetWindowText(pmcore::WndCore* pwndCore, const char* pszText) {
  Wnd* p = static_cast<Wnd*>(pwndCore);
  if (p->kind == Kind::Control)
    SetControlText(p, pszText);
  else
    p->strText = pszText ? pszText : "";
  return TRUE;
}

std::string WindowText(pmcore::WndCore* pwndCore) {
  Wnd* p = static_cast<Wnd*>(pwndCore);
  return p->kind == Kind::Control ? ControlText(p) : p->strText;
}

void SetVisible(pmcore::WndCore* pwnd, bool fVisible) {
  static_cast<Wnd*>(pwnd)->fVisible = fVisible;
}

pmcore::WndCore* NewDialog(const DLGTEMPLATE* pt) {
  Wnd* pd = FromHwnd(NewWnd(Kind::Dialog));
  pd->strText = pt->pszText ? pt->pszText : "";
  pd->cx = pd->cxMin = pt->cx;
  pd->cy = pd->cyMin = pt->cy;
  pd->fVisible = false;
  return pd;
}

HWND NewControl(pmcore::WndCore* pwndDlg, const DLGCONTROL* pc) {
  Wnd* pd = static_cast<Wnd*>(pwndDlg);
  HWND hwnd = NewWnd(Kind::Control);
  Wnd* pn = FromHwnd(hwnd);
  pmcore::TakeControlTemplate(pn, pc, pd->hwnd);
  pn->x = pc->x;
  pn->y = pc->y;
  pn->cx = pc->cx;
  pn->cy = pc->cy;
  pn->fVisible = (pc->flStyle & WS_VISIBLE) != 0;
  pn->fEnabled = !(pc->flStyle & WS_DISABLED);
  pn->lColor = pc->lForeground;
  CreateControl(pn, pc, pd);
  if (pn->ctl == Ctl::None) {
    ForgetWnd(hwnd);
    return 0;
  }
  // A group starts at a radio button with WS_GROUP or after another control.
  Wnd* pBefore = pd->order.empty() ? nullptr : FromHwnd(pd->order.back());
  bool fRadioBefore = pBefore && pBefore->ctl == Ctl::Radio;
  pn->fGroupStart = pn->ctl == Ctl::Radio && (!fRadioBefore || (pc->flStyle & WS_GROUP));
  pd->order.push_back(hwnd);
  return hwnd;
}

}  // namespace

pmcore::WindowSystem WindowHooks(void) {
  return pmcore::WindowSystemOf(WindowMessage, SetWindowText, WindowText, SetVisible, NewDialog,
                                NewControl);
}

void NotifyOwner(Wnd* pwnd, USHORT usCode, MPARAM mp2) {
  SendOnGui(pwnd->hwndParent, WM_CONTROL, MPFROM2SHORT(pwnd->id, usCode), mp2);
}

bool IsFocusable(Wnd* pwnd) {
  if (!pwnd || !pwnd->fVisible || !pwnd->fEnabled || !pwnd->fUpdates) return false;
  switch (pwnd->ctl) {
    case Ctl::Push:
    case Ctl::Check:
    case Ctl::Radio:
    case Ctl::Entry:
    case Ctl::List:
    case Ctl::Mle: return true;
    default: return false;
  }
}

// Until a control is given the focus, by the page or by Tab, the tabs have
// it: keys that act on a control act on none.
Wnd* FocusedControl(Wnd* pwndDlg) {
  if (!pwndDlg) return nullptr;
  Wnd* p = FromHwnd(pwndDlg->hwndFocus);
  if (IsFocusable(p) && p->hwndParent == pwndDlg->hwnd) return p;
  return nullptr;
}

void FocusNext(Wnd* pwndDlg, int iStep) {
  long n = (long)pwndDlg->order.size();
  if (n == 0) return;
  Wnd* pNow = FocusedControl(pwndDlg);
  long i = iStep > 0 ? -1 : n;  // from the tabs, Tab goes to the first control
  for (long k = 0; k < n && pNow; k++)
    if (pwndDlg->order[(size_t)k] == pNow->hwnd) i = k;
  for (long k = 1; k <= n; k++) {
    long j = ((i + k * iStep) % n + n) % n;
    Wnd* p = FromHwnd(pwndDlg->order[(size_t)j]);
    if (IsFocusable(p)) {
      pwndDlg->hwndFocus = p->hwnd;
      Invalidate();
      return;
    }
  }
}

}  // namespace tterm

using namespace tterm;

// ---------------------------------------------------------------- frame

HWND TermWinCreateStdWindow(HWND, ULONG flStyle, ULONG*, const char* pszClientClass,
                            const char* pszTitle, ULONG, HMODULE, ULONG, HWND* phwndClient) {
  HWND hwndResult = 0;
  RunOnGui([&] {
    HWND hwndFrame = NewWnd(Kind::Frame);
    Wnd* pf = FromHwnd(hwndFrame);
    pf->strText = pszTitle ? pszTitle : "";
    pf->fVisible = (flStyle & WS_VISIBLE) != 0;
    HWND hwndClient = 0;
    if (pszClientClass && std::strcmp(pszClientClass, WC_NOTEBOOK) == 0) {
      hwndClient = NewWnd(Kind::Notebook);
      FromHwnd(hwndClient)->hwndParent = hwndFrame;
      hwndTermNotebook = hwndClient;
    }
    hwndTermFrame = hwndFrame;
    if (phwndClient) *phwndClient = hwndClient;
    hwndResult = hwndFrame;
  });
  return hwndResult;
}

// ---------------------------------------------------------------- dialogs

BOOL TermWinDestroyWindow(HWND hwnd) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    std::vector<HWND> kids = p->order;
    for (HWND h : kids) ForgetWnd(h);
    ForgetWnd(hwnd);
    return TRUE;
  });
}

BOOL TermWinMapDlgPoints(HWND hwndDlg, POINTL*, ULONG, BOOL) {
  BOOL f = FALSE;
  RunOnGui([&] { f = DialogOf(FromHwnd(hwndDlg)) != nullptr; });
  return f;
}

// ---------------------------------------------------------------- generic windows

BOOL TermWinIsWindowVisible(HWND hwnd) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) -> BOOL { return p->fVisible; });
}

BOOL TermWinEnableWindow(HWND hwnd, BOOL fEnable) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    p->fEnabled = fEnable;
    return TRUE;
  });
}

BOOL TermWinIsWindowEnabled(HWND hwnd) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) -> BOOL { return p->fEnabled; });
}

BOOL TermWinSetFocus(HWND, HWND hwndFocus) {
  return OnWindow<Wnd>(hwndFocus, [&](Wnd* p) {
    if (p->kind == Kind::Control)
      if (Wnd* pd = FromHwnd(p->hwndParent)) pd->hwndFocus = hwndFocus;
    return TRUE;
  });
}

HWND TermWinQueryFocus(HWND) {
  HWND hwnd = 0;
  RunOnGui([&] {
    if (Wnd* p = FocusedControl(FromHwnd(TopPageDialog()))) hwnd = p->hwnd;
  });
  return hwnd;
}

BOOL TermWinSetActiveWindow(HWND, HWND hwnd) {
  BOOL f = FALSE;
  RunOnGui([&] { f = FromHwnd(hwnd) != nullptr; });
  return f;
}

BOOL TermWinSetWindowPos(HWND hwnd, HWND, LONG x, LONG y, LONG cx, LONG cy, ULONG fl) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    if (fl & SWP_MOVE) {
      p->x = x;
      p->y = y;
    }
    if (fl & SWP_SIZE) {
      p->cx = std::max<LONG>(cx, 0);
      p->cy = std::max<LONG>(cy, 0);
    }
    if (fl & SWP_SHOW) p->fVisible = true;
    if (fl & SWP_HIDE) p->fVisible = false;
    return TRUE;
  });
}

BOOL TermWinQueryWindowPos(HWND hwnd, SWP* pswp) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    *pswp = SWP{};
    pswp->hwnd = hwnd;
    pswp->x = p->x;
    pswp->y = p->y;
    pswp->cx = p->cx;
    pswp->cy = p->cy;
    return TRUE;
  });
}

BOOL TermWinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
  return OnWindow<Wnd>(hwnd, [&](Wnd* p) {
    if (p->kind == Kind::Control) {
      p->flStyle = fEnable ? (p->flStyle | WS_VISIBLE) : (p->flStyle & ~WS_VISIBLE);
      p->fVisible = fEnable;
    } else {
      p->fUpdates = fEnable;
    }
    return TRUE;
  });
}

// The terminal has one font and the user's colours; of the presentation
// parameters only a foreground colour shows, as the nearest colour index.
static LONG NearestColor(const RGB2* prgb) {
  int r = prgb->bRed, g = prgb->bGreen, b = prgb->bBlue;
  if (r > 200 && g > 200 && b > 200) return 0;
  if (r < 60 && g < 60 && b < 60) return 0;
  if (b >= r && b >= g) return CLR_BLUE;
  if (r >= g) return CLR_RED;
  return CLR_GREEN;
}

BOOL TermWinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, PVOID pbParam) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p || !pbParam) return;
    if (id == PP_FOREGROUNDCOLOR && cbParam >= 4) p->lColor = NearestColor((const RGB2*)pbParam);
    f = id == PP_FONTNAMESIZE || id == PP_BACKGROUNDCOLOR || id == PP_FOREGROUNDCOLOR;
  });
  return f;
}

// A terminal has no window position of its own to keep.
BOOL TermWinStoreWindowPos(const char*, const char*, HWND) { return TRUE; }

// A terminal cannot tell whether the user looks at it, and a bell for every
// page would ring while the user is at the screen: a waiting page shows on
// the top line, where the user's eyes are.
BOOL TermWinFlashWindow(HWND, BOOL) { return TRUE; }

// The terminal has no accessibility interface: a control's label is the
// text beside it, and a list's marks are in its text.
BOOL TermWinSetControlLabel(HWND, HWND) { return TRUE; }
BOOL TermWinShowSelectionAsChecks(HWND, BOOL) { return TRUE; }
BOOL TermWinRestoreWindowPos(const char*, const char*, HWND) { return FALSE; }
