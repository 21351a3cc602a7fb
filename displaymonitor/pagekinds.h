// The page kinds a script can ask for. The first part, the list of page
// requests, needs nothing but the compiler and is shared with the client;
// what the monitor knows of each kind is one row of aTolPageKinds
// (toldlg/pagekinds.cpp).
#pragma once

// One row per page request, in the order the dispatcher tries their
// keywords (each over its own length, after the other commands): the kind's
// name in the code, the request's keyword, and whether the request waits
// for an answer (it empties the pending reply first and can be bound).
#define TOL_PAGE_REQUESTS(X)    \
  X(QUERY, "!query", 1)         \
  X(CHOICE, "!choice", 1)       \
  X(MESSAGE, "!message", 1)     \
  X(OKCANCEL, "!okcancel", 1)   \
  X(TIMEDMSG, "!timedmsg", 1)   \
  X(CHECKLIST, "!checklist", 1) \
  X(RADIOLIST, "!radiolist", 1) \
  X(TWOPANEL, "!twopanel", 1)   \
  X(EDITPATH, "!editpath", 1)   \
  X(LISTPANEL, "!listpanel", 0)

// The kinds, also as an answers file names them: the keyword without "!".
enum TOLPAGEKIND {
#define TOL_PAGE_KIND_ENUM(kind, keyword, answers) TPK_##kind,
  TOL_PAGE_REQUESTS(TOL_PAGE_KIND_ENUM)
#undef TOL_PAGE_KIND_ENUM
      TPK_COUNT
};

struct TOLPAGEREQUEST {
  const char* pszKeyword;
  bool fAnswers;
};

inline constexpr TOLPAGEREQUEST aTolPageRequests[TPK_COUNT] = {
#define TOL_PAGE_REQUEST_ROW(kind, keyword, answers) {(keyword), (answers) != 0},
    TOL_PAGE_REQUESTS(TOL_PAGE_REQUEST_ROW)
#undef TOL_PAGE_REQUEST_ROW
};

// ---------------------------------------------------------------- the monitor's part
#ifndef TOL_PAGE_REQUESTS_ONLY

#include <atomic>
#include <string>
#include <vector>

#include "../platform/pm.h"
#include "tolutil/texts.h"

// The page windows: one per kind, except that the three message kinds share
// the Message page.
enum TOLPAGESLOT {
  TPS_QUERY,
  TPS_CHOICE,
  TPS_MESSAGE,
  TPS_CHECKLIST,
  TPS_RADIOLIST,
  TPS_TWOPANEL,
  TPS_EDITPATH,
  TPS_LIST,
  TPS_COUNT
};

// Everything the monitor's modules need to know of a page kind. The
// dispatcher posts msg (mp1 a heap copy of the argument text, mp2 lParam);
// the main loop hands that to pfnInsert, which owns the text from then on.
struct TOLPAGEKINDROW {
  TOLPAGEKIND kind;
  ULONG msg;
  LONG lParam = 0;
  BOOL (*pfnInsert)(char* pszArg, LONG lParam);
  TOLPAGESLOT slot;
  std::atomic<HWND>* phwnd;  // the page's window: set while it exists
  ULONG idTemplate;
  USHORT idDefault;       // what OK on the untouched page presses
  USHORT idClose;         // the command that answers and removes the page without a choice
  ULONG aidText[2] = {};  // the page's own texts, as a recording shows them (0: none)
  ULONG idInput = 0;      // the entry or the list the answer comes from (0: none)
  ULONG idLabel = 0;      // the text that names idInput to a screen reader (0: none)
  const char* pszName;    // as log lines about a bound page name it
  // Gives an answer through the page's controls, as an answers file's entry
  // does; FALSE with the reason when the page cannot give it.
  BOOL(*pfnAnswer)
  (const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strAnswer, std::string* pstrWhy);
  // What the page asks and what answers it takes, a line each, for the
  // recording and the list of waiting pages; strDefault is the entry as it
  // came, on a page that has one.
  void (*pfnDescribe)(const TOLPAGEKINDROW* prow, HWND hwnd, const std::string& strDefault,
                      std::vector<std::string>* pv);
  // Whether an answers file's entry can be answered by such a page, as far
  // as that can be told without the page; null: any answer may do.
  BOOL(*pfnCheck)
  (const TOLPAGEKINDROW* prow, const std::string& strAnswer, std::string* pstrWhy) = nullptr;
};

extern const TOLPAGEKINDROW aTolPageKinds[TPK_COUNT];

const TOLPAGEKINDROW* TolPageKindRow(TOLPAGEKIND kind);
// The first row of a page window, of a private message; null when none.
const TOLPAGEKINDROW* TolPageSlotRow(TOLPAGESLOT slot);
const TOLPAGEKINDROW* TolPageMsgRow(ULONG msg);
// The row whose keyword starts pszRequest, as the dispatcher matches it.
const TOLPAGEKINDROW* TolFindPageRequest(const char* pszRequest);
const char* TolPageKeyword(TOLPAGEKIND kind);
// As an answers file names the kind: the keyword without "!"; "?" for none.
const char* TolPageKindName(TOLPAGEKIND kind);
// -1 when the name is no page kind.
int TolFindPageKind(const char* pszName);
// The names of every kind, "query, choice, ...", for messages.
std::string TolPageKindNames(void);
TOLPAGESLOT TolPageSlot(TOLPAGEKIND kind);
// The window of a page slot's open page, 0 when none is open.
HWND TolPageWindow(TOLPAGESLOT slot);
// Whether any page that waits for the user is open.
BOOL TolIsPageWaiting(void);
// The start of a page's builder: pText takes the posted request, which the
// builder owns from here on. FALSE, with a log line that names the page as
// pszName, while a page of its kind is up (hwndOpen).
BOOL TolTakePageRequest(char* pszParameter, TOLTEXT* pText, HWND hwndOpen, const char* pszName);
// Posts a page request to the main thread: a heap copy of its argument
// text, with the message and mp2 of its kind's row.
void TolPostPageRequest(TOLPAGEKIND kind, const char* pszArg);

// ---------------------------------------------------------------- the pages
#define UM_QUERYPAGE (WM_USER + 203)
#define UM_CHOICEPAGE (WM_USER + 204)
#define UM_MESSAGEPAGE (WM_USER + 205)
#define UM_CHECKLISTPAGE (WM_USER + 207)
#define UM_RADIOLISTPAGE (WM_USER + 208)
#define UM_TWOPANELPAGE (WM_USER + 209)
#define UM_LISTPAGE (WM_USER + 211)
#define UM_EDITPATHPAGE (WM_USER + 214)

// The three kinds of the Message page, as they travel in UM_MESSAGEPAGE's mp2.
enum MSGKIND { MSGK_MESSAGE = 0, MSGK_OKCANCEL = 1, MSGK_TIMED = 2 };

extern std::atomic<HWND> hwndQuery;
extern std::atomic<HWND> hwndChoice;
extern std::atomic<HWND> hwndMessage;
extern std::atomic<HWND> hwndChecklist;
extern std::atomic<HWND> hwndRadiolist;
extern std::atomic<HWND> hwndTwoPanel;
extern std::atomic<HWND> hwndEditPath;
extern std::atomic<HWND> hwndList;

BOOL InsertQueryPage(char* pszParameter);
BOOL InsertChoicePage(char* pszParameter);
BOOL InsertMessagePage(char* pszParameter, LONG nMessageType);
BOOL InsertChecklistPage(char* pszParameter);
BOOL InsertRadiolistPage(char* pszParameter);
BOOL InsertTwoPanelPage(char* pszParameter);
BOOL InsertEditPath(char* pszParameter);
BOOL InsertListPage(char* pszParameter);

extern ULONG ulQueryPageId;
extern ULONG ulChoicePageId;
extern ULONG ulMessagePageId;
extern ULONG ulChecklistPageId;
extern ULONG ulRadiolistPageId;
extern ULONG ulTwoPanelPageId;
extern ULONG ulEditPathId;
extern ULONG ulListPageId;

#endif
