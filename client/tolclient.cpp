// The client side of the endpoint, shared by the command-line client and the
// REXX function package.
#include "tolclient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "../platform/runtimedir.h"

// Per thread: script threads of the monitor use the client at the same time.
static thread_local char szLastWhy[PATH_MAX + 128];

int TolClientEndpoint(char* pszPath, size_t cbPath, char* pszWhy, size_t cbWhy) {
  char szDir[PATH_MAX];
  if (!TolRuntimeDir(szDir, sizeof szDir, pszWhy, (ULONG)cbWhy)) return 0;
  int n = std::snprintf(pszPath, cbPath, "%s/pipe/tolvane", szDir);
  return n > 0 && (size_t)n < cbPath;
}

static int Connect(int* pfd) {
  char szPath[PATH_MAX];
  if (!TolClientEndpoint(szPath, sizeof szPath, szLastWhy, sizeof szLastWhy)) return TOLC_REFUSED;
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  if (std::strlen(szPath) >= sizeof sa.sun_path) return TOLC_NOMONITOR;
  std::strcpy(sa.sun_path, szPath);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return TOLC_IOERROR;
  if (connect(fd, (sockaddr*)&sa, sizeof sa) != 0) {
    std::snprintf(szLastWhy, sizeof szLastWhy, "%s: %s", szPath, std::strerror(errno));
    close(fd);
    return TOLC_NOMONITOR;
  }
  *pfd = fd;
  return TOLC_OK;
}

int TolClientSend(const char* pMsg, size_t cbMsg, char* pReply, size_t cbReply,
                  size_t* pcbReply) {
  if (pcbReply) *pcbReply = 0;
  if (cbMsg > TOLC_MSGMAX) return TOLC_TOOLONG;
  int fd = -1;
  int rc = Connect(&fd);
  if (rc != TOLC_OK) return rc;
  // An empty message is a packet of no bytes, which the monitor reads as an
  // empty log line.
  if (send(fd, pMsg, cbMsg, MSG_NOSIGNAL) != (ssize_t)cbMsg) {
    std::snprintf(szLastWhy, sizeof szLastWhy, "send: %s", std::strerror(errno));
    close(fd);
    return TOLC_IOERROR;
  }
  if (pReply && cbReply > 0) {
    // The monitor writes its reply, if any, and then disconnects.
    ssize_t n;
    do {
      n = recv(fd, pReply, cbReply - 1, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) n = 0;
    pReply[n] = 0;
    if (pcbReply) *pcbReply = (size_t)n;
  }
  close(fd);
  return TOLC_OK;
}

int TolClientWaitAnswer(char** ppszAnswer, size_t* pcbAnswer, unsigned ulPollMs,
                        unsigned ulTimeoutMs) {
  *ppszAnswer = nullptr;
  auto tpEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(ulTimeoutMs);
  char* pBuf = (char*)std::malloc(TOLC_MSGMAX + 1);
  if (!pBuf) return TOLC_IOERROR;
  for (;;) {
    size_t cb = 0;
    int rc = TolClientSend("!dialogwait", 11, pBuf, TOLC_MSGMAX + 1, &cb);
    if (rc != TOLC_OK) {
      std::free(pBuf);
      return rc;
    }
    if (cb >= 3 && std::memcmp(pBuf, "dc=", 3) == 0) {
      std::memmove(pBuf, pBuf + 3, cb - 3);
      pBuf[cb - 3] = 0;
      *ppszAnswer = pBuf;
      if (pcbAnswer) *pcbAnswer = cb - 3;
      return TOLC_OK;
    }
    if (ulTimeoutMs && std::chrono::steady_clock::now() >= tpEnd) {
      std::free(pBuf);
      return TOLC_TIMEOUT;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ulPollMs));
  }
}

const char* TolClientError(int rc) {
  static thread_local char szText[sizeof szLastWhy + 64];
  switch (rc) {
    case TOLC_OK: return "ok";
    case TOLC_NOMONITOR:
      std::snprintf(szText, sizeof szText, "no display monitor is running (%s)", szLastWhy);
      return szText;
    case TOLC_REFUSED:
      std::snprintf(szText, sizeof szText, "runtime directory refused: %s", szLastWhy);
      return szText;
    case TOLC_IOERROR:
      std::snprintf(szText, sizeof szText, "connection to the display monitor failed (%s)",
                    szLastWhy);
      return szText;
    case TOLC_TIMEOUT: return "no answer from the display monitor in time";
    case TOLC_TOOLONG: return "message longer than 60000 bytes";
  }
  return "unknown error";
}
