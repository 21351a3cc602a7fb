// The page kinds: one row each of what the dispatcher, the main loop, the
// bound requests, the window module and the unattended runs need to know.
#include "../pagekinds.h"

#include <cstring>

#include "../tolid.h"
#include "../tolunattended.h"
#include "../tolutil.h"

// Insert functions in the one form a row holds.
template <BOOL (*pfn)(char*)>
static BOOL InsertPlain(char* pszArg, LONG) {
  return pfn(pszArg);
}

// In the order of TOL_PAGE_REQUESTS; the columns are those of TOLPAGEKINDROW:
// kind, msg, lParam, insert, slot, window, template, default, close, texts,
// input, label, name, answer, description.
const TOLPAGEKINDROW aTolPageKinds[TPK_COUNT] = {
    {TPK_QUERY,
     UM_QUERYPAGE,
     0,
     InsertPlain<InsertQueryPage>,
     TPS_QUERY,
     &hwndQuery,
     IDD_QUERYPAGE,
     IDC_OK,
     IDC_OK,
     {IDC_QUERYTEXT, 0},
     IDC_QUERYENTRY,
     IDC_QUERYTEXT,
     "query",
     TolAnswerEntry,
     TolDescribeEntry},
    {TPK_CHOICE,
     UM_CHOICEPAGE,
     0,
     InsertPlain<InsertChoicePage>,
     TPS_CHOICE,
     &hwndChoice,
     IDD_CHOICEPAGE,
     IDC_OK,
     IDC_OK,
     {IDC_CHOICETEXT, 0},
     0,
     0,
     "choice",
     TolAnswerChoice,
     TolDescribeChoice},
    {TPK_MESSAGE,
     UM_MESSAGEPAGE,
     MSGK_MESSAGE,
     InsertMessagePage,
     TPS_MESSAGE,
     &hwndMessage,
     IDD_MESSAGEPAGE,
     IDC_OK,
     IDC_OK,
     {IDC_MESSAGETEXT, 0},
     0,
     0,
     "message",
     TolAnswerMessage,
     TolDescribeMessage},
    {TPK_OKCANCEL,
     UM_MESSAGEPAGE,
     MSGK_OKCANCEL,
     InsertMessagePage,
     TPS_MESSAGE,
     &hwndMessage,
     IDD_MESSAGEPAGE,
     IDC_OK,
     IDC_OK,
     {IDC_MESSAGETEXT, 0},
     0,
     0,
     "message",
     TolAnswerMessage,
     TolDescribeMessage},
    {TPK_TIMEDMSG,
     UM_MESSAGEPAGE,
     MSGK_TIMED,
     InsertMessagePage,
     TPS_MESSAGE,
     &hwndMessage,
     IDD_MESSAGEPAGE,
     IDC_OK,
     IDC_OK,
     {IDC_MESSAGETEXT, 0},
     0,
     0,
     "message",
     TolAnswerMessage,
     TolDescribeMessage},
    {TPK_CHECKLIST,
     UM_CHECKLISTPAGE,
     0,
     InsertPlain<InsertChecklistPage>,
     TPS_CHECKLIST,
     &hwndChecklist,
     IDD_CHECKLISTPAGE,
     IDC_CHECKOK,
     IDC_CHECKOK,
     {IDC_CHECKINSTRUCTIONS, IDC_CHECKPROMPT},
     IDC_CHECKLIST,
     IDC_CHECKINSTRUCTIONS,
     "checklist",
     TolAnswerTicks,
     TolDescribeTicks},
    {TPK_RADIOLIST,
     UM_RADIOLISTPAGE,
     0,
     InsertPlain<InsertRadiolistPage>,
     TPS_RADIOLIST,
     &hwndRadiolist,
     IDD_RADIOLISTPAGE,
     IDC_RADIOOK,
     IDC_RADIOOK,
     {IDC_RADIOINSTRUCTIONS, IDC_RADIOPROMPT},
     IDC_RADIOLIST,
     IDC_RADIOINSTRUCTIONS,
     "radiolist",
     TolAnswerOneItem,
     TolDescribeOneItem},
    {TPK_TWOPANEL,
     UM_TWOPANELPAGE,
     0,
     InsertPlain<InsertTwoPanelPage>,
     TPS_TWOPANEL,
     &hwndTwoPanel,
     IDD_TWOPANELPAGE,
     IDC_TPOK,
     IDC_TPCANCEL,
     {IDC_TPMESSAGE, 0},
     IDC_TPLIST,
     IDC_TPMESSAGE,
     "TwoPanel",
     TolAnswerTwoPanel,
     TolDescribeTwoPanel},
    {TPK_EDITPATH,
     UM_EDITPATHPAGE,
     0,
     InsertPlain<InsertEditPath>,
     TPS_EDITPATH,
     &hwndEditPath,
     IDD_EDITPATHPAGE,
     IDC_EPSAVE,
     IDC_EPDISCARD,
     {IDC_EPTEXT, 0},
     IDC_EPLIST,
     IDC_EPTEXT,
     "Edit Path",
     TolAnswerEditPath,
     TolDescribeEditPath},
    {TPK_LISTPANEL,
     UM_LISTPAGE,
     0,
     InsertPlain<InsertListPage>,
     TPS_LIST,
     &hwndList,
     IDD_LISTPAGE,
     IDC_LISTCLOSE,
     IDC_LISTCLOSE,
     {IDC_LISTDESCRIPTION, 0},
     IDC_LISTLIST,
     IDC_LISTDESCRIPTION,
     "list",
     TolAnswerClose,
     TolDescribeClose},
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

BOOL TolIsPageWaiting(void) {
  for (const TOLPAGEKINDROW& row : aTolPageKinds)
    if (*row.phwnd) return TRUE;
  return FALSE;
}
