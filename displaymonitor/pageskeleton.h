// The skeleton of the pages that scripts ask for: the start of a page's
// builder and the part of its window procedure that every such page has
// (tolwin). A page gives its own parts; the skeleton calls them.
#pragma once

#include <atomic>

#include "../platform/pm.h"
#include "tolutil.h"

struct TOLPAGEPARTS {
  std::atomic<HWND>* phwnd;       // the page's window while it is up, set by pfnInit
  MRESULT (*pfnInit)(HWND hwnd);  // WM_INITDLG
  void (*pfnLayout)(HWND hwnd, const SWP* pswp);  // the page was sized or moved
  // A button or a key's command; only while the page is up, since a command
  // posted before it went must do nothing.
  void (*pfnCommand)(HWND hwnd, USHORT usId);
  // WM_CONTROL of one of its controls, on the same terms; null: none.
  void (*pfnControl)(HWND hwnd, USHORT usId, USHORT usCode);
  // Every other message (owner-drawn items, for instance); null: the
  // default dialog procedure.
  PFNWP pfnOther;
  LONG lBlock = 0;  // the activations under way (TolGuardedProc's limit)
};

// The window procedure of such a page, under the limit of five activations
// at once. Closing requests do nothing: only the page's own buttons end it.
MRESULT TolPageProc(TOLPAGEPARTS* pparts, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The start of a page's builder: pText takes the posted request, which the
// builder owns from here on. FALSE, with a log line that names the page as
// pszName, while a page of its kind is up (hwndOpen).
BOOL TolTakePageRequest(char* pszParameter, TOLTEXT* pText, HWND hwndOpen, const char* pszName);
