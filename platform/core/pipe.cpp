// The message endpoint: a SOCK_SEQPACKET Unix socket in the private runtime
// directory. One connection is served at a time; message boundaries are
// kept by the socket type; peers of another uid are turned away unread.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "../dos.h"

namespace {

struct Pipe {
  int fdListen = -1;
  int fdConn = -1;
  int afdWake[2] = {-1, -1};
  std::atomic<bool> fClosed{false};
  std::string strPath;
  ~Pipe() {
    if (fdConn >= 0) close(fdConn);
    if (fdListen >= 0) close(fdListen);
    if (afdWake[0] >= 0) close(afdWake[0]);
    if (afdWake[1] >= 0) close(afdWake[1]);
  }
};

std::mutex mtxPipes;
std::map<HPIPE, std::shared_ptr<Pipe>> mapPipes;
HPIPE hpipeNext = 1;

std::shared_ptr<Pipe> FindPipe(HPIPE h) {
  std::lock_guard<std::mutex> lock(mtxPipes);
  auto it = mapPipes.find(h);
  return it == mapPipes.end() ? nullptr : it->second;
}

APIRET FromErrno(int e) {
  switch (e) {
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOENT: return ERROR_PATH_NOT_FOUND;
    case ENOMEM:
    case ENOBUFS: return ERROR_NOT_ENOUGH_MEMORY;
    case EPIPE:
    case ECONNRESET: return ERROR_BROKEN_PIPE;
    case EBADF:
    case EINVAL: return ERROR_INVALID_HANDLE;
    default: return (APIRET)(10000 + e);  // the system's own number, offset
  }
}

}  // namespace

APIRET DosCreateNPipe(const char* pszName, HPIPE* phPipe, ULONG, ULONG, ULONG, ULONG, ULONG) {
  // "\pipe\tolvane" -> $RUNTIME/pipe/tolvane
  const char* pszBase = std::strrchr(pszName, '\\');
  pszBase = pszBase ? pszBase + 1 : pszName;
  char szRuntime[PATH_MAX], szWhy[PATH_MAX + 100];
  if (!TolRuntimeDir(szRuntime, sizeof szRuntime, szWhy, sizeof szWhy)) return ERROR_ACCESS_DENIED;
  std::string strDir = std::string(szRuntime) + "/pipe";
  if (mkdir(strDir.c_str(), 0700) != 0 && errno != EEXIST) return FromErrno(errno);
  struct stat st;
  if (lstat(strDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077))
    return ERROR_ACCESS_DENIED;
  auto pp = std::make_shared<Pipe>();
  pp->strPath = strDir + "/" + pszBase;
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  if (pp->strPath.size() >= sizeof sa.sun_path) return ERROR_INVALID_PARAMETER;
  std::memcpy(sa.sun_path, pp->strPath.c_str(), pp->strPath.size() + 1);
  pp->fdListen = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (pp->fdListen < 0) return FromErrno(errno);
  if (pipe2(pp->afdWake, O_CLOEXEC) != 0) return FromErrno(errno);
  // Only the holder of the instance lock gets here, so a socket file left
  // behind by a monitor that died is ours to replace.
  unlink(pp->strPath.c_str());
  mode_t maskOld = umask(077);
  int rc = bind(pp->fdListen, (sockaddr*)&sa, sizeof sa);
  int e = errno;
  umask(maskOld);
  if (rc != 0) return FromErrno(e);
  chmod(pp->strPath.c_str(), 0600);
  if (listen(pp->fdListen, SOMAXCONN) != 0) return FromErrno(errno);
  std::lock_guard<std::mutex> lock(mtxPipes);
  HPIPE h = hpipeNext++;
  mapPipes[h] = pp;
  *phPipe = h;
  return NO_ERROR;
}

APIRET DosConnectNPipeEx(HPIPE hpipe, ULONG* pulPeerUid) {
  std::shared_ptr<Pipe> pp = FindPipe(hpipe);
  if (!pp || pp->fClosed) return ERROR_BROKEN_PIPE;
  for (;;) {
    // Clients usually queue up faster than they are served: take the next
    // one without waiting, and wait only when there is none.
    int fd = accept4(pp->fdListen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return FromErrno(errno);
      pollfd afd[2] = {{pp->fdListen, POLLIN, 0}, {pp->afdWake[0], POLLIN, 0}};
      int n = poll(afd, 2, -1);
      if (pp->fClosed) return ERROR_BROKEN_PIPE;
      if (n < 0 && errno != EINTR) return FromErrno(errno);
      continue;
    }
    if (pp->fClosed) {
      close(fd);
      return ERROR_BROKEN_PIPE;
    }
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != getuid()) {
      close(fd);
      if (pulPeerUid) *pulPeerUid = (ULONG)cred.uid;
      return ERROR_ACCESS_DENIED;
    }
    pp->fdConn = fd;
    return NO_ERROR;
  }
}

APIRET DosConnectNPipe(HPIPE hpipe) { return DosConnectNPipeEx(hpipe, nullptr); }

APIRET DosRead(HPIPE hpipe, PVOID pBuffer, ULONG cbRead, ULONG* pcbActual) {
  *pcbActual = 0;
  std::shared_ptr<Pipe> pp = FindPipe(hpipe);
  if (!pp || pp->fdConn < 0) return ERROR_PIPE_NOT_CONNECTED;
  ssize_t cb = recv(pp->fdConn, pBuffer, cbRead, MSG_TRUNC | MSG_DONTWAIT);
  if (cb < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
    // Nothing written yet: wait for it, but not for ever.
    pollfd afd[2] = {{pp->fdConn, POLLIN, 0}, {pp->afdWake[0], POLLIN, 0}};
    int n;
    do {
      n = poll(afd, 2, TOL_PIPE_READ_DEADLINE);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return FromErrno(errno);
    if (n == 0) return ERROR_TIMEOUT;
    if (pp->fClosed) return ERROR_BROKEN_PIPE;
    cb = recv(pp->fdConn, pBuffer, cbRead, MSG_TRUNC | MSG_DONTWAIT);
  }
  if (cb < 0) {
    // A peer that went away before writing anything reads as no bytes.
    if (errno == ECONNRESET) return NO_ERROR;
    return FromErrno(errno);
  }
  if ((size_t)cb > cbRead) {
    *pcbActual = cbRead;
    return ERROR_MORE_DATA;
  }
  *pcbActual = (ULONG)cb;
  return NO_ERROR;
}

APIRET DosWrite(HPIPE hpipe, const void* pBuffer, ULONG cbWrite, ULONG* pcbActual) {
  *pcbActual = 0;
  std::shared_ptr<Pipe> pp = FindPipe(hpipe);
  if (!pp || pp->fdConn < 0) return ERROR_PIPE_NOT_CONNECTED;
  ssize_t cb = send(pp->fdConn, pBuffer, cbWrite, MSG_NOSIGNAL);
  if (cb < 0) return FromErrno(errno);
  *pcbActual = (ULONG)cb;
  return NO_ERROR;
}

APIRET DosDisConnectNPipe(HPIPE hpipe) {
  std::shared_ptr<Pipe> pp = FindPipe(hpipe);
  if (!pp) return ERROR_INVALID_HANDLE;
  if (pp->fdConn >= 0) {
    close(pp->fdConn);
    pp->fdConn = -1;
  }
  return NO_ERROR;
}

APIRET DosClose(HPIPE hpipe) {
  std::shared_ptr<Pipe> pp;
  {
    std::lock_guard<std::mutex> lock(mtxPipes);
    auto it = mapPipes.find(hpipe);
    if (it == mapPipes.end()) return ERROR_INVALID_HANDLE;
    pp = it->second;
    mapPipes.erase(it);
  }
  pp->fClosed = true;
  unlink(pp->strPath.c_str());
  char c = 1;
  ssize_t n = write(pp->afdWake[1], &c, 1);
  (void)n;
  // The descriptors close when the serving thread lets go of the pipe.
  return NO_ERROR;
}
