// The private main-queue messages, and the functions that post them: a
// request of the pipe thread reaches the main thread's pages through them.
#pragma once

#include "../../platform/pm.h"

#define UM_LOGMESSAGE (WM_USER + 202)
#define UM_QUERYPAGE (WM_USER + 203)
#define UM_CHOICEPAGE (WM_USER + 204)
#define UM_MESSAGEPAGE (WM_USER + 205)
#define UM_CHECKLISTPAGE (WM_USER + 207)
#define UM_RADIOLISTPAGE (WM_USER + 208)
#define UM_TWOPANELPAGE (WM_USER + 209)
#define UM_TWOPANELUPDATE (WM_USER + 210)
#define UM_LISTPAGE (WM_USER + 211)
#define UM_LISTUPDATE (WM_USER + 212)
#define UM_EDITPATHPAGE (WM_USER + 214)
#define UM_APPLICATIONCMD (WM_USER + 215)
#define UM_LOGFLUSH (WM_USER + 216)      // the lines handled so far go into the view
#define UM_LOGLOADCHUNK (WM_USER + 217)  // mp1 a malloc'ed piece of the stored log, mp2 its bytes
#define UM_LOGLOADED (WM_USER + 218)     // the stored log is in the view
#define UM_BOUNDREQUEST (WM_USER + 230)  // mp1 "!keyword args" copy, mp2 the asker's HCONN
#define UM_PAGECONTROL (WM_USER + 232)   // mp1 "!pending" or "!answer ..." copy, mp2 the HCONN

void LogMessage(const char* pszText);
// A log line that comes after every message clients have sent so far;
// returns once it has been dispatched (on the main thread: logged at once).
void TolLogAfterClients(const char* pszText);
// Logs that a message of cbMessage bytes was cut at a NUL byte, if it was.
void LogDroppedTail(const char* pchMessage, ULONG cbMessage);
void CreateQueryPage(const char* pszArg);
void CreateChoicePage(const char* pszArg);
// The three kinds of the Message page, as they travel in UM_MESSAGEPAGE's mp2.
enum MSGKIND { MSGK_MESSAGE = 0, MSGK_OKCANCEL = 1, MSGK_TIMED = 2 };
void CreateMessagePage(const char* pszArg, LONG nMessageType);
void CreateChecklistPage(const char* pszArg);
void CreateRadiolistPage(const char* pszArg);
void CreateTwoPanelPage(const char* pszArg);
void TwoPanelCallback(const char* pszArg);
void CreateListPage(const char* pszArg);
void ListCallback(const char* pszArg);
void CreateEditPath(const char* pszArg);
void ApplicationEdCmd(const char* pszArg);
void TolvaneQuit(void);
// The monitor's window to the front, with the keyboard (a second start).
void RaiseMonitorWindow(void);
