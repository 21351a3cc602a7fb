// The private main-queue messages (those of the page requests are in
// pagekinds.h), and the functions that post them: a
// request of the pipe thread reaches the main thread's pages through them.
#pragma once

#include "../../platform/pm.h"

#define UM_LOGMESSAGE (WM_USER + 202)
#define UM_TWOPANELUPDATE (WM_USER + 210)
#define UM_LISTUPDATE (WM_USER + 212)
#define UM_APPLICATIONCMD (WM_USER + 215)
#define UM_LOGFLUSH (WM_USER + 216)      // the lines handled so far go into the view
#define UM_LOGLOADCHUNK (WM_USER + 217)  // mp1 a malloc'ed piece of the stored log, mp2 its bytes
#define UM_LOGLOADED (WM_USER + 218)     // the stored log is in the view
#define UM_CLOSEMESSAGE (WM_USER + 219)  // "!msgquit" or the timed close, in turn
#define UM_BOUNDREQUEST (WM_USER + 230)  // mp1 "!keyword args" copy, mp2 the asker's HCONN
#define UM_PAGECONTROL (WM_USER + 232)   // mp1 "!pending" or "!answer ..." copy, mp2 the HCONN

void LogMessage(const char* pszText);
// A log line that comes after every message clients have sent so far;
// returns once it has been dispatched (on the main thread: logged at once).
void TolLogAfterClients(const char* pszText);
// Logs that a message of cbMessage bytes was cut at a NUL byte, if it was.
void LogDroppedTail(const char* pchMessage, ULONG cbMessage);
// Posts msg to the main thread with a heap copy of pszText in mp1, which
// its handler owns: what a command that the main thread carries out hands
// over.
void TolPostText(ULONG msg, const char* pszText, MPARAM mp2 = 0);
void TolvaneQuit(void);
// The monitor's window to the front, with the keyboard (a second start).
void RaiseMonitorWindow(void);
