// Page requests from scripts mixed with what a user does on the pages:
// every request goes through the dispatcher and the main loop's handlers;
// between requests the user clicks buttons, picks list items and presses
// keys, so that pages are filled, answered and removed in any order.
//
// Input: pieces separated by NUL bytes. A piece that starts with byte 1 is a
// user action (which page, which control, what to do); any other piece is a
// message as the endpoint delivers it.
#include <cstring>

#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "../platform/pmtest.h"
#include "support.h"

namespace {

struct PAGE {
  std::atomic<HWND>* phwnd;
  ULONG idTemplate;
  // Whether picking its list items may start a script: those are left to
  // the buttons only.
  BOOL fListRunsScripts;
};

const PAGE aPages[] = {
    {&hwndQuery, IDD_QUERYPAGE, FALSE},
    {&hwndChoice, IDD_CHOICEPAGE, FALSE},
    {&hwndMessage, IDD_MESSAGEPAGE, FALSE},
    {&hwndChecklist, IDD_CHECKLISTPAGE, FALSE},
    {&hwndRadiolist, IDD_RADIOLISTPAGE, FALSE},
    {&hwndTwoPanel, IDD_TWOPANELPAGE, TRUE},
    {&hwndList, IDD_LISTPAGE, TRUE},
    {&hwndEditPath, IDD_EDITPATHPAGE, FALSE},
    {&hwndLog, IDD_LOGPAGE, FALSE},
};

const char* const apszKeys[] = {"Return", "Escape", "Space", "Down", "Up", "Tab"};

// A user acts on the page in front: turn to the one that holds hwndPage.
void TurnToPage(HWND hwndPage) {
  HWND hwndNb = hwndNotebook;
  ULONG id = LONGFROMMR(WinSendMsg(hwndNb, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, 0)));
  while (id) {
    if ((HWND)WinSendMsg(hwndNb, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(id), 0) == hwndPage) {
      WinSendMsg(hwndNb, BKM_TURNTOPAGE, MPFROMLONG(id), 0);
      return;
    }
    id = LONGFROMMR(WinSendMsg(hwndNb, BKM_QUERYPAGEID, MPFROMLONG(id), MPFROM2SHORT(BKA_NEXT, 0)));
  }
}

void UserAction(const uint8_t* p, size_t cb) {
  if (cb < 4) return;
  const PAGE& page = aPages[p[0] % (sizeof aPages / sizeof aPages[0])];
  HWND hwndPage = *page.phwnd;
  if (!hwndPage) return;
  TurnToPage(hwndPage);
  // Controls are numbered from their template's id; OK and Cancel are shared.
  ULONG id = p[1] == 0 ? IDC_OK : p[1] == 1 ? IDC_CANCEL : page.idTemplate + p[1] % 24;
  HWND hwndCtl = WinWindowFromID(hwndPage, id);
  switch (p[2] % 4) {
    case 0: WinTestClick(hwndPage, id); break;
    case 1:
      if (hwndCtl && !page.fListRunsScripts) WinTestClickItem(hwndCtl, p[3]);
      break;
    case 2:
      if (hwndCtl && !page.fListRunsScripts) WinTestDoubleClickItem(hwndCtl, p[3]);
      break;
    case 3:
      if (!page.fListRunsScripts)
        WinTestKey(hwndCtl ? hwndCtl : hwndPage,
                   apszKeys[p[3] % (sizeof apszKeys / sizeof apszKeys[0])]);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzStartMonitor();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData) {
  for (std::string& strPiece : FuzzSplitMessages(pData, cbData)) {
    if (!strPiece.empty() && strPiece[0] == 1)
      UserAction((const uint8_t*)strPiece.data() + 1, strPiece.size() - 1);
    else
      ProcessMessage(strPiece.data());
    FuzzDrainQueue();
  }
  FuzzSettle();
  return 0;
}
