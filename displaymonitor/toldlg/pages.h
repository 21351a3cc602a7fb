// The notebook's pages: their windows, page ids, builders and procedures.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "../../platform/pm.h"
#include "../tolutil/texts.h"

// ---------------------------------------------------------------- Message page
extern std::atomic<HWND> hwndMessage;
extern ULONG ulMessagePageId;
extern ULONG ulMessagePrevId;
BOOL InsertMessagePage(char* pszParameter, LONG nMessageType);
MRESULT MessagePageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void DisplayMessageText(const char* pszMessage);

// ---------------------------------------------------------------- Query page
extern std::atomic<HWND> hwndQuery;
extern ULONG ulQueryPageId;
extern ULONG ulQueryPrevId;
BOOL InsertQueryPage(char* pszParameter);
MRESULT QueryPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void DisplayQueryText(const char* pszText);
void DisplayEntryText(const char* pszText);

// ---------------------------------------------------------------- Choice page
extern std::atomic<HWND> hwndChoice;
extern ULONG ulChoicePageId;
extern TOLTEXT aszChoice[6];  // slots 1 to 5, in button order
BOOL InsertChoicePage(char* pszParameter);
MRESULT ChoicePageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void DisplayChoiceText(const char* pszText);
void DisplayChoices(void);
void SetDefaultChoice(const char* pszText);

// ---------------------------------------------------------------- Checklist page
extern std::atomic<HWND> hwndChecklist;
extern ULONG ulChecklistPageId;
BOOL InsertChecklistPage(char* pszParameter);

// ---------------------------------------------------------------- Radiolist page
extern std::atomic<HWND> hwndRadiolist;
extern ULONG ulRadiolistPageId;
BOOL InsertRadiolistPage(char* pszParameter);

// ---------------------------------------------------------------- Two Panel page
extern std::atomic<HWND> hwndTwoPanel;
extern ULONG ulTwoPanelPageId;
BOOL InsertTwoPanelPage(char* pszParameter);
void UpdateTwoPanel(char* pszParameter);  // "!tpcallback": the item's description

// ---------------------------------------------------------------- List page
extern std::atomic<HWND> hwndList;
extern ULONG ulListPageId;
BOOL InsertListPage(char* pszParameter);
void UpdateList(char* pszParameter);  // "!listcallback": the item's description

// ---------------------------------------------------------------- Edit Path page
extern std::atomic<HWND> hwndEditPath;
extern ULONG ulEditPathId;
BOOL InsertEditPath(char* pszParameter);
MRESULT EditPathProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The directory picker: pszName (TOL_PATHMAX bytes, may be null) holds the
// starting directory and, after OK, the chosen one; pszTitle may be null.
BOOL PickDirectory(char* pszName, const char* pszTitle);

// ---------------------------------------------------------------- Sequence page
extern std::atomic<HWND> hwndSequence;
extern ULONG ulSequenceId;
BOOL InsertSequencePage(void);
MRESULT SequencePageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The progress commands; they run on the pipe thread and reach the page
// through blocking sends.
void DisplaySequence(const char* pszText);
void DisplayLine(const char* pszText);
void DisplayApplication(const char* pszText);
void SetSeqBar(LONG nPosition);
BOOL TolFindGroups(void);
void SetSeqButtons(void);
void AddTolvaneGroup(const char* pszGroup);
// The file of a listed sequence NAME, in the letter case it has on disk.
std::string SequenceFileOf(const char* pszName);
// The sequences (NAME for NAME.seq) in a directory, sorted.
std::vector<std::string> TolSequenceNames(const char* pszDir);
void ClearTolvaneGroups(void);
// The run-state markers "context.dat" and "Pause.$$$" in the program directory.
BOOL IsSequenceRunning(void);
BOOL IsTolvanePaused(void);

// ---------------------------------------------------------------- Application page
extern std::atomic<HWND> hwndApplication;
extern ULONG ulApplicationId;
BOOL InsertApplicationPage(void);
MRESULT ApplicationPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void ApplicationEdCmdEx(char* pszMessage);
void ChangeAppBit(SHORT sChangeId, const char* pszChangeKey);
// The application list ("!apped" sub-commands, tolutil/applist).
void AddApplicationList(const char* pszApplication);
void ClearApplicationList(void);
void SetAppStatus(const char* pszMessage);
void SetAppDescription(const char* pszMessage);
void ReplaceApp(const char* pszApplication);
void PickApp(const char* pszApplication);
void SetAppBits(const char* pszBits);
// The whole text of the list's selected item; FALSE without one.
BOOL QuerySelectedApp(std::string* pstrName);

// ---------------------------------------------------------------- Log page
extern std::atomic<HWND> hwndLog;
extern LONG nLogLines;  // text lines that fit in the view
MRESULT LogPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void DisplayLogMessage(char* pszText);
void FlushLogMessages(void);  // the lines handled so far into the view, now
void ProcessLogFlush(void);   // UM_LOGFLUSH
void SetLogCursor(void);

// ---------------------------------------------------------------- Help page
extern std::atomic<HWND> hwndHelp;
MRESULT HelpPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void TolHelp(void);
