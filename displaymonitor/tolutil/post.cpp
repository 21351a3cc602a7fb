// Handing work to the main thread: every text crosses as a heap copy that
// the handler owns from the moment of the post.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../../platform/pm.h"
#include "../tolwin.h"
#include "handles.h"
#include "post.h"
#include "tolclient.h"

// The copy's size counts against the main queue's bound, so that a flood of
// long lines waits for the main loop instead of filling the memory.
static void PostCopy(ULONG msg, const char* pszText, MPARAM mp2) {
  char* pszCopy = strdup(pszText ? pszText : "");
  if (!pszCopy) return;
  ULONG cb = (ULONG)std::strlen(pszCopy) + 1;
  if (!WinPostQueueMsgCarrying(hmq, msg, MPFROMP(pszCopy), mp2, cb)) std::free(pszCopy);
}

void LogMessage(const char* pszText) { PostCopy(UM_LOGMESSAGE, pszText, 0); }
void CreateQueryPage(const char* pszArg) { PostCopy(UM_QUERYPAGE, pszArg, 0); }
void CreateChoicePage(const char* pszArg) { PostCopy(UM_CHOICEPAGE, pszArg, 0); }
void CreateMessagePage(const char* pszArg, LONG nMessageType) {
  PostCopy(UM_MESSAGEPAGE, pszArg, MPFROMLONG(nMessageType));
}
void CreateChecklistPage(const char* pszArg) { PostCopy(UM_CHECKLISTPAGE, pszArg, 0); }
void CreateRadiolistPage(const char* pszArg) { PostCopy(UM_RADIOLISTPAGE, pszArg, 0); }
void CreateTwoPanelPage(const char* pszArg) { PostCopy(UM_TWOPANELPAGE, pszArg, 0); }
void TwoPanelCallback(const char* pszArg) { PostCopy(UM_TWOPANELUPDATE, pszArg, 0); }
void CreateListPage(const char* pszArg) { PostCopy(UM_LISTPAGE, pszArg, 0); }
void ListCallback(const char* pszArg) { PostCopy(UM_LISTUPDATE, pszArg, 0); }
void CreateEditPath(const char* pszArg) { PostCopy(UM_EDITPATHPAGE, pszArg, 0); }
void ApplicationEdCmd(const char* pszArg) { PostCopy(UM_APPLICATIONCMD, pszArg, 0); }

void TolvaneQuit(void) { WinPostQueueMsg(hmq, WM_QUIT, 0, 0); }

void RaiseMonitorWindow(void) { WinSetActiveWindow(HWND_DESKTOP, hwndFrame); }

// Texts end at their first NUL byte, so whatever a message carried after one
// never reaches a page or the log; the log says so instead of keeping quiet.
void LogDroppedTail(const char* pchMessage, ULONG cbMessage) {
  size_t cchTaken = strnlen(pchMessage, cbMessage);
  if (cchTaken >= cbMessage) return;
  char szText[160];
  std::snprintf(szText, sizeof szText,
                "A message held a NUL byte after %lu bytes: the remaining %lu bytes were dropped",
                (unsigned long)cchTaken, (unsigned long)(cbMessage - cchTaken));
  LogMessage(szText);
}

// How long a line of the monitor's own waits for its turn before it is
// logged directly: only a server that has stopped serving takes that long.
#define TOL_INTURN_LIMIT_MS 60000

// A script's messages may still be on their way when the script has
// returned: sent, but not yet read by the server thread. A line that must
// come after them (the outcome of the run) goes the way they went, through
// the endpoint, where the socket hands connections out in the order they
// were made; it returns once the server has dispatched the line, and so
// every message sent before it. The main thread cannot wait so: serving the
// messages ahead may need it, and its own lines go straight to the log. So
// do the lines of a monitor whose endpoint is gone (connecting fails) or
// does not serve (the limit passes).
void TolLogAfterClients(const char* pszText) {
  if (!WinIsGuiThread()) {
    std::string strMsg = std::string("!log ") + pszText;
    char szReply[16];
    size_t cbReply = 0;
    // The server writes nothing back to a log line; the end of the
    // connection is the sign that it has been dispatched.
    if (TolClientSendEx(strMsg.data(), strMsg.size(), szReply, sizeof szReply, &cbReply,
                        TOL_INTURN_LIMIT_MS) == TOLC_OK)
      return;
  }
  LogMessage(pszText);
}
