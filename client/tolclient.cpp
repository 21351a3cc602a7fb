// The client side of the endpoint, shared by the command-line client and the
// REXX function package. Every blocking step waits no longer than what is
// left of the caller's time limit.
#include "tolclient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Only the list of page requests, which needs nothing of the monitor.
#define TOL_PAGE_REQUESTS_ONLY
#include "../displaymonitor/pagekinds.h"
#include "../platform/runtimedir.h"
#include "../platform/toltr.h"

// Per thread: script threads of the monitor use the client at the same time.
static thread_local char szLastWhy[PATH_MAX + 128];

// ---------------------------------------------------------------- deadlines

static long long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// 0: no limit; otherwise the moment (NowMs) at which it passes.
static long long DeadlineOf(unsigned ulTimeoutMs) {
  return ulTimeoutMs ? NowMs() + ulTimeoutMs : 0;
}

// Milliseconds left for poll: -1 without limit, 0 once passed.
static int MsLeft(long long llDeadline) {
  if (!llDeadline) return -1;
  long long ll = llDeadline - NowMs();
  return ll <= 0 ? 0 : (ll > INT_MAX ? INT_MAX : (int)ll);
}

// Waits until fd is ready for ev; TOLC_TIMEOUT when the limit passes first.
static int WaitReady(int fd, short ev, long long llDeadline) {
  for (;;) {
    pollfd pfd{fd, ev, 0};
    int n = poll(&pfd, 1, MsLeft(llDeadline));
    if (n > 0) return TOLC_OK;
    if (n == 0) return TOLC_TIMEOUT;
    if (errno != EINTR) return TOLC_GONE;
  }
}

static void SleepUs(unsigned ulUs) {
  timespec ts{(time_t)(ulUs / 1000000), (long)(ulUs % 1000000) * 1000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

static void SleepMs(unsigned ulMs) {
  timespec ts{(time_t)(ulMs / 1000), (long)(ulMs % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// ---------------------------------------------------------------- one connection

int TolClientEndpoint(char* pszPath, size_t cbPath, char* pszWhy, size_t cbWhy) {
  char szDir[PATH_MAX];
  if (!TolRuntimeDir(szDir, sizeof szDir, pszWhy, (ULONG)cbWhy)) return 0;
  int n = std::snprintf(pszPath, cbPath, "%s/pipe/tolvane", szDir);
  return n > 0 && (size_t)n < cbPath;
}

static int Connect(int* pfd, long long llDeadline) {
  char szPath[PATH_MAX], szWhy[PATH_MAX + 64];
  if (!TolClientEndpoint(szPath, sizeof szPath, szWhy, sizeof szWhy)) {
    std::snprintf(szLastWhy, sizeof szLastWhy, TolTr("Client", "runtime directory refused: %s"),
                  szWhy);
    return TOLC_NOMONITOR;
  }
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  if (std::strlen(szPath) >= sizeof sa.sun_path) {
    std::snprintf(szLastWhy, sizeof szLastWhy, TolTr("Client", "%s: path too long"), szPath);
    return TOLC_NOMONITOR;
  }
  std::strcpy(sa.sun_path, szPath);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    std::snprintf(szLastWhy, sizeof szLastWhy, "socket: %s", std::strerror(errno));
    return TOLC_NOMONITOR;
  }
  // A full backlog (a monitor that is busy) makes the connect fail for now
  // rather than block: try again until the limit. The wait before the next
  // try grows from a tenth of a millisecond to one: a busy monitor drains
  // its backlog in about a millisecond, and a client that always slept that
  // long would leave it idle meanwhile.
  unsigned ulWaitUs = 100;
  while (connect(fd, (sockaddr*)&sa, sizeof sa) != 0) {
    if (errno == EINTR) continue;
    if (errno == EAGAIN && MsLeft(llDeadline) != 0) {
      SleepUs(ulWaitUs);
      ulWaitUs = ulWaitUs < 1000 ? ulWaitUs * 2 : 1000;
      continue;
    }
    int e = errno;
    close(fd);
    if (e == EAGAIN) {
      std::snprintf(szLastWhy, sizeof szLastWhy, "%s",
                    TolTr("Client", "the monitor is busy and took no connection"));
      return TOLC_TIMEOUT;
    }
    std::snprintf(szLastWhy, sizeof szLastWhy, "%s: %s", szPath, std::strerror(e));
    return TOLC_NOMONITOR;
  }
  *pfd = fd;
  return TOLC_OK;
}

static int SendPacket(int fd, const char* p, size_t cb, long long llDeadline) {
  for (;;) {
    ssize_t n = send(fd, p, cb, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n == (ssize_t)cb) return TOLC_OK;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      int rc = WaitReady(fd, POLLOUT, llDeadline);
      if (rc == TOLC_TIMEOUT)
        std::snprintf(szLastWhy, sizeof szLastWhy, "%s",
                      TolTr("Client", "the monitor took no message in time"));
      if (rc != TOLC_OK) return rc;
      continue;
    }
    std::snprintf(szLastWhy, sizeof szLastWhy, "send: %s", std::strerror(errno));
    return TOLC_GONE;
  }
}

// Reads the next packet: TOLC_OK with *pcb bytes (NUL added), or *pfEnd when
// the monitor closed the connection without one more.
static int ReadPacket(int fd, char* pBuf, size_t cbBuf, size_t* pcb, bool* pfEnd,
                      long long llDeadline) {
  *pcb = 0;
  *pfEnd = false;
  for (;;) {
    int rc = WaitReady(fd, POLLIN, llDeadline);
    if (rc == TOLC_TIMEOUT)
      std::snprintf(szLastWhy, sizeof szLastWhy, "%s",
                    TolTr("Client", "no answer from the display monitor in time"));
    if (rc != TOLC_OK) return rc;
    // Once poll has reported data or the end, everything the monitor wrote
    // before closing is queued, so the receive sees it.
    ssize_t n = recv(fd, pBuf, cbBuf - 1, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n < 0 && errno != ECONNRESET) {
      std::snprintf(szLastWhy, sizeof szLastWhy, "recv: %s", std::strerror(errno));
      return TOLC_GONE;
    }
    if (n <= 0) {
      *pfEnd = true;
      pBuf[0] = 0;
      return TOLC_OK;
    }
    pBuf[n] = 0;
    *pcb = (size_t)n;
    return TOLC_OK;
  }
}

int TolClientSendEx(const char* pMsg, size_t cbMsg, char* pReply, size_t cbReply, size_t* pcbReply,
                    unsigned ulTimeoutMs) {
  if (pcbReply) *pcbReply = 0;
  if (cbMsg > TOLC_MSGMAX) {
    std::snprintf(szLastWhy, sizeof szLastWhy, TolTr("Client", "message longer than %d bytes"),
                  TOLC_MSGMAX);
    return TOLC_TOOLONG;
  }
  long long llDeadline = DeadlineOf(ulTimeoutMs);
  int fd = -1;
  int rc = Connect(&fd, llDeadline);
  if (rc != TOLC_OK) return rc;
  // An empty message is a packet of no bytes, which the monitor reads as an
  // empty log line.
  rc = SendPacket(fd, pMsg, cbMsg, llDeadline);
  if (rc == TOLC_OK && pReply && cbReply > 0) {
    // The monitor writes its reply, if any, and then disconnects.
    size_t cb = 0;
    bool fEnd = false;
    rc = ReadPacket(fd, pReply, cbReply, &cb, &fEnd, llDeadline);
    if (pcbReply) *pcbReply = cb;
  }
  close(fd);
  return rc;
}

int TolClientSend(const char* pMsg, size_t cbMsg, char* pReply, size_t cbReply, size_t* pcbReply) {
  return TolClientSendEx(pMsg, cbMsg, pReply, cbReply, pcbReply, 0);
}

// ---------------------------------------------------------------- asking

static bool StartsWith(const char* pMsg, size_t cbMsg, const char* pszKeyword) {
  size_t cch = std::strlen(pszKeyword);
  return cbMsg >= cch && std::memcmp(pMsg, pszKeyword, cch) == 0;
}

// The page requests that have an answer, as the monitor's dispatcher matches
// them: the keyword over its own length.
int TolClientIsPageRequest(const char* pMsg, size_t cbMsg) {
  for (const TOLPAGEREQUEST& req : aTolPageRequests)
    if (req.fAnswers && StartsWith(pMsg, cbMsg, req.pszKeyword)) return 1;
  return 0;
}

int TolClientIsDialogWait(const char* pMsg, size_t cbMsg) {
  return StartsWith(pMsg, cbMsg, "!dialogwait");
}

// A two-panel page's answer refused (a text too long for one line of the
// table below).
static const char szReasonTwoPanel[] =
    TolTrNoop("Refusal",
              "\"%s\" is not every item of this list in order, \"#\"-separated, unchecked ones "
              "after \"!\" (or empty for Cancel)");

// The monitor's reasons that carry values, each made from one of these
// texts with the values in place of its "%s" (the monitor makes them from
// the same texts).
static const char* const apszReasonTemplates[] = {
    TolTrNoop("Refusal", "a %s page is already open"),
    TolTrNoop("Refusal", "no page waits for an answer with the id %s"),
    TolTrNoop("Refusal", "\"%s\" is not one of the choices (%s)"),
    TolTrNoop("Refusal", "\"%s\" is not items of this list joined with \";\" in list order"),
    TolTrNoop("Refusal", "\"%s\" is not an item of this list"),
    szReasonTwoPanel,
    TolTrNoop("Refusal", "the path is longer than the %s characters a reply holds"),
};
#define REASON_VALUES_MAX 2  // "%s" in a template

// The values of pszReason made from pszTemplate, each one up to the
// leftmost place of the text that follows it; false when the reason is not
// made from it.
static bool ReasonValues(const std::string& strReason, const std::string& strTemplate,
                         std::string* pastrValues) {
  std::vector<std::string> aPieces;  // the texts around the values
  for (size_t i = 0;;) {
    size_t iValue = strTemplate.find("%s", i);
    aPieces.push_back(strTemplate.substr(i, iValue - i));
    if (iValue == std::string::npos) break;
    i = iValue + 2;
  }
  size_t cValues = aPieces.size() - 1;
  const std::string& strLast = aPieces.back();
  if (cValues == 0 || cValues > REASON_VALUES_MAX || strReason.rfind(aPieces[0], 0) != 0 ||
      strReason.size() < aPieces[0].size() + strLast.size() ||
      strReason.compare(strReason.size() - strLast.size(), strLast.size(), strLast) != 0)
    return false;
  size_t iAt = aPieces[0].size(), iEnd = strReason.size() - strLast.size();
  for (size_t n = 1; n < cValues; n++) {
    size_t iFound = strReason.find(aPieces[n], iAt);
    if (iFound == std::string::npos || iFound + aPieces[n].size() > iEnd) return false;
    pastrValues[n - 1] = strReason.substr(iAt, iFound - iAt);
    iAt = iFound + aPieces[n].size();
  }
  if (iAt > iEnd) return false;
  pastrValues[cValues - 1] = strReason.substr(iAt, iEnd - iAt);
  return true;
}

const char* TolClientShownReason(const char* pszReason) {
  static thread_local char szShown[sizeof szLastWhy];
  const char* pszFixed = TolTr("Refusal", pszReason);
  if (pszFixed != pszReason) return pszFixed;
  for (const char* pszTemplate : apszReasonTemplates) {
    std::string astrValues[REASON_VALUES_MAX];
    if (!ReasonValues(pszReason, pszTemplate, astrValues)) continue;
    // The translation has the template's conversions (the catalogue drops
    // any other): one "%s" for each value.
    std::snprintf(szShown, sizeof szShown, TolTr("Refusal", pszTemplate), astrValues[0].c_str(),
                  astrValues[1].c_str());
    return szShown;
  }
  return pszReason;
}

// "no=N reason": the code and the reason for users.
static int Refused(const char* pszPacket) {
  char* pEnd = nullptr;
  long n = std::strtol(pszPacket + 3, &pEnd, 10);
  if (pEnd == pszPacket + 3 || n <= 0 || n > 255) n = TOLC_GONE;
  while (pEnd && *pEnd == ' ') pEnd++;
  std::snprintf(szLastWhy, sizeof szLastWhy, "%s",
                pEnd && *pEnd ? TolClientShownReason(pEnd) : TolTr("Client", "refused"));
  return (int)n;
}

static int TakeAnswer(char* pBuf, size_t cb, char** ppszAnswer, size_t* pcbAnswer) {
  std::memmove(pBuf, pBuf + 3, cb - 3);
  pBuf[cb - 3] = 0;
  *ppszAnswer = pBuf;
  if (pcbAnswer) *pcbAnswer = cb - 3;
  return TOLC_OK;
}

// The replies of a bound request: "ok" at once, then "dc=" and the answer or
// "no=" with a code. Nothing at all comes from a monitor that takes
// "!bound" for a log line.
static int ReadBoundReplies(int fd, char* pBuf, char** ppszAnswer, size_t* pcbAnswer,
                            long long llDeadline) {
  bool fTaken = false;
  for (;;) {
    size_t cb = 0;
    bool fEnd = false;
    int rc = ReadPacket(fd, pBuf, TOLC_MSGMAX + 1, &cb, &fEnd, llDeadline);
    if (rc != TOLC_OK) return rc;
    if (fEnd && !fTaken) {
      std::snprintf(
          szLastWhy, sizeof szLastWhy, "%s",
          TolTr("Client",
                "the display monitor does not understand bound requests (it is older than "
                "this client; ask the old way with --legacy)"));
      return TOLC_OLDMONITOR;
    }
    if (fEnd) {
      std::snprintf(szLastWhy, sizeof szLastWhy, "%s",
                    TolTr("Client", "the page went away without an answer (the monitor has gone)"));
      return TOLC_GONE;
    }
    if (cb >= 3 && std::memcmp(pBuf, "dc=", 3) == 0)
      return TakeAnswer(pBuf, cb, ppszAnswer, pcbAnswer);
    if (cb >= 3 && std::memcmp(pBuf, "no=", 3) == 0) return Refused(pBuf);
    if (cb == 2 && std::memcmp(pBuf, "ok", 2) == 0) {
      fTaken = true;
      continue;
    }
    std::snprintf(
        szLastWhy, sizeof szLastWhy, "%s",
        TolTr("Client", "the display monitor answered a bound request with something else"));
    return TOLC_OLDMONITOR;
  }
}

int TolClientAsk(const char* pMsg, size_t cbMsg, char** ppszAnswer, size_t* pcbAnswer,
                 unsigned ulTimeoutMs) {
  *ppszAnswer = nullptr;
  const size_t cbPrefix = sizeof TOLC_BOUNDPREFIX - 1;
  if (cbMsg + cbPrefix > TOLC_MSGMAX) {
    std::snprintf(
        szLastWhy, sizeof szLastWhy,
        TolTr("Client", "message longer than %d bytes, what a bound request leaves for it"),
        (int)(TOLC_MSGMAX - cbPrefix));
    return TOLC_TOOLONG;
  }
  if (!TolClientIsPageRequest(pMsg, cbMsg)) {
    std::snprintf(szLastWhy, sizeof szLastWhy, "%s",
                  TolTr("Client", "not a page request that has an answer"));
    return TOLC_USAGE;
  }
  char* pBuf = (char*)std::malloc(TOLC_MSGMAX + 1);
  if (!pBuf) return TOLC_GONE;
  std::memcpy(pBuf, TOLC_BOUNDPREFIX, cbPrefix);
  std::memcpy(pBuf + cbPrefix, pMsg, cbMsg);
  long long llDeadline = DeadlineOf(ulTimeoutMs);
  int fd = -1;
  int rc = Connect(&fd, llDeadline);
  if (rc == TOLC_OK) {
    rc = SendPacket(fd, pBuf, cbPrefix + cbMsg, llDeadline);
    if (rc == TOLC_OK) rc = ReadBoundReplies(fd, pBuf, ppszAnswer, pcbAnswer, llDeadline);
    // Closing the connection of a question that is still open tells the
    // monitor that nobody waits for it any more: the page goes.
    close(fd);
  }
  if (!*ppszAnswer) std::free(pBuf);
  return rc;
}

int TolClientWaitAnswer(char** ppszAnswer, size_t* pcbAnswer, unsigned ulPollMs,
                        unsigned ulTimeoutMs) {
  *ppszAnswer = nullptr;
  long long llDeadline = DeadlineOf(ulTimeoutMs);
  char* pBuf = (char*)std::malloc(TOLC_MSGMAX + 1);
  if (!pBuf) return TOLC_GONE;
  for (;;) {
    size_t cb = 0;
    int rc = TolClientSendEx(
        "!dialogwait", 11, pBuf, TOLC_MSGMAX + 1, &cb,
        llDeadline ? (unsigned)(MsLeft(llDeadline) > 0 ? MsLeft(llDeadline) : 1) : 0);
    if (rc != TOLC_OK) {
      std::free(pBuf);
      return rc;
    }
    if (cb >= 3 && std::memcmp(pBuf, "dc=", 3) == 0)
      return TakeAnswer(pBuf, cb, ppszAnswer, pcbAnswer);
    int msLeft = MsLeft(llDeadline);
    if (msLeft == 0) {
      std::free(pBuf);
      std::snprintf(szLastWhy, sizeof szLastWhy, "%s",
                    TolTr("Client", "no answer from the display monitor in time"));
      return TOLC_TIMEOUT;
    }
    SleepMs(msLeft > 0 && (unsigned)msLeft < ulPollMs ? (unsigned)msLeft : ulPollMs);
  }
}

const char* TolClientError(int rc) {
  static thread_local char szText[sizeof szLastWhy + 64];
  switch (rc) {
    case TOLC_OK: return "ok";
    case TOLC_NOMONITOR:
      std::snprintf(
          szText, sizeof szText,
          TolTr("Client", "no display monitor is running for this runtime directory (%s)"),
          szLastWhy);
      return szText;
    case TOLC_TOOLONG:
    case TOLC_TIMEOUT:
    case TOLC_USAGE:
    case TOLC_OLDMONITOR:
    case TOLC_GONE: return szLastWhy;
    case TOLC_OPEN:
    case TOLC_UNANSWERED:
      std::snprintf(szText, sizeof szText, TolTr("Client", "refused: %s"), szLastWhy);
      return szText;
  }
  std::snprintf(szText, sizeof szText, TolTr("Client", "error %d: %s"), rc, szLastWhy);
  return szText;
}
