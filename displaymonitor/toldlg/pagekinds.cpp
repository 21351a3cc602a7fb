// The page kinds: one row each of what the dispatcher, the main loop, the
// bound requests, the window module and the unattended runs need to know.
#include "../pagekinds.h"

#include <cstring>

#include "../tolid.h"
#include "../unattended/tolunattended.h"
#include "../tolutil/post.h"
#include "pages.h"

// Insert functions in the one form a row holds.
template <BOOL (*pfn)(char*)>
static BOOL InsertPlain(char* pszArg, LONG) {
  return pfn(pszArg);
}

// In the order of TOL_PAGE_REQUESTS; a column left out is 0 (none).
const TOLPAGEKINDROW aTolPageKinds[TPK_COUNT] = {
    {.kind = TPK_QUERY,
     .msg = UM_QUERYPAGE,
     .pfnInsert = InsertPlain<InsertQueryPage>,
     .slot = TPS_QUERY,
     .phwnd = &hwndQuery,
     .idTemplate = IDD_QUERYPAGE,
     .idDefault = IDC_OK,
     .idClose = IDC_OK,
     .aidText = {IDC_QUERYTEXT},
     .idInput = IDC_QUERYENTRY,
     .idLabel = IDC_QUERYTEXT,
     .pszName = "query",
     .pfnAnswer = TolAnswerEntry,
     .pfnDescribe = TolDescribeEntry,
     .pfnCheck = TolCheckEntryAnswer},
    {.kind = TPK_CHOICE,
     .msg = UM_CHOICEPAGE,
     .pfnInsert = InsertPlain<InsertChoicePage>,
     .slot = TPS_CHOICE,
     .phwnd = &hwndChoice,
     .idTemplate = IDD_CHOICEPAGE,
     .idDefault = IDC_OK,
     .idClose = IDC_OK,
     .aidText = {IDC_CHOICETEXT},
     .pszName = "choice",
     .pfnAnswer = TolAnswerChoice,
     .pfnDescribe = TolDescribeChoice},
    {.kind = TPK_MESSAGE,
     .msg = UM_MESSAGEPAGE,
     .lParam = MSGK_MESSAGE,
     .pfnInsert = InsertMessagePage,
     .slot = TPS_MESSAGE,
     .phwnd = &hwndMessage,
     .idTemplate = IDD_MESSAGEPAGE,
     .idDefault = IDC_OK,
     .idClose = IDC_OK,
     .aidText = {IDC_MESSAGETEXT},
     .pszName = "message",
     .pfnAnswer = TolAnswerMessage,
     .pfnDescribe = TolDescribeMessage,
     .pfnCheck = TolCheckMessageAnswer},
    {.kind = TPK_OKCANCEL,
     .msg = UM_MESSAGEPAGE,
     .lParam = MSGK_OKCANCEL,
     .pfnInsert = InsertMessagePage,
     .slot = TPS_MESSAGE,
     .phwnd = &hwndMessage,
     .idTemplate = IDD_MESSAGEPAGE,
     .idDefault = IDC_OK,
     .idClose = IDC_OK,
     .aidText = {IDC_MESSAGETEXT},
     .pszName = "message",
     .pfnAnswer = TolAnswerMessage,
     .pfnDescribe = TolDescribeMessage,
     .pfnCheck = TolCheckMessageAnswer},
    {.kind = TPK_TIMEDMSG,
     .msg = UM_MESSAGEPAGE,
     .lParam = MSGK_TIMED,
     .pfnInsert = InsertMessagePage,
     .slot = TPS_MESSAGE,
     .phwnd = &hwndMessage,
     .idTemplate = IDD_MESSAGEPAGE,
     .idDefault = IDC_OK,
     .idClose = IDC_OK,
     .aidText = {IDC_MESSAGETEXT},
     .pszName = "message",
     .pfnAnswer = TolAnswerMessage,
     .pfnDescribe = TolDescribeMessage,
     .pfnCheck = TolCheckMessageAnswer},
    {.kind = TPK_CHECKLIST,
     .msg = UM_CHECKLISTPAGE,
     .pfnInsert = InsertPlain<InsertChecklistPage>,
     .slot = TPS_CHECKLIST,
     .phwnd = &hwndChecklist,
     .idTemplate = IDD_CHECKLISTPAGE,
     .idDefault = IDC_CHECKOK,
     .idClose = IDC_CHECKOK,
     .aidText = {IDC_CHECKINSTRUCTIONS, IDC_CHECKPROMPT},
     .idInput = IDC_CHECKLIST,
     .idLabel = IDC_CHECKINSTRUCTIONS,
     .pszName = "checklist",
     .pfnAnswer = TolAnswerTicks,
     .pfnDescribe = TolDescribeTicks},
    {.kind = TPK_RADIOLIST,
     .msg = UM_RADIOLISTPAGE,
     .pfnInsert = InsertPlain<InsertRadiolistPage>,
     .slot = TPS_RADIOLIST,
     .phwnd = &hwndRadiolist,
     .idTemplate = IDD_RADIOLISTPAGE,
     .idDefault = IDC_RADIOOK,
     .idClose = IDC_RADIOOK,
     .aidText = {IDC_RADIOINSTRUCTIONS, IDC_RADIOPROMPT},
     .idInput = IDC_RADIOLIST,
     .idLabel = IDC_RADIOINSTRUCTIONS,
     .pszName = "radiolist",
     .pfnAnswer = TolAnswerOneItem,
     .pfnDescribe = TolDescribeOneItem},
    {.kind = TPK_TWOPANEL,
     .msg = UM_TWOPANELPAGE,
     .pfnInsert = InsertPlain<InsertTwoPanelPage>,
     .slot = TPS_TWOPANEL,
     .phwnd = &hwndTwoPanel,
     .idTemplate = IDD_TWOPANELPAGE,
     .idDefault = IDC_TPOK,
     .idClose = IDC_TPCANCEL,
     .aidText = {IDC_TPMESSAGE},
     .idInput = IDC_TPLIST,
     .idLabel = IDC_TPMESSAGE,
     .pszName = "TwoPanel",
     .pfnAnswer = TolAnswerTwoPanel,
     .pfnDescribe = TolDescribeTwoPanel},
    {.kind = TPK_EDITPATH,
     .msg = UM_EDITPATHPAGE,
     .pfnInsert = InsertPlain<InsertEditPath>,
     .slot = TPS_EDITPATH,
     .phwnd = &hwndEditPath,
     .idTemplate = IDD_EDITPATHPAGE,
     .idDefault = IDC_EPSAVE,
     .idClose = IDC_EPDISCARD,
     .aidText = {IDC_EPTEXT},
     .idInput = IDC_EPLIST,
     .idLabel = IDC_EPTEXT,
     .pszName = "Edit Path",
     .pfnAnswer = TolAnswerEditPath,
     .pfnDescribe = TolDescribeEditPath},
    {.kind = TPK_LISTPANEL,
     .msg = UM_LISTPAGE,
     .pfnInsert = InsertPlain<InsertListPage>,
     .slot = TPS_LIST,
     .phwnd = &hwndList,
     .idTemplate = IDD_LISTPAGE,
     .idDefault = IDC_LISTCLOSE,
     .idClose = IDC_LISTCLOSE,
     .aidText = {IDC_LISTDESCRIPTION},
     .idInput = IDC_LISTLIST,
     .idLabel = IDC_LISTDESCRIPTION,
     .pszName = "list",
     .pfnAnswer = TolAnswerClose,
     .pfnDescribe = TolDescribeClose,
     .pfnCheck = TolCheckCloseAnswer},
};

const TOLPAGEKINDROW* TolPageKindRow(TOLPAGEKIND kind) {
  return kind >= 0 && kind < TPK_COUNT ? &aTolPageKinds[kind] : nullptr;
}

const TOLPAGEKINDROW* TolPageSlotRow(TOLPAGESLOT slot) {
  for (const TOLPAGEKINDROW& row : aTolPageKinds)
    if (row.slot == slot) return &row;
  return nullptr;
}

const TOLPAGEKINDROW* TolPageMsgRow(ULONG msg) {
  for (const TOLPAGEKINDROW& row : aTolPageKinds)
    if (row.msg == msg) return &row;
  return nullptr;
}

const TOLPAGEKINDROW* TolFindPageRequest(const char* pszRequest) {
  for (const TOLPAGEKINDROW& row : aTolPageKinds) {
    const char* pszKeyword = aTolPageRequests[row.kind].pszKeyword;
    if (std::strncmp(pszRequest, pszKeyword, std::strlen(pszKeyword)) == 0) return &row;
  }
  return nullptr;
}

const char* TolPageKeyword(TOLPAGEKIND kind) {
  return kind >= 0 && kind < TPK_COUNT ? aTolPageRequests[kind].pszKeyword : "";
}

const char* TolPageKindName(TOLPAGEKIND kind) {
  return kind >= 0 && kind < TPK_COUNT ? aTolPageRequests[kind].pszKeyword + 1 : "?";
}

int TolFindPageKind(const char* pszName) {
  for (int k = 0; k < TPK_COUNT; k++)
    if (std::strcmp(TolPageKindName((TOLPAGEKIND)k), pszName) == 0) return k;
  return -1;
}

std::string TolPageKindNames(void) {
  std::string str;
  for (int k = 0; k < TPK_COUNT; k++)
    str += std::string(k ? ", " : "") + TolPageKindName((TOLPAGEKIND)k);
  return str;
}

TOLPAGESLOT TolPageSlot(TOLPAGEKIND kind) {
  const TOLPAGEKINDROW* prow = TolPageKindRow(kind);
  return prow ? prow->slot : TPS_LIST;
}

HWND TolPageWindow(TOLPAGESLOT slot) {
  const TOLPAGEKINDROW* prow = TolPageSlotRow(slot);
  return prow ? prow->phwnd->load() : 0;
}

void TolPostPageRequest(TOLPAGEKIND kind, const char* pszArg) {
  const TOLPAGEKINDROW* prow = TolPageKindRow(kind);
  if (prow) TolPostText(prow->msg, pszArg, MPFROMLONG(prow->lParam));
}

BOOL TolIsPageWaiting(void) {
  for (const TOLPAGEKINDROW& row : aTolPageKinds)
    if (*row.phwnd) return TRUE;
  return FALSE;
}

BOOL TolTakePageRequest(char* pszParameter, TOLTEXT* pText, HWND hwndOpen, const char* pszName) {
  pText->reset(pszParameter);
  if (!hwndOpen) return TRUE;
  LogMessage(
      ("An attempt was made to add a " + std::string(pszName) + " page when one already exists.")
          .c_str());
  return FALSE;
}
