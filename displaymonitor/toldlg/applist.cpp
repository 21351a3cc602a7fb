// The application list of the Application page: what the "!apped"
// sub-commands do to the list box, the counter, the status text, the
// description and the category check boxes.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../../platform/pm.h"
#include "../tolid.h"
#include "../tolutil/fields.h"
#include "../tolutil/texts.h"
#include "../tolwin.h"
#include "pages.h"

static HWND AppList(void) { return WinWindowFromID(hwndApplication, IDC_APPLIST); }

// Whole text, letter case ignored, from the first item.
static LONG SearchApp(HWND hwndBox, const char* pszName) {
  return LONGFROMMR(
      WinSendMsg(hwndBox, LM_SEARCHSTRING, MPFROM2SHORT(0, LIT_FIRST), MPFROMP(pszName)));
}

static void InsertApp(HWND hwndBox, const char* pszName) {
  WinSendMsg(hwndBox, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(pszName));
}

static void UpdateAppCount(HWND hwndBox) {
  char szApps[24];
  LONG nItems = LONGFROMMR(WinSendMsg(hwndBox, LM_QUERYITEMCOUNT, 0, 0));
  std::snprintf(szApps, sizeof szApps, "%d items", (int)nItems);
  WinSetDlgItemText(hwndApplication, IDC_APPCOUNT, szApps);
}

// Names are read whole: a name cut to a fixed buffer would no longer match
// the catalogue entry the script looks it up by.
BOOL QuerySelectedApp(std::string* pstrName) {
  pstrName->clear();
  if (!hwndApplication) return FALSE;
  HWND hwndBox = AppList();
  LONG i = LONGFROMMR(WinSendMsg(hwndBox, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
  return i != LIT_NONE && TolQueryItemText(hwndBox, i, pstrName);
}

void AddApplicationList(const char* pszApplication) {
  if (!hwndApplication) return;
  HWND hwndBox = AppList();
  std::string strSelected;
  QuerySelectedApp(&strSelected);
  WinSendMsg(hwndBox, LM_DELETEALL, 0, 0);
  WinEnableWindowUpdate(hwndBox, FALSE);
  const char* pszName = pszApplication;
  while (*pszName) {
    const char* pszEnd = std::strchr(pszName, '\n');
    size_t cch = pszEnd ? (size_t)(pszEnd - pszName) : std::strlen(pszName);
    if (cch > 0) {
      std::string strName(pszName, cch);
      if (SearchApp(hwndBox, strName.c_str()) == LIT_NONE) InsertApp(hwndBox, strName.c_str());
    }
    if (!pszEnd) break;
    pszName = pszEnd + 1;
  }
  WinEnableControl(hwndApplication, IDC_APPINSTALL, TRUE);
  WinEnableControl(hwndApplication, IDC_APPREFRESH, TRUE);
  WinEnableWindowUpdate(hwndBox, TRUE);
  WinShowWindow(hwndBox, TRUE);
  if (!strSelected.empty()) {
    // Selecting starts "SELECT" again, so the description follows the list.
    LONG i = SearchApp(hwndBox, strSelected.c_str());
    if (i != LIT_NONE) WinSendMsg(hwndBox, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(TRUE));
  }
  UpdateAppCount(hwndBox);
}

void ClearApplicationList(void) {
  if (!hwndApplication) return;
  WinSendMsg(AppList(), LM_DELETEALL, 0, 0);
}

void SetAppStatus(const char* pszMessage) {
  if (!hwndApplication) return;
  WinSetDlgItemText(hwndApplication, IDC_APPSTATUS, pszMessage);
}

void SetAppDescription(const char* pszMessage) {
  if (!hwndApplication) return;
  TolReplaceMleText(WinWindowFromID(hwndApplication, IDC_APPDESCRIPTION), pszMessage);
}

void ReplaceApp(const char* pszApplication) {
  TOLTEXT pOldApp(parsePipeArg(pszApplication, 1));
  TOLTEXT pNewApp(parsePipeArg(pszApplication, 2));
  if (hwndApplication && pOldApp) {
    HWND hwndBox = AppList();
    LONG i = SearchApp(hwndBox, pOldApp.get());
    if (i != LIT_NONE) WinSendMsg(hwndBox, LM_DELETEITEM, MPFROMSHORT(i), 0);
    if (pNewApp) InsertApp(hwndBox, pNewApp.get());
    UpdateAppCount(hwndBox);
  }
}

void PickApp(const char* pszApplication) {
  if (!hwndApplication) return;
  HWND hwndBox = AppList();
  LONG i = SearchApp(hwndBox, pszApplication);
  if (i != LIT_NONE) WinSendMsg(hwndBox, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(TRUE));
}

// The digits come in the catalogue's order, not the page's.
void SetAppBits(const char* pszBits) {
  static const ULONG aidBits[5] = {IDC_APPLOCAL, IDC_APPWEB, IDC_APPUPDATEAVAIL,
                                   IDC_APPNOTINSTALLED, IDC_APPUPTODATE};
  if (!hwndApplication) return;
  // A short or garbled text sets what it has: a stray character must not
  // tick a box, and the boxes are enabled again in any case.
  for (int i = 0; i < 5 && pszBits[i]; i++)
    if (pszBits[i] == '0' || pszBits[i] == '1')
      WinSendDlgItemMsg(hwndApplication, aidBits[i], BM_SETCHECK, MPFROMSHORT(pszBits[i] - '0'), 0);
  for (ULONG id : aidBits) WinEnableControl(hwndApplication, id, TRUE);
}
