// Windows of the terminal window system: handles, dialogs built from
// templates, texts, visibility, focus, positions. Window coordinates are
// dialog units, so mapping dialog points is the identity and a page lays
// itself out exactly as its own rules say.
#include <cstring>
#include <memory>
#include <unordered_map>

#include "termint.h"

namespace tterm {

HWND hwndTermFrame = 0;
HWND hwndTermNotebook = 0;

namespace {

std::unordered_map<HWND, std::unique_ptr<Wnd>> mapWnd;
HWND hwndNext = 0x100;

}  // namespace

Wnd* FromHwnd(HWND hwnd) {
  auto it = mapWnd.find(hwnd);
  return it == mapWnd.end() ? nullptr : it->second.get();
}

HWND NewWnd(Kind kind) {
  HWND hwnd = hwndNext++;
  auto p = std::make_unique<Wnd>();
  p->hwnd = hwnd;
  p->kind = kind;
  mapWnd[hwnd] = std::move(p);
  return hwnd;
}

void ForgetWnd(HWND hwnd) { mapWnd.erase(hwnd); }

Wnd* DialogOf(Wnd* pwnd) {
  while (pwnd && pwnd->kind == Kind::Control) pwnd = FromHwnd(pwnd->hwndParent);
  return pwnd;
}

MRESULT SendOnGui(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Wnd* pwnd = FromHwnd(hwnd);
  if (!pwnd) return 0;
  MRESULT mr = 0;
  switch (pwnd->kind) {
    case Kind::Frame:
    case Kind::Dialog: mr = pwnd->pfn ? pwnd->pfn(hwnd, msg, mp1, mp2) : 0; break;
    case Kind::Notebook: NotebookMessage(pwnd, msg, mp1, mp2, &mr); break;
    case Kind::Control: ControlMessage(pwnd, msg, mp1, mp2, &mr); break;
  }
  return mr;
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

PFNWP TermWinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
  PFNWP pfnOld = nullptr;
  RunOnGui([&] {
    if (Wnd* p = FromHwnd(hwnd)) {
      pfnOld = p->pfn ? p->pfn : TermWinDefWindowProc;
      p->pfn = pfnwp;
    }
  });
  return pfnOld;
}

MRESULT TermWinDefWindowProc(HWND, ULONG, MPARAM, MPARAM) { return 0; }

MRESULT TermWinDefDlgProc(HWND, ULONG msg, MPARAM, MPARAM) {
  if (msg == WM_INITDLG) return MRFROMLONG(FALSE);
  return 0;
}

// ---------------------------------------------------------------- dialogs

HWND TermWinCreateDlg(HWND, HWND hwndOwner, PFNWP pfnDlgProc, PVOID pdlgt, PVOID pCreateParams) {
  const DLGTEMPLATE* pt = (const DLGTEMPLATE*)pdlgt;
  if (!pt) return 0;
  HWND hwndDlg = 0;
  RunOnGui([&] {
    hwndDlg = NewWnd(Kind::Dialog);
    Wnd* pd = FromHwnd(hwndDlg);
    pd->id = pt->id;
    pd->flStyle = pt->flStyle;
    pd->hwndOwner = hwndOwner;
    pd->pfn = pfnDlgProc;
    pd->strText = pt->pszText ? pt->pszText : "";
    pd->cx = pd->cxMin = pt->cx;
    pd->cy = pd->cyMin = pt->cy;
    pd->fVisible = false;
    bool fRadioBefore = false;
    for (ULONG i = 0; i < pt->nControls; i++) {
      const DLGCONTROL* pc = &pt->aControls[i];
      HWND hwnd = NewWnd(Kind::Control);
      Wnd* pn = FromHwnd(hwnd);
      pn->id = pc->id;
      pn->flStyle = pc->flStyle;
      pn->hwndParent = hwndDlg;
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
        continue;
      }
      // A group starts at a radio button with WS_GROUP or after another control.
      pn->fGroupStart = pn->ctl == Ctl::Radio && (!fRadioBefore || (pc->flStyle & WS_GROUP));
      fRadioBefore = pn->ctl == Ctl::Radio;
      pd->children[pc->id] = hwnd;
      pd->order.push_back(hwnd);
    }
    pfnDlgProc(hwndDlg, WM_INITDLG, 0, MPFROMP(pCreateParams));
  });
  return hwndDlg;
}

BOOL TermWinDismissDlg(HWND hwndDlg, ULONG) {
  BOOL f = FALSE;
  RunOnGui([&] {
    if (Wnd* p = FromHwnd(hwndDlg)) {
      p->fVisible = false;
      f = TRUE;
    }
  });
  return f;
}

BOOL TermWinDestroyWindow(HWND hwnd) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    std::vector<HWND> kids = p->order;
    for (HWND h : kids) ForgetWnd(h);
    ForgetWnd(hwnd);
    f = TRUE;
  });
  return f;
}

BOOL TermWinMapDlgPoints(HWND hwndDlg, POINTL*, ULONG, BOOL) {
  BOOL f = FALSE;
  RunOnGui([&] { f = DialogOf(FromHwnd(hwndDlg)) != nullptr; });
  return f;
}

// ---------------------------------------------------------------- generic windows

BOOL TermWinIsWindow(HAB, HWND hwnd) {
  BOOL f = FALSE;
  RunOnGui([&] { f = FromHwnd(hwnd) != nullptr; });
  return f;
}

HWND TermWinWindowFromID(HWND hwndParent, ULONG id) {
  HWND hwnd = 0;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwndParent);
    if (!p) return;
    auto it = p->children.find(id);
    if (it != p->children.end() && FromHwnd(it->second)) hwnd = it->second;
  });
  return hwnd;
}

ULONG TermWinQueryWindowUShortId(HWND hwnd) {
  ULONG id = 0;
  RunOnGui([&] {
    if (Wnd* p = FromHwnd(hwnd)) id = p->id;
  });
  return id;
}

BOOL TermWinSetWindowText(HWND hwnd, const char* pszText) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    if (p->kind == Kind::Control)
      SetControlText(p, pszText);
    else
      p->strText = pszText ? pszText : "";
    f = TRUE;
  });
  return f;
}

static std::string TextOfWindow(Wnd* p) {
  return p->kind == Kind::Control ? ControlText(p) : p->strText;
}

LONG TermWinQueryWindowTextLength(HWND hwnd) {
  LONG n = 0;
  RunOnGui([&] {
    if (Wnd* p = FromHwnd(hwnd)) n = (LONG)TextOfWindow(p).size();
  });
  return n;
}

LONG TermWinQueryWindowText(HWND hwnd, LONG cchBuf, char* pchBuf) {
  LONG n = 0;
  if (cchBuf <= 0 || !pchBuf) return 0;
  pchBuf[0] = 0;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    std::string str = TextOfWindow(p);
    n = std::min<LONG>((LONG)str.size(), cchBuf - 1);
    std::memcpy(pchBuf, str.data(), (size_t)n);
    pchBuf[n] = 0;
  });
  return n;
}

BOOL TermWinSetDlgItemText(HWND hwndDlg, ULONG idItem, const char* pszText) {
  return TermWinSetWindowText(TermWinWindowFromID(hwndDlg, idItem), pszText);
}

ULONG TermWinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, char* pchBuffer) {
  return (ULONG)TermWinQueryWindowText(TermWinWindowFromID(hwndDlg, idItem), cchBufferMax,
                                       pchBuffer);
}

BOOL TermWinShowWindow(HWND hwnd, BOOL fShow) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    // A dialog attached to a notebook page is shown by the notebook.
    if (p->kind != Kind::Dialog || !fShow) p->fVisible = fShow;
    if (p->kind == Kind::Control)
      p->flStyle = fShow ? (p->flStyle | WS_VISIBLE) : (p->flStyle & ~WS_VISIBLE);
    f = TRUE;
  });
  return f;
}

BOOL TermWinIsWindowVisible(HWND hwnd) {
  BOOL f = FALSE;
  RunOnGui([&] {
    if (Wnd* p = FromHwnd(hwnd)) f = p->fVisible;
  });
  return f;
}

BOOL TermWinEnableWindow(HWND hwnd, BOOL fEnable) {
  BOOL f = FALSE;
  RunOnGui([&] {
    if (Wnd* p = FromHwnd(hwnd)) {
      p->fEnabled = fEnable;
      f = TRUE;
    }
  });
  return f;
}

BOOL TermWinIsWindowEnabled(HWND hwnd) {
  BOOL f = FALSE;
  RunOnGui([&] {
    if (Wnd* p = FromHwnd(hwnd)) f = p->fEnabled;
  });
  return f;
}

BOOL TermWinEnableControl(HWND hwndDlg, ULONG id, BOOL fEnable) {
  return TermWinEnableWindow(TermWinWindowFromID(hwndDlg, id), fEnable);
}

BOOL TermWinSetFocus(HWND, HWND hwndFocus) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwndFocus);
    if (!p) return;
    if (p->kind == Kind::Control)
      if (Wnd* pd = FromHwnd(p->hwndParent)) pd->hwndFocus = hwndFocus;
    f = TRUE;
  });
  return f;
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
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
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
    f = TRUE;
  });
  return f;
}

BOOL TermWinQueryWindowPos(HWND hwnd, SWP* pswp) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    *pswp = SWP{};
    pswp->hwnd = hwnd;
    pswp->x = p->x;
    pswp->y = p->y;
    pswp->cx = p->cx;
    pswp->cy = p->cy;
    f = TRUE;
  });
  return f;
}

BOOL TermWinEnableWindowUpdate(HWND hwnd, BOOL fEnable) {
  BOOL f = FALSE;
  RunOnGui([&] {
    Wnd* p = FromHwnd(hwnd);
    if (!p) return;
    if (p->kind == Kind::Control) {
      p->flStyle = fEnable ? (p->flStyle | WS_VISIBLE) : (p->flStyle & ~WS_VISIBLE);
      p->fVisible = fEnable;
    } else {
      p->fUpdates = fEnable;
    }
    f = TRUE;
  });
  return f;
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
