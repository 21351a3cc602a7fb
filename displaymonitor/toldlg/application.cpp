// The Application page: the standing page that lists the applications the
// installer offers, filters them by five categories and starts
// ApplicationEd.cmd for every user action. The list itself is filled by
// "!apped" (tolutil/applist).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../../platform/pm.h"
#include "../tolid.h"
#include "../tolinit.h"
#include "../tolrexx.h"
#include "../tolutil/texts.h"
#include "../tolwin.h"
#include "pages.h"

// Turns user actions on the page into script runs and script commands into changes of the page.
// Buttons, list events and check boxes arrive through the page procedure and end in
// StartApplicationEd with a verb such as INSTALL or REFRESH. In the other direction,
// ApplicationEdCmdEx picks a helper by the first character of a command. Both directions meet in
// hwndApplication, which is set when the dialog is initialized and also tells whether the page
// already exists.
std::atomic<HWND> hwndApplication{0};
ULONG ulApplicationId = 0;

#define APP_SCRIPT "ApplicationEd.cmd"
#define APP_SETTINGSCRIPT "SetSetting.cmd"

static void StartApplicationEd(const char* pszArg) {
  // StartRexx is given this buffer for a result, but nothing here reads it; what the script has to
  // show arrives as separate commands.
  char szReturn[256];
  StartRexx(APP_SCRIPT, pszArg, szReturn, sizeof szReturn);
}

// "SELECT %s" and "INSTALL %s" carry the whole name, however long.
static void StartApplicationEdFor(const char* pszVerb, const std::string& strName) {
  // The temporary string lives until the call returns, so the pointer from c_str() is valid for
  // just that long.
  StartApplicationEd((std::string(pszVerb) + " " + strName).c_str());
}

// Selection, Install, Enter and double click: nothing without a selection.
static void StartForSelected(HWND hwnd, const char* pszVerb) {
  std::string strName;
  // Asked first, so that without a selection the description keeps its text.
  if (!QuerySelectedApp(&strName)) return;
  // Set before the script starts, since a description sent by the script must not be overwritten
  // by the instructions.
  WinSetDlgItemText(hwnd, IDC_APPDESCRIPTION, szInstructions);
  StartApplicationEdFor(pszVerb, strName);
}

BOOL InsertApplicationPage(void) {
  // The handle is set by InitApplicationPage, not here; a repeated call only turns to the existing
  // page.
  if (hwndApplication) {
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulApplicationId), 0);
    return TRUE;
  }
  TolInsertPage(IDD_APPLICATIONPAGE, ApplicationPageProc, "Application", BKA_FIRST,
                &ulApplicationId, nullptr, TRUE);
  return TRUE;
}

void ChangeAppBit(SHORT sChangeId, const char* pszChangeKey) {
  static const ULONG aidBoxes[5] = {IDC_APPLOCAL, IDC_APPWEB, IDC_APPUPDATEAVAIL,
                                    IDC_APPNOTINSTALLED, IDC_APPUPTODATE};
  HWND hwnd = hwndApplication;
  // The box has already flipped itself, so this is the new state: ticking Local gives
  // "showLocalApps=1", clearing it "showLocalApps=0".
  LONG lState = LONGFROMMR(WinSendDlgItemMsg(hwnd, (ULONG)sChangeId, BM_QUERYCHECK, 0, 0));
  char szSetting[80];
  std::snprintf(szSetting, sizeof szSetting, "%s=%d", pszChangeKey, (int)lState);
  // Disabled until the script side confirms the settings with "B".
  for (ULONG id : aidBoxes) WinEnableControl(hwnd, id, FALSE);
  char szReturn[256] = "";
  // The setting is handed over before INIT is started, as a run started first could still work
  // from the old value.
  TolRexx(APP_SETTINGSCRIPT, szSetting, szReturn, sizeof szReturn);
  StartApplicationEd("INIT");
}

static MRESULT InitApplicationPage(HWND hwnd) {
  hwndApplication = hwnd;
  WinEnableControl(hwnd, IDC_APPINSTALL, FALSE);
  WinEnableWindowUpdate(WinWindowFromID(hwnd, IDC_APPLIST), FALSE);
  // Without an INIT run no script would replace the template's "Status: Initializing", so the page
  // says "Ready" itself.
  if (fApplicationEdInit)
    StartApplicationEd("INIT");
  else
    WinSetDlgItemText(hwnd, IDC_APPSTATUS, "Ready");
  // In PM, TRUE here tells the dialog manager to leave the focus alone.
  return MRFROMLONG(TRUE);
}

static void LayoutApplicationPage(HWND hwnd, const SWP* pswp) {
  static const TOLPLACE aPlaces[] = {
      {IDC_APPMESSAGE, 48, 4, 50, 8, TPL_CX},
      {IDC_APPSTATUS, 202, 16, 204, 8, TPL_CX},
      {IDC_APPLIST, 4, 52, 100, 54, TPL_CY},
      {IDC_APPDESCRIPTION, 108, 52, 112, 56, TPL_CX | TPL_CY},
  };
  TolPlaceControls(hwnd, pswp, aPlaces);
}

static MRESULT ApplicationCommand(HWND hwnd, USHORT usId) {
  switch (usId) {
    case IDC_APPINSTALL: StartForSelected(hwnd, "INSTALL"); break;
    case IDC_APPSETTINGS:
      // An open List page is brought to the front instead of starting EDIT again.
      if (hwndList)
        WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulListPageId), 0);
      else
        StartApplicationEd("EDIT");
      break;
    case IDC_APPREFRESH:
      // Both buttons are disabled before the script starts, so a second click cannot start another
      // refresh meanwhile.
      WinEnableControl(hwnd, IDC_APPINSTALL, FALSE);
      WinEnableControl(hwnd, IDC_APPREFRESH, FALSE);
      // Holds back painting of the list while its content is about to be replaced.
      WinEnableWindowUpdate(WinWindowFromID(hwnd, IDC_APPLIST), FALSE);
      StartApplicationEd("REFRESH");
      break;
  }
  return 0;
}

static MRESULT ApplicationControl(HWND hwnd, USHORT usId, USHORT usCode) {
  switch (usId) {
    case IDC_APPLIST:
      if (usCode == LN_SELECT)
        StartForSelected(hwnd, "SELECT");
      else if (usCode == LN_ENTER)
        StartForSelected(hwnd, "INSTALL");
      break;
    // The notification code is not tested for the check boxes, unlike the list, where it decides
    // between SELECT and INSTALL.
    case IDC_APPLOCAL: ChangeAppBit((SHORT)usId, "showLocalApps"); break;
    case IDC_APPWEB: ChangeAppBit((SHORT)usId, "showWebApps"); break;
    case IDC_APPUPTODATE: ChangeAppBit((SHORT)usId, "showUptoDate"); break;
    case IDC_APPUPDATEAVAIL: ChangeAppBit((SHORT)usId, "showUpdateAvailable"); break;
    case IDC_APPNOTINSTALLED: ChangeAppBit((SHORT)usId, "showNotInstalled"); break;
  }
  return 0;
}

static MRESULT ApplicationPageWork(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: return InitApplicationPage(hwnd);
    case WM_ADJUSTWINDOWPOS: {
      const SWP* pswp = (const SWP*)PVOIDFROMMP(mp1);
      // Changes of stacking order or visibility alone move nothing and need no new layout.
      if (pswp->fl & (SWP_SIZE | SWP_MOVE)) LayoutApplicationPage(hwnd, pswp);
      return 0;
    }
    // Swallowed, so that the default procedure cannot act on a system command such as Close and
    // take the standing page away.
    case WM_SYSCOMMAND: return 0;
    // Unknown ids also end here with 0: WinDefDlgProc would answer a WM_COMMAND by dismissing the
    // dialog.
    case WM_COMMAND: return ApplicationCommand(hwnd, SHORT1FROMMP(mp1));
    case WM_CONTROL: return ApplicationControl(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT ApplicationPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Static, so that nested and later messages hand the same variable to the guard.
  static LONG block = 0;
  return TolGuardedProc(&block, ApplicationPageWork, hwnd, msg, mp1, mp2);
}

void ApplicationEdCmdEx(char* pszMessage) {
  TOLTEXT pMessage(pszMessage);  // the posted command is the page's
  if (!pszMessage) return;
  // "SReady" calls SetAppStatus with "Ready". An empty command stays on its NUL instead of
  // stepping past it, and then matches no case, as does an unknown letter.
  const char* pszText = pszMessage[0] ? pszMessage + 1 : pszMessage;
  switch (pszMessage[0]) {
    case 'L': AddApplicationList(pszText); break;
    case 'C': ClearApplicationList(); break;
    case 'S': SetAppStatus(pszText); break;
    case 'D': SetAppDescription(pszText); break;
    case 'R': ReplaceApp(pszText); break;
    case 'P': PickApp(pszText); break;
    case 'B': SetAppBits(pszText); break;
  }
}
