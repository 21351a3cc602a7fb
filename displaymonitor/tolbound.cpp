// Bound page requests: "!bound " followed by a page request. The request's
// own connection stays open and receives that page's answer and nothing
// else, so an answer can never reach a script that asked another question,
// and the script learns at once when its page is refused or goes away.
//
// On the bound connection the monitor writes "ok" as soon as it has taken
// the request, then exactly one of "dc=" and the answer, or "no=" with an
// exit code and a reason ("no=5 a query page is already open"), and closes
// it. A monitor that does not know "!bound" logs the message and closes the
// connection without writing anything, which the client reports as such.
//
// The single reply slot and "!dialogwait" stay as they are for scripts that
// use them: a bound request neither empties nor fills the slot.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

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

// One bound page: its window, the asker's connection, and whether the asker
// is still owed an answer. A page whose asker has gone, or was refused, keeps
// its entry until it is answered, so that its late answer is dropped and
// never lands in the reply slot.
struct BINDING {
  HWND hwnd;
  HCONN hconn;
  const TOLPAGEKINDROW* pkind;
  BOOL fOwed;
};

static std::mutex mtxBindings;
static std::vector<BINDING> aBindings;

// Only a request that waits for an answer can be bound.
static const TOLPAGEKINDROW* FindPageKind(const char* pszRequest) {
  const TOLPAGEKINDROW* pkind = TolFindPageRequest(pszRequest);
  return pkind && aTolPageRequests[pkind->kind].fAnswers ? pkind : nullptr;
}

// The argument text, by the dispatcher's own rule: one separator character
// after the keyword, or the empty text.
static const char* PageArgument(const char* pszRequest, const TOLPAGEKINDROW* pkind) {
  const char* p = pszRequest + std::strlen(TolPageKeyword(pkind->kind));
  return *p ? p + 1 : p;
}

static void WriteFinal(HCONN hconn, const std::string& str) {
  DosWriteNPipeConn(PipeHandle, hconn, str.data(), (ULONG)str.size());
  DosDisConnectNPipeConn(PipeHandle, hconn, 0);
}

static std::string Refusal(ULONG ulCode, const char* pszReason) {
  char szCode[16];
  std::snprintf(szCode, sizeof szCode, "no=%lu ", ulCode);
  return szCode + std::string(pszReason ? pszReason : "");
}

void TolBindRequest(const char* pszRequest) {
  HCONN hconn = TolCurrentConnection();
  if (!hconn) return;
  const TOLPAGEKINDROW* pkind = FindPageKind(pszRequest);
  if (!pkind) {
    // Told on the connection; the dispatcher then closes it.
    std::string str = Refusal(
        TOL_RC_USAGE, TolTrNoop("Refusal", "only a page request that has an answer can be bound"));
    DosWriteNPipeConn(PipeHandle, hconn, str.data(), (ULONG)str.size());
    return;
  }
  // Requests wait while the main loop is held (a modal box); past the
  // endpoint's limit of waiting askers, a request is turned away at once
  // rather than keep a descriptor of its own.
  if (!TolHoldCurrentConnection()) {
    std::string str =
        Refusal(TOL_RC_GONE, TolTrNoop("Refusal", "too many requests are waiting for their pages"));
    DosWriteNPipeConn(PipeHandle, hconn, str.data(), (ULONG)str.size());
    return;
  }
  TOLTEXT pCopy = TolCopyText(pszRequest);
  if (!pCopy) {
    WriteFinal(hconn, Refusal(TOL_RC_GONE, TolTrNoop("Refusal", "out of memory")));
    return;
  }
  DosWriteNPipeConn(PipeHandle, hconn, "ok", 2);
  if (WinPostQueueMsg(hmq, UM_BOUNDREQUEST, MPFROMP(pCopy.get()), MPFROMLONG(hconn)))
    (void)pCopy.release();  // the handler's now
  else
    WriteFinal(hconn, Refusal(TOL_RC_GONE,
                              TolTrNoop("Refusal", "the monitor could not take the request")));
}

void InsertBoundPage(char* pszRequest, HCONN hconn) {
  TOLTEXT pRequest(pszRequest);  // the posted request is this handler's
  const TOLPAGEKINDROW* pkind = FindPageKind(pszRequest);
  char szText[160];
  if (!pkind) return;
  if (!DosQueryNPipeConnAlive(PipeHandle, hconn)) {
    std::snprintf(szText, sizeof szText,
                  "The script that asked for a %s page has gone; the page is not shown.",
                  pkind->pszName);
    LogMessage(szText);
    return;
  }
  if (*pkind->phwnd) {
    // English on the endpoint; the client shows it translated.
    std::snprintf(szText, sizeof szText, TolTrNoop("Refusal", "a %s page is already open"),
                  pkind->pszName);
    WriteFinal(hconn, Refusal(TOL_RC_OPEN, szText));
    std::snprintf(szText, sizeof szText,
                  "A %s page was asked for while one is open; the request was refused.",
                  pkind->pszName);
    LogMessage(szText);
    return;
  }
  TOLTEXT pArg = TolCopyText(PageArgument(pszRequest, pkind));
  pRequest.reset();
  if (!pArg) {
    WriteFinal(hconn, Refusal(TOL_RC_GONE, TolTrNoop("Refusal", "out of memory")));
    return;
  }
  pkind->pfnInsert(pArg.release(), pkind->lParam);  // the page's now
  HWND hwnd = *pkind->phwnd;
  if (!hwnd) {
    WriteFinal(hconn, Refusal(TOL_RC_GONE, TolTrNoop("Refusal", "the page could not be built")));
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mtxBindings);
    aBindings.push_back({hwnd, hconn, pkind, TRUE});
  }
  // The asker may have gone while the page was being built, before its
  // binding was there for the endpoint to find.
  if (!DosQueryNPipeConnAlive(PipeHandle, hconn)) TolBoundAskerGone(hconn);
}

// Takes the binding of a page out of the table; FALSE when it has none.
static BOOL TakeBinding(HWND hwndPage, BINDING* pb) {
  std::lock_guard<std::mutex> lock(mtxBindings);
  for (auto it = aBindings.begin(); it != aBindings.end(); ++it) {
    if (it->hwnd != hwndPage) continue;
    *pb = *it;
    aBindings.erase(it);
    return TRUE;
  }
  return FALSE;
}

void TolAnswerPage(HWND hwndPage, const char* pszAnswer) {
  BINDING b;
  if (!TakeBinding(hwndPage, &b)) {
    ProcessReturnCode(pszAnswer);
    return;
  }
  if (!b.fOwed) return;
  std::string str = "dc=" + std::string(pszAnswer ? pszAnswer : "");
  if (str.size() > TOL_MSGMAX - 1) str.resize(TOL_MSGMAX - 1);
  WriteFinal(b.hconn, str);
}

// Tells the bound asker of a page, if it is still owed an answer. With
// fKeep the page stays bound, so that its later answer is dropped; without,
// the page is from now on one asked the old way.
static BOOL TellAsker(HWND hwndPage, ULONG ulCode, const char* pszReason, BOOL fKeep) {
  HCONN hconn = 0;
  BOOL fBound = FALSE;
  {
    std::lock_guard<std::mutex> lock(mtxBindings);
    for (auto it = aBindings.begin(); it != aBindings.end(); ++it) {
      if (it->hwnd != hwndPage) continue;
      fBound = TRUE;
      if (it->fOwed) hconn = it->hconn;
      it->fOwed = FALSE;
      if (!fKeep) aBindings.erase(it);
      break;
    }
  }
  if (hconn) WriteFinal(hconn, Refusal(ulCode, pszReason));
  return fBound;
}

BOOL TolDetachPage(HWND hwndPage, ULONG ulCode, const char* pszReason) {
  return TellAsker(hwndPage, ulCode, pszReason, FALSE);
}

BOOL TolRefusePageRequest(HWND hwndPage, ULONG ulCode, const char* pszReason) {
  if (TellAsker(hwndPage, ulCode, pszReason, TRUE)) return TRUE;
  LogMessage(pszReason ? pszReason : "");
  return FALSE;
}

void TolBoundAskerGone(HCONN hconn) {
  HWND hwnd = 0;
  const TOLPAGEKINDROW* pkind = nullptr;
  {
    std::lock_guard<std::mutex> lock(mtxBindings);
    for (BINDING& b : aBindings) {
      if (b.hconn != hconn || !b.fOwed) continue;
      b.fOwed = FALSE;
      hwnd = b.hwnd;
      pkind = b.pkind;
      break;
    }
  }
  if (!hwnd) return;
  char szText[160];
  std::snprintf(szText, sizeof szText,
                "The script that asked for the %s page has gone; the page was removed.",
                pkind->pszName);
  LogMessage(szText);
  // The page's own answering command removes it as the user's would; the
  // answer it gives is dropped with the binding.
  WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(pkind->idClose), 0);
}

void TolEndBoundRequests(const char* pszReason) {
  std::vector<HCONN> ahconn;
  {
    std::lock_guard<std::mutex> lock(mtxBindings);
    for (BINDING& b : aBindings) {
      if (b.fOwed) ahconn.push_back(b.hconn);
      b.fOwed = FALSE;
    }
  }
  for (HCONN hconn : ahconn) WriteFinal(hconn, Refusal(TOL_RC_GONE, pszReason));
}

void TolReplyAndClose(HCONN hconn, const std::string& strReply) {
  std::string str = strReply.size() > TOL_MSGMAX ? strReply.substr(0, TOL_MSGMAX) : strReply;
  WriteFinal(hconn, str);
}

void TolPageControlRequest(const char* pszKeyword, const char* pszArg) {
  HCONN hconn = TolCurrentConnection();
  if (!hconn) return;
  TOLTEXT pCopy = TolCopyText((std::string(pszKeyword) + " " + pszArg).c_str());
  if (!pCopy) return;
  TolHoldCurrentConnection();
  if (WinPostQueueMsg(hmq, UM_PAGECONTROL, MPFROMP(pCopy.get()), MPFROMLONG(hconn)))
    (void)pCopy.release();  // the handler's now
  else
    WriteFinal(hconn, Refusal(TOL_RC_GONE,
                              TolTrNoop("Refusal", "the monitor could not take the request")));
}
