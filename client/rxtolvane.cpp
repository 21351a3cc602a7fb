// The REXX face of the client library (see rxtolvane.h).
//
//   rc     = TolSend(text)                 send one message; 0 or an error number
//   rc     = TolLog(text)                  send text as a line for the run's log
//   answer = TolAsk(text [, seconds])      ask a page and wait for its answer
//   answer = TolWait([seconds])            wait for the answer the old way
//
// TolAsk asks a page request in the bound form: the answer comes on the
// request's own connection, never another script's. Any other message it
// sends and then waits the old way, through "!dialogwait"; "!dialogwait"
// itself is the wait. TolAsk and TolWait set RC: 0 when the answer came,
// else the error number (tolsend's exit codes), and then return the empty
// string. Without seconds, or with 0, they wait as long as it takes, like
// "tolsend -w".
#define INCL_RXFUNC
#define INCL_RXSHV
#include <rexxsaa.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rxtolvane.h"
#include "tolclient.h"

// Return values of a function handler: 0 is a valid call, 40 makes the
// interpreter raise "Incorrect call to routine".
#define TOL_RXVALID 0
#define TOL_RXINVALID 40
#define TOL_POLLMS 100

extern "C" {
APIRET APIENTRY TolSend(PCSZ pszName, ULONG argc, PRXSTRING argv, PCSZ pszQueue, PRXSTRING pRet);
APIRET APIENTRY TolAsk(PCSZ pszName, ULONG argc, PRXSTRING argv, PCSZ pszQueue, PRXSTRING pRet);
APIRET APIENTRY TolWait(PCSZ pszName, ULONG argc, PRXSTRING argv, PCSZ pszQueue, PRXSTRING pRet);
APIRET APIENTRY TolLog(PCSZ pszName, ULONG argc, PRXSTRING argv, PCSZ pszQueue, PRXSTRING pRet);
APIRET APIENTRY TolLoadFuncs(PCSZ pszName, ULONG argc, PRXSTRING argv, PCSZ pszQueue,
                             PRXSTRING pRet);
APIRET APIENTRY TolDropFuncs(PCSZ pszName, ULONG argc, PRXSTRING argv, PCSZ pszQueue,
                             PRXSTRING pRet);
}

static const char* const apszFunctions[] = {"TolSend", "TolAsk", "TolWait", "TolLog"};

// The interpreter's own buffer holds RXAUTOBUFLEN bytes; longer results
// need an area from its allocator, which it releases itself.
static bool SetResult(PRXSTRING pRet, const char* pch, size_t cb) {
  if (!pRet->strptr || pRet->strlength < cb) {
    char* pNew = (char*)RexxAllocateMemory((ULONG)(cb ? cb : 1));
    if (!pNew) return false;
    pRet->strptr = pNew;
  }
  if (cb) std::memcpy(pRet->strptr, pch, cb);
  pRet->strlength = (ULONG)cb;
  return true;
}

static void SetNumber(PRXSTRING pRet, int n) {
  char sz[16];
  int cb = std::snprintf(sz, sizeof sz, "%d", n);
  SetResult(pRet, sz, (size_t)cb);
}

static void SetRc(int rc) {
  char szValue[16];
  int cb = std::snprintf(szValue, sizeof szValue, "%d", rc);
  SHVBLOCK shv{};
  shv.shvcode = RXSHV_SYSET;
  MAKERXSTRING(shv.shvname, (char*)"RC", 2);
  MAKERXSTRING(shv.shvvalue, szValue, (ULONG)cb);
  RexxVariablePool(&shv);
}

static bool IsGiven(const RXSTRING& rx) { return RXVALIDSTRING(rx); }

// Seconds as a REXX number (a fraction is fine); FALSE for anything else.
static bool ParseSeconds(const RXSTRING& rx, unsigned* pulMs) {
  std::string str(rx.strptr, rx.strlength);
  size_t b = str.find_first_not_of(' '), e = str.find_last_not_of(' ');
  if (b == std::string::npos) return false;
  str = str.substr(b, e - b + 1);
  char* pEnd = nullptr;
  errno = 0;
  double d = std::strtod(str.c_str(), &pEnd);
  if (errno || *pEnd || !std::isfinite(d) || d < 0 || d > 4000000.0) return false;
  *pulMs = (unsigned)std::ceil(d * 1000.0);
  if (d > 0 && *pulMs == 0) *pulMs = 1;
  return true;
}

static int Send(const RXSTRING& rx, const char* pszWho) {
  int rc =
      TolClientSend(rx.strptr ? rx.strptr : "", rx.strptr ? rx.strlength : 0, nullptr, 0, nullptr);
  if (rc != TOLC_OK) std::fprintf(stderr, "%s: %s\n", pszWho, TolClientError(rc));
  return rc;
}

// The answer of a bound request (pMsg given) or of the old way's wait.
static APIRET Wait(const RXSTRING* pMsg, unsigned ulTimeoutMs, const char* pszWho, PRXSTRING pRet) {
  char* pszAnswer = nullptr;
  size_t cbAnswer = 0;
  int rc = pMsg ? TolClientAsk(pMsg->strptr, pMsg->strlength, &pszAnswer, &cbAnswer, ulTimeoutMs)
                : TolClientWaitAnswer(&pszAnswer, &cbAnswer, TOL_POLLMS, ulTimeoutMs);
  if (rc != TOLC_OK) {
    std::fprintf(stderr, "%s: %s\n", pszWho, TolClientError(rc));
    SetRc(rc);
    SetResult(pRet, "", 0);
    return TOL_RXVALID;
  }
  bool fSet = SetResult(pRet, pszAnswer, cbAnswer);
  std::free(pszAnswer);
  if (!fSet) return TOL_RXINVALID;
  SetRc(TOLC_OK);
  return TOL_RXVALID;
}

APIRET APIENTRY TolSend(PCSZ, ULONG argc, PRXSTRING argv, PCSZ, PRXSTRING pRet) {
  if (argc != 1) return TOL_RXINVALID;
  SetNumber(pRet, Send(argv[0], "TolSend"));
  return TOL_RXVALID;
}

APIRET APIENTRY TolAsk(PCSZ, ULONG argc, PRXSTRING argv, PCSZ, PRXSTRING pRet) {
  unsigned ulTimeoutMs = 0;
  if (argc < 1 || argc > 2) return TOL_RXINVALID;
  if (argc == 2 && IsGiven(argv[1]) && !ParseSeconds(argv[1], &ulTimeoutMs)) return TOL_RXINVALID;
  const char* pMsg = argv[0].strptr ? argv[0].strptr : "";
  size_t cbMsg = argv[0].strptr ? argv[0].strlength : 0;
  if (TolClientIsPageRequest(pMsg, cbMsg)) return Wait(&argv[0], ulTimeoutMs, "TolAsk", pRet);
  // "!dialogwait" is the wait itself: its own reply is the answer.
  if (!TolClientIsDialogWait(pMsg, cbMsg)) {
    int rc = Send(argv[0], "TolAsk");
    if (rc != TOLC_OK) {
      SetRc(rc);
      SetResult(pRet, "", 0);
      return TOL_RXVALID;
    }
  }
  return Wait(nullptr, ulTimeoutMs, "TolAsk", pRet);
}

APIRET APIENTRY TolWait(PCSZ, ULONG argc, PRXSTRING argv, PCSZ, PRXSTRING pRet) {
  unsigned ulTimeoutMs = 0;
  if (argc > 1) return TOL_RXINVALID;
  if (argc == 1 && IsGiven(argv[0]) && !ParseSeconds(argv[0], &ulTimeoutMs)) return TOL_RXINVALID;
  return Wait(nullptr, ulTimeoutMs, "TolWait", pRet);
}

APIRET APIENTRY TolLog(PCSZ, ULONG argc, PRXSTRING argv, PCSZ, PRXSTRING pRet) {
  if (argc != 1) return TOL_RXINVALID;
  std::string str = "!log ";
  if (argv[0].strptr) str.append(argv[0].strptr, argv[0].strlength);
  RXSTRING rx;
  MAKERXSTRING(rx, str.data(), (ULONG)str.size());
  SetNumber(pRet, Send(rx, "TolLog"));
  return TOL_RXVALID;
}

// The package's entry for RxFuncAdd: registers the functions from the
// library they were loaded from.
APIRET APIENTRY TolLoadFuncs(PCSZ, ULONG argc, PRXSTRING, PCSZ, PRXSTRING pRet) {
  if (argc != 0) return TOL_RXINVALID;
  for (const char* pszFunction : apszFunctions)
    RexxRegisterFunctionDll(pszFunction, "rxtolvane", pszFunction);
  RexxRegisterFunctionDll("TolDropFuncs", "rxtolvane", "TolDropFuncs");
  SetResult(pRet, "", 0);
  return TOL_RXVALID;
}

APIRET APIENTRY TolDropFuncs(PCSZ, ULONG argc, PRXSTRING, PCSZ, PRXSTRING pRet) {
  if (argc != 0) return TOL_RXINVALID;
  for (const char* pszFunction : apszFunctions) RexxDeregisterFunction(pszFunction);
  RexxDeregisterFunction("TolDropFuncs");
  SetResult(pRet, "", 0);
  return TOL_RXVALID;
}

void TolRegisterRexxFunctions(void) {
  RexxRegisterFunctionExe("TolSend", TolSend);
  RexxRegisterFunctionExe("TolAsk", TolAsk);
  RexxRegisterFunctionExe("TolWait", TolWait);
  RexxRegisterFunctionExe("TolLog", TolLog);
}
