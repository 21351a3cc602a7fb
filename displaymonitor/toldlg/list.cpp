// The List page, requested by "!listpanel": a list browser whose selections
// and second button run the scripts the request names; they describe the
// item with "!listcallback". The page gives no answer.
#include <algorithm>
#include <string>

#include "../../platform/pm.h"
#include "../../platform/toltr.h"
#include "../tolid.h"
#include "../tolrexx.h"
#include "../tolutil/fields.h"
#include "../tolutil/post.h"
#include "../tolutil/texts.h"
#include "../tolwin.h"
#include "../unattended/tolunattended.h"
#include "pages.h"

static MRESULT ListPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Read by the Sequence and Application pages' Settings buttons, which turn to
// an open List page instead of starting their script.
std::atomic<HWND> hwndList{0};
ULONG ulListPageId = 0;
ULONG ulListPrevId = 0;
static std::vector<std::string> aList;
// The scripts run on a selection and on the second button or a double
// click.
static std::string strListSelectCallback;
static std::string strListEnterCallback;
static BOOL fListPanelWait = FALSE;

// Field order after the empty fields are dropped: title, message, select
// script, enter script, second button's text, "Wait", then the items.
BOOL InsertListPage(char* pszParameter) {
  TOLTEXT pParameter;
  if (!TolTakePageRequest(pszParameter, &pParameter, hwndList, "List")) {
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulListPageId), 0);
    return FALSE;
  }
  std::vector<std::string> aField = TolSplitFields(pszParameter, 1, TRUE);
  std::string strTitle = TolField(aField, 0);
  std::string strMessage = TolField(aField, 1);
  strListSelectCallback = TolField(aField, 2);
  strListEnterCallback = TolField(aField, 3);
  std::string strButtonTwoName = TolField(aField, 4);
  std::string strWait = TolField(aField, 5);
  aList.assign(aField.begin() + (long)std::min<size_t>(6, aField.size()), aField.end());
  TolLimitListItems(&aList, "List");
  TolInsertPage(IDD_LISTPAGE, ListPageProc, strTitle.c_str(), BKA_FIRST, &ulListPageId,
                &ulListPrevId, TRUE);
  WinSetDlgItemText(hwndList, IDC_LISTDESCRIPTION, strMessage.c_str());
  fListPanelWait = strWait == "Wait";
  WinSetDlgItemText(hwndList, IDC_LISTBUTTONTWO, strButtonTwoName.c_str());
  TolPageShown(TPK_LISTPANEL, strTitle.c_str());
  return TRUE;
}

void UpdateList(char* pszMessage) {
  TOLTEXT pMessage(pszMessage);
  HWND hwnd = hwndList;
  if (hwnd) WinSetDlgItemText(hwnd, IDC_LISTDESCRIPTION, pszMessage ? pszMessage : "");
}

static MRESULT InitListPage(HWND hwnd) {
  hwndList = hwnd;
  HWND hwndDescription = WinWindowFromID(hwnd, IDC_LISTDESCRIPTION);
  TolSetPageFont(hwndDescription);
  TolSetWhiteBackground(hwndDescription);
  TolSetWhiteBackground(hwnd);
  HWND hwndLb = WinWindowFromID(hwnd, IDC_LISTLIST);
  for (size_t i = 0; i < aList.size(); i++)
    WinPostMsg(hwndLb, LM_INSERTITEM, MPFROMSHORT(i), MPFROMP(aList[i].c_str()));
  if (!aList.empty()) WinPostMsg(hwndLb, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
  return MRFROMLONG(TRUE);
}

static void LayoutListPage(HWND hwnd, const SWP* pswp) {
  static const TOLPLACE aPlaces[] = {
      {IDC_LISTLIST, 4, 26, 120, 36, TPL_CY},
      {IDC_LISTDESCRIPTION, 134, 26, 144, 36, TPL_CX | TPL_CY},
  };
  TolPlaceControls(hwnd, pswp, aPlaces);
}

static LONG SelectedListItem(HWND hwnd) {
  LONG i = LONGFROMMR(
      WinSendDlgItemMsg(hwnd, IDC_LISTLIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
  return (i >= 0 && i < (LONG)aList.size()) ? i : LIT_NONE;
}

static void RunListCallback(HWND hwnd, const std::string& strScript, const std::string& strArg) {
  // The page's text for the recording stays English while this one shows.
  TolSetTranslatedText(WinWindowFromID(hwnd, IDC_LISTDESCRIPTION), "Texts", szInstructions);
  StartRexx(strScript.c_str(), strArg.c_str(), nullptr, 0);
}

static void ListSelect(HWND hwnd) {
  LONG i = SelectedListItem(hwnd);
  if (i != LIT_NONE) RunListCallback(hwnd, strListSelectCallback, aList[(size_t)i]);
}

static void ListEnter(HWND hwnd) {
  LONG i = SelectedListItem(hwnd);
  if (i != LIT_NONE)
    RunListCallback(hwnd, strListEnterCallback, std::string("ENTER ") + aList[(size_t)i]);
}

static void CloseListPage(HWND hwnd) {
  TolPageAnswered(TPS_LIST, "Close");  // no reply; recorded as what closed it
  if (fListPanelWait) StartRexx("SetEdEnd.cmd", "", nullptr, 0);
  TolRemovePage(hwnd, ulListPageId, &ulListPrevId);
  aList.clear();
  hwndList = 0;
}

static void ListCommand(HWND hwnd, USHORT usId) {
  if (usId == IDC_LISTBUTTONTWO)
    ListEnter(hwnd);
  else if (usId == IDC_LISTCLOSE)
    CloseListPage(hwnd);
}

static void ListControl(HWND hwnd, USHORT usId, USHORT usCode) {
  if (usId != IDC_LISTLIST) return;
  if (usCode == LN_SELECT)
    ListSelect(hwnd);
  else if (usCode == LN_ENTER)
    ListEnter(hwnd);
}

static TOLPAGEPARTS partsList = {&hwndList,   InitListPage, LayoutListPage,
                                 ListCommand, ListControl,  nullptr};

static MRESULT ListPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return TolPageProc(&partsList, hwnd, msg, mp1, mp2);
}
