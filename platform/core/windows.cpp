// The table of window handles and the window functions that only look at
// it: handles are numbers, each a record that the window system behind it
// extends; ids, parents, owners and window procedures are kept here, what a
// window looks like is the window system's. Everything runs on the main
// thread.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "../toltr.h"
#include "winsys.h"

namespace pmcore {

namespace {

// Each record sits in its own allocation, so a pointer from RawWnd or LiveWnd survives growth of
// the map, but not RemoveWnd. There is no lock here: the functions below reach the table through
// RunOnGui.
std::unordered_map<HWND, std::unique_ptr<WndCore>> mapWnd;
// Handles count upwards and RemoveWnd gives none back, so a stale handle finds nothing instead of
// a newer window. Starting above 0 leaves 0 free to mean no window.
HWND hwndNext = 0x100;

const WindowSystem* Ws() { return CurrentWindowSystem(); }

}  // namespace

HWND AddWnd(std::unique_ptr<WndCore> pwnd, Kind kind) {
  HWND hwnd = hwndNext++;
  pwnd->hwnd = hwnd;
  pwnd->kind = kind;
  mapWnd[hwnd] = std::move(pwnd);
  return hwnd;
}

WndCore* RawWnd(HWND hwnd) {
  auto it = mapWnd.find(hwnd);
  return it == mapWnd.end() ? nullptr : it->second.get();
}

// Null for an unknown handle and for an entry the window system disowns; without a pfnAlive hook,
// being in the table is enough.
WndCore* LiveWnd(HWND hwnd) {
  WndCore* p = RawWnd(hwnd);
  if (p && Ws() && Ws()->pfnAlive && !Ws()->pfnAlive(p)) return nullptr;
  return p;
}

// Destroys the record, but a dialog's children map keeps the number, so lookups there must check
// it again.
void RemoveWnd(HWND hwnd) { mapWnd.erase(hwnd); }

// Only controls climb: a dialog, notebook or frame is returned as it is, and a control whose
// parent is gone gives null.
WndCore* DialogOf(WndCore* pwnd) {
  while (pwnd && pwnd->kind == Kind::Control) pwnd = LiveWnd(pwnd->hwndParent);
  return pwnd;
}

void TakeDialogTemplate(WndCore* pd, const DLGTEMPLATE* pt, HWND hwndOwner, PFNWP pfnDlgProc) {
  pd->id = pt->id;
  pd->flStyle = pt->flStyle;
  pd->hwndOwner = hwndOwner;
  pd->pfn = pfnDlgProc;
}

// Sets only the link upwards; WinCreateDlg enters the control in the dialog's children.
void TakeControlTemplate(WndCore* pn, const DLGCONTROL* pc, HWND hwndDlg) {
  pn->id = pc->id;
  pn->flStyle = pc->flStyle;
  pn->hwndParent = hwndDlg;
}

MRESULT SendOnGui(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  WndCore* pwnd = LiveWnd(hwnd);
  if (!pwnd) return 0;
  if (pwnd->kind == Kind::Frame || pwnd->kind == Kind::Dialog)
    return pwnd->pfn ? pwnd->pfn(hwnd, msg, mp1, mp2) : 0;
  MRESULT mr = 0;
  // The hook's verdict is dropped: a message it does not handle leaves mr at 0.
  Ws()->pfnMessage(pwnd, msg, mp1, mp2, &mr);
  return mr;
}

}  // namespace pmcore

using namespace pmcore;

MRESULT WinDefWindowProc(HWND, ULONG, MPARAM, MPARAM) { return 0; }

MRESULT WinDefDlgProc(HWND, ULONG msg, MPARAM, MPARAM) {
  if (msg == WM_INITDLG) return MRFROMLONG(FALSE);
  return 0;
}

PFNWP WinSubclassWindow(HWND hwnd, PFNWP pfnwp) {
  PFNWP pfnOld = nullptr;
  RunOnGui([&] {
    if (WndCore* p = LiveWnd(hwnd)) {
      // With no earlier procedure the caller still gets one it can chain to, so a null result
      // means there was no such window.
      pfnOld = p->pfn ? p->pfn : WinDefWindowProc;
      p->pfn = pfnwp;
    }
  });
  return pfnOld;
}

BOOL WinIsWindow(HAB, HWND hwnd) {
  BOOL f = FALSE;
  RunOnGui([&] { f = LiveWnd(hwnd) != nullptr; });
  return f;
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
  HWND hwnd = 0;
  RunOnGui([&] {
    WndCore* p = LiveWnd(hwndParent);
    if (!p) return;
    auto it = p->children.find(id);
    // The entry may outlast its window, hence the second check.
    if (it != p->children.end() && LiveWnd(it->second)) hwnd = it->second;
  });
  return hwnd;
}

ULONG WinQueryWindowUShortId(HWND hwnd) {
  ULONG id = 0;
  RunOnGui([&] {
    if (WndCore* p = LiveWnd(hwnd)) id = p->id;
  });
  return id;
}

BOOL WinSetWindowText(HWND hwnd, const char* pszText) {
  BOOL f = FALSE;
  RunOnGui([&] {
    if (WndCore* p = LiveWnd(hwnd)) {
      f = Ws()->pfnSetText(p, pszText);
      // From here on TolUntranslatedText must read the window itself, not the template's English.
      p->pszTemplateText = nullptr;
    }
  });
  return f;
}

BOOL TolSetTranslatedText(HWND hwnd, const char* pszContext, const char* pszText) {
  BOOL f = FALSE;
  RunOnGui([&] {
    if (WndCore* p = LiveWnd(hwnd)) {
      f = Ws()->pfnSetText(p, TolTr(pszContext, pszText));
      // Only the pointer is kept, so pszText must stay valid until the text is set again or the
      // window is gone.
      p->pszTemplateText = pszText;
    }
  });
  return f;
}

std::string TolUntranslatedText(HWND hwnd) {
  std::string str;
  RunOnGui([&] {
    if (WndCore* p = LiveWnd(hwnd))
      str = p->pszTemplateText ? p->pszTemplateText : Ws()->pfnText(p);
  });
  return str;
}

LONG WinQueryWindowTextLength(HWND hwnd) {
  LONG n = 0;
  RunOnGui([&] {
    if (WndCore* p = LiveWnd(hwnd)) n = (LONG)Ws()->pfnText(p).size();
  });
  return n;
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBuf, char* pchBuf) {
  LONG n = 0;
  if (cchBuf <= 0 || !pchBuf) return 0;
  pchBuf[0] = 0;
  RunOnGui([&] {
    WndCore* p = LiveWnd(hwnd);
    if (!p) return;
    std::string str = Ws()->pfnText(p);
    // One byte is reserved for the terminator: with cchBuf 6, "Monitor" gives n = 5 and the buffer
    // holds "Monit".
    n = std::min<LONG>((LONG)str.size(), cchBuf - 1);
    std::memcpy(pchBuf, str.data(), (size_t)n);
    pchBuf[n] = 0;
  });
  return n;
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, const char* pszText) {
  // A missing item yields handle 0, which is never in the table, so the result is FALSE.
  return WinSetWindowText(WinWindowFromID(hwndDlg, idItem), pszText);
}

ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, char* pchBuffer) {
  return (ULONG)WinQueryWindowText(WinWindowFromID(hwndDlg, idItem), cchBufferMax, pchBuffer);
}

BOOL WinShowWindow(HWND hwnd, BOOL fShow) {
  BOOL f = FALSE;
  RunOnGui([&] {
    WndCore* p = LiveWnd(hwnd);
    if (!p) return;
    // A dialog attached to a notebook page is shown by the notebook.
    if (p->kind != Kind::Dialog || !fShow) Ws()->pfnSetVisible(p, fShow);
    if (p->kind == Kind::Control)
      p->flStyle = fShow ? (p->flStyle | WS_VISIBLE) : (p->flStyle & ~WS_VISIBLE);
    // TRUE says that the window exists, even for a dialog whose show request was passed over.
    f = TRUE;
  });
  return f;
}

BOOL WinDismissDlg(HWND hwndDlg, ULONG) {
  BOOL f = FALSE;
  RunOnGui([&] {
    if (WndCore* p = LiveWnd(hwndDlg)) {
      // Dismissing only hides: the record, its handle and its controls remain usable.
      Ws()->pfnSetVisible(p, false);
      f = TRUE;
    }
  });
  return f;
}

HWND WinCreateDlg(HWND, HWND hwndOwner, PFNWP pfnDlgProc, PVOID pdlgt, PVOID pCreateParams) {
  const DLGTEMPLATE* pt = (const DLGTEMPLATE*)pdlgt;
  if (!pt) return 0;
  HWND hwndDlg = 0;
  RunOnGui([&] {
    WndCore* pd = Ws()->pfnNewDialog(pt);
    TakeDialogTemplate(pd, pt, hwndOwner, pfnDlgProc);
    hwndDlg = pd->hwnd;
    for (ULONG i = 0; i < pt->nControls; i++) {
      // The user reads the template's text in the user's language; the
      // English text is kept for whatever must not change with it.
      DLGCONTROL ctl = pt->aControls[i];
      // Empty texts and those starting with '#' go to the control untranslated and are not
      // remembered as template text.
      bool fText = ctl.pszText && ctl.pszText[0] && ctl.pszText[0] != '#';
      if (fText) ctl.pszText = TolTrTemplate(pt->id, ctl.pszText);
      HWND hwnd = Ws()->pfnNewControl(pd, &ctl);
      if (!hwnd) continue;
      // If two controls share an id, the later one is the one found by it.
      pd->children[ctl.id] = hwnd;
      // Taken from the template because ctl now holds the translation; the template's strings must
      // therefore outlive the control.
      if (WndCore* pn = LiveWnd(hwnd); pn && fText) pn->pszTemplateText = pt->aControls[i].pszText;
    }
    // Sent last, so that the procedure can already find its controls by id; it is called directly
    // and must not be null.
    pfnDlgProc(hwndDlg, WM_INITDLG, 0, MPFROMP(pCreateParams));
  });
  return hwndDlg;
}

BOOL WinEnableControl(HWND hwndDlg, ULONG id, BOOL fEnable) {
  return WinEnableWindow(WinWindowFromID(hwndDlg, id), fEnable);
}
