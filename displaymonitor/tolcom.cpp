// The pipe link: the server thread that reads one message per connection,
// the dispatcher with its command table, the argument splitter and the reply
// slot that carries the user's answer back to a waiting script.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "../platform/dos.h"
#include "../platform/pm.h"
#include "../platform/toltr.h"
#include "tolbound.h"
#include "tolcom.h"
#include "toldlg/pages.h"
#include "tolid.h"
#include "tolutil/handles.h"
#include "tolutil/identity.h"
#include "tolutil/post.h"
#include "tolutil/reporter.h"

std::atomic<HPIPE> PipeHandle{0};
std::atomic<LONG> fCommRunning{0};

// One spare byte, so that a message of exactly TOL_MSGMAX bytes still ends
// with a NUL.
static char szMessage[TOL_MSGMAX + 1];
static std::mutex mtxReply;
// The reply slot is there while the server thread serves (pszReturnBuf set);
// its storage is static, so that a thread still at work while the process
// ends never writes to freed memory.
static char szReturnBuf[TOL_MSGMAX];
static char* pszReturnBuf = nullptr;
static BOOL fReturnBuf = FALSE;
// Each change of the slot counts, so that a reply that its client never read
// is put back only while nothing newer has happened to the slot.
static ULONG ulReplyGeneration = 0;
static HCONN hconnLastReply = 0;
static ULONG ulLastReplyGeneration = 0;
static std::string strLastReply;

static void LogCode(const char* pszFormat, APIRET rc) {
  char szText[128];
  std::snprintf(szText, sizeof szText, pszFormat, (unsigned)rc);
  LogMessage(szText);
}

// Scripts started while the window is being built (the Application page's
// INIT) must find the endpoint: it is created before the pages, and clients
// that come before the server thread runs wait in the socket's backlog.
BOOL TolOpenEndpoint(void) {
  if (PipeHandle) return TRUE;
  HPIPE hpipe = 0;
  APIRET rc = DosCreateNPipe(TOL_PIPENAME, &hpipe, NP_ACCESS_DUPLEX,
                             NP_WAIT | NP_TYPE_MESSAGE | NP_READMODE_MESSAGE | 1, 256, 256, 0);
  if (rc != NO_ERROR) {
    LogCode("DosCreateNPipe error: return code = %u", rc);
    return FALSE;
  }
  PipeHandle = hpipe;
  return TRUE;
}

void StartCommunications(void) {
  if (!TolOpenEndpoint()) return;
  fCommRunning = 1;
  TID tid;
  if (DosCreateThread(&tid, CommunicationsProc, 0, 0, TOL_THREADSTACK) != NO_ERROR) {
    fCommRunning = 0;
    LogMessage("Could not start communications thread");
  }
}

void StopCommunications(void) {
  TolEndBoundRequests(TolTrNoop("Refusal", "the monitor has quit"));
  fCommRunning = 0;
  HPIPE hpipe = PipeHandle.exchange(0);
  if (hpipe) DosClose(hpipe);
}

// The connection whose message the dispatcher is handling on this thread
// (the pipe thread; none elsewhere), and whether the dispatcher has already
// decided what becomes of it.
static thread_local HCONN hconnCurrent = 0;
static thread_local BOOL fCurrentDecided = FALSE;

// The client of a "!dialogwait" went away without reading the reply (a
// script killed at that moment): the answer is pending again, as after a
// failed write, unless the slot has changed since.
static void RestoreUnreadReply(HCONN hconn) {
  std::lock_guard<std::mutex> lock(mtxReply);
  if (hconn != hconnLastReply || !pszReturnBuf) return;
  hconnLastReply = 0;
  if (ulLastReplyGeneration != ulReplyGeneration || fReturnBuf) return;
  std::snprintf(pszReturnBuf, TOL_MSGMAX, "%s", strLastReply.c_str());
  fReturnBuf = TRUE;
}

static void ServeEvent(HPIPE hpipe, const PIPEEVENT& ev) {
  switch (ev.ulEvent) {
    case NPE_MESSAGE:
      szMessage[ev.cbMessage] = 0;
      hconnCurrent = ev.hconn;
      fCurrentDecided = FALSE;
      ProcessMessage(szMessage);
      LogDroppedTail(szMessage, ev.cbMessage);
      if (!fCurrentDecided) DosDisConnectNPipeConn(hpipe, ev.hconn, 0);
      hconnCurrent = 0;
      break;
    case NPE_HANGUP: TolBoundAskerGone(ev.hconn); break;
    case NPE_UNREAD: RestoreUnreadReply(ev.hconn); break;
    case NPE_TIMEOUT:
      LogMessage("A client sent nothing within 5 seconds and was disconnected");
      break;
    case NPE_DROPPED:
      LogMessage("A client that sent nothing was disconnected to make room for another");
      break;
    case NPE_REFUSED: {
      char szText[96];
      std::snprintf(szText, sizeof szText, "Connection from uid %lu refused", ev.ulPeerUid);
      LogMessage(szText);
      break;
    }
    case NPE_READERROR: LogCode("DosRead error: return code = %u", ev.rc); break;
  }
}

void CommunicationsProc(ULONG) {
  char exRegRec[64] = {0};
  LoadExceptq(exRegRec, "I", TOL_INFO);
  HAB habThread = WinInitialize(0);
  HMQ hmqThread = WinCreateMsgQueue(habThread, 0);
  HPIPE hpipe = PipeHandle;
  {
    std::lock_guard<std::mutex> lock(mtxReply);
    pszReturnBuf = szReturnBuf;
    pszReturnBuf[0] = 0;
  }
  while (fCommRunning) {
    PIPEEVENT ev{};
    APIRET rc = DosWaitNPipeEvent(hpipe, &ev, szMessage, TOL_MSGMAX);
    if (rc != NO_ERROR) {
      LogCode("DosConnectNPipe error: return code = %u", rc);
      break;
    }
    ServeEvent(hpipe, ev);
  }
  if (!fCommRunning) {
    std::lock_guard<std::mutex> lock(mtxReply);
    pszReturnBuf = nullptr;
  }
  WinDestroyMsgQueue(hmqThread);
  WinTerminate(habThread);
}

HCONN TolCurrentConnection(void) { return hconnCurrent; }

// "!msgquit" and the timer: the Message page goes as if OK were pressed;
// without one, the answer is OK all the same. Which page that is, is only
// known on the main thread once the requests before it are handled: a
// "!message" just read may not have made its page yet, and a page the user
// has just answered is still there, about to go, taking a post to it along.
void CloseMessagePage(void) { WinPostQueueMsg(hmq, UM_CLOSEMESSAGE, 0, 0); }

void CloseMessagePageNow(void) {
  if (HWND hwnd = hwndMessage)
    WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(IDC_OK), 0);
  else
    ProcessReturnCode("OK");
}

BOOL TolHoldCurrentConnection(void) {
  if (!hconnCurrent || DosHoldNPipeConn(PipeHandle, hconnCurrent) != NO_ERROR) return FALSE;
  fCurrentDecided = TRUE;
  return TRUE;
}

void ProcessReturnCode(const char* pszAnswer) {
  std::lock_guard<std::mutex> lock(mtxReply);
  if (!pszReturnBuf) return;
  std::snprintf(pszReturnBuf, TOL_MSGMAX, "dc=%s", pszAnswer);
  fReturnBuf = TRUE;
  ulReplyGeneration++;
}

void ClearReturnText(void) {
  std::lock_guard<std::mutex> lock(mtxReply);
  if (pszReturnBuf) pszReturnBuf[0] = 0;
  ulReplyGeneration++;
}

BOOL TolQueryPendingReply(char* pszBuf, ULONG cbBuf) {
  std::lock_guard<std::mutex> lock(mtxReply);
  if (!fReturnBuf || !pszReturnBuf) return FALSE;
  std::snprintf(pszBuf, cbBuf, "%s", pszReturnBuf);
  return TRUE;
}

// The reply goes on the asking connection, which then stays open until its
// client closes it (at least as long as the 100 ms hold of old, and
// without holding up the others): a client that went without reading gets
// the answer back into the slot.
void PipeWait(void) {
  APIRET rc = NO_ERROR;
  {
    std::lock_guard<std::mutex> lock(mtxReply);
    if (!fReturnBuf || !pszReturnBuf || !hconnCurrent) return;
    // A client that has already gone cannot take the answer: it stays pending
    // for the next "!dialogwait" without a failed write.
    if (!DosQueryNPipeConnAlive(PipeHandle, hconnCurrent)) return;
    rc =
        DosWriteNPipeConn(PipeHandle, hconnCurrent, pszReturnBuf, (ULONG)std::strlen(pszReturnBuf));
    if (rc == NO_ERROR) {
      fReturnBuf = FALSE;
      ulReplyGeneration++;
      hconnLastReply = hconnCurrent;
      ulLastReplyGeneration = ulReplyGeneration;
      strLastReply = pszReturnBuf;
    }
  }
  // Logged without the reply lock: a log line may wait for room in the main
  // queue, and the main loop may need the lock to make it.
  if (rc != NO_ERROR) {
    LogCode("DosWrite error: return code = %u", rc);
    return;
  }
  DosLingerNPipeConn(PipeHandle, hconnCurrent);
  fCurrentDecided = TRUE;
}

// ---------------------------------------------------------------- dispatch

// The argument text starts one separator character after the keyword; a
// message that ends sooner has the empty argument text.
static const char* ArgumentOf(const char* message, size_t cchKeyword) {
  const char* p = message + cchKeyword;
  return *p ? p + 1 : p;
}

// A command is one row: its keyword, whether it empties the pending reply
// text first, what it does with the argument text, and whether only the
// monitor's own programs send it (scripts are offered the others).
struct COMMAND {
  const char* pszKeyword;
  BOOL fClear;
  void (*pfnRun)(const char* pszArg);
  BOOL fOwn = FALSE;
};

// In the order of the tests; each is compared over its own length. The page
// requests (aTolPageRequests) are tried after these.
static const COMMAND aCommands[] = {
    {"!sequence", FALSE, DisplaySequence},
    {"!line", FALSE, DisplayLine},
    {"!application", FALSE, DisplayApplication},
    {"!dialogwait", FALSE, [](const char*) { PipeWait(); }},
    {"!msgquit", TRUE, [](const char*) { CloseMessagePage(); }},
    {"!tpcallback", FALSE, [](const char* pszArg) { TolPostText(UM_TWOPANELUPDATE, pszArg); }},
    {"!listcallback", FALSE, [](const char* pszArg) { TolPostText(UM_LISTUPDATE, pszArg); }},
    {"!setseqbar", FALSE, [](const char* pszArg) { SetSeqBar(std::atoi(pszArg)); }},
    {"!scanseq", FALSE, [](const char*) { TolFindGroups(); }},
    {"!seqbuttons", FALSE, [](const char*) { SetSeqButtons(); }},
    {"!apped", FALSE, [](const char* pszArg) { TolPostText(UM_APPLICATIONCMD, pszArg); }},
    {"!quit", FALSE, [](const char*) { TolvaneQuit(); }},
    // A second start of the monitor asks for its window.
    {"!raise", FALSE, [](const char*) { RaiseMonitorWindow(); }, TRUE},
    // Text from outside (a file or catalogue name) may begin like a command;
    // sent after "!log" it is a log line whatever it holds.
    {"!log", FALSE, [](const char* pszText) { LogMessage(pszText); }},
    // The bound form of a page request: "!bound " and the request. It leaves
    // the single reply slot alone; the answer goes on its own connection.
    {"!bound", FALSE, TolBindRequest},
    // The pages that wait for an answer, listed and answered from another
    // shell (tolsend --pending, tolsend --answer).
    {"!pending", FALSE, [](const char* pszArg) { TolPageControlRequest("!pending", pszArg); },
     TRUE},
    {"!answer", FALSE, [](const char* pszArg) { TolPageControlRequest("!answer", pszArg); }, TRUE},
};

void ProcessMessage(char* message) {
  if (message[0] != '!') {
    LogMessage(message);
    return;
  }
  for (const COMMAND& cmd : aCommands) {
    size_t cch = std::strlen(cmd.pszKeyword);
    if (std::strncmp(message, cmd.pszKeyword, cch) != 0) continue;
    const char* pszArg = ArgumentOf(message, cch);
    // Emptied before the request is posted, never after: once posted, the
    // page may be answered at once, and that answer must not be wiped out.
    if (cmd.fClear) ClearReturnText();
    cmd.pfnRun(pszArg);
    return;
  }
  if (const TOLPAGEKINDROW* prow = TolFindPageRequest(message)) {
    const TOLPAGEREQUEST& req = aTolPageRequests[prow->kind];
    if (req.fAnswers) ClearReturnText();
    TolPostPageRequest(prow->kind, ArgumentOf(message, std::strlen(req.pszKeyword)));
    return;
  }
  LogMessage(message);
}

std::vector<std::string> TolCommandKeywords(BOOL fWithOwn) {
  std::vector<std::string> v;
  for (const COMMAND& cmd : aCommands)
    if (fWithOwn || !cmd.fOwn) v.push_back(cmd.pszKeyword);
  for (const TOLPAGEREQUEST& req : aTolPageRequests) v.push_back(req.pszKeyword);
  return v;
}
