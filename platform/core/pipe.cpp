// The message endpoint: a SOCK_SEQPACKET Unix socket in the private runtime
// directory, served by an event loop over the listening socket and every
// open connection. Message boundaries are kept by the socket type; peers of
// another uid are turned away unread; a client that sends nothing is cut off
// at its own deadline without holding up the others.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <vector>
#include <memory>
#include <mutex>
#include <string>

#include "../dos.h"
#include "handles.h"

namespace {

typedef std::chrono::steady_clock Clock;

// Connections the socket holds before the endpoint takes them.
constexpr int kBacklog = 64;

enum ConnState {
  CS_READING,  // waiting for its message, until tpDue
  CS_SERVING,  // its message is with the caller
  CS_HELD,     // kept open for a later answer; watched for the client going
  CS_CLOSING,  // to be closed at tpDue
  CS_LINGER,   // an answer written: closed when the client goes, at the latest at tpDue
};

struct Conn {
  int fd = -1;
  ConnState state = CS_READING;
  Clock::time_point tpDue;
  bool fHungUp = false;
  // Worth a look in the next pass: new, changed, or reported by poll. Only
  // those are read, so that many idle connections cost nothing per message.
  bool fReady = true;
};

struct Pipe {
  int fdListen = -1;
  int afdWake[2] = {-1, -1};
  std::atomic<bool> fClosed{false};
  std::string strPath;
  // Guards the connections: other threads write answers and ask for closes
  // while the loop polls. Only the loop thread closes descriptors.
  std::mutex mtx;
  std::map<HCONN, Conn> mapConns;
  HCONN hconnNext = 1;
  std::deque<PIPEEVENT> qEvents;      // found, not yet handed out
  std::deque<std::string> qMessages;  // the message of each NPE_MESSAGE in qEvents
  bool fListenPaused = false;         // out of descriptors: accept later
  size_t nServingMax = 0;             // connections not held, at most
  size_t nHeldMax = 0;                // held connections, at most
  uid_t uidOwn = 0;                   // the only peer taken
  // The loop is in poll, the lock let go: a change from another thread must
  // wake it. Outside poll the loop looks at every change in its next pass,
  // so a change made meanwhile (the serving thread's own, after each
  // message) costs no write to the wake pipe.
  bool fPolling = false;
  // Where the pass that handed out its first message straight away goes on,
  // 0 when the next call begins a new pass.
  HCONN hconnResume = 0;
  ~Pipe() {
    for (auto& [h, c] : mapConns)
      if (c.fd >= 0) close(c.fd);
    if (fdListen >= 0) close(fdListen);
    if (afdWake[0] >= 0) close(afdWake[0]);
    if (afdWake[1] >= 0) close(afdWake[1]);
  }
};

pmcore::HandleTable<HPIPE, Pipe> tabPipes;

std::shared_ptr<Pipe> FindPipe(HPIPE h) { return pmcore::FindHandle(&tabPipes, h); }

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

// The connections the endpoint keeps take at most three eighths of the
// descriptors the process may open, however many clients come, so that the
// monitor's own files, scripts and commands always find some.
void SetLimits(Pipe* pp) {
  size_t nFiles = 1024;
  rlimit rl{};
  if (getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) nFiles = rl.rlim_cur;
  pp->nServingMax = std::clamp<size_t>(nFiles / 4, 8, 128);
  pp->nHeldMax = std::clamp<size_t>(nFiles / 8, 4, 64);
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
  pp->uidOwn = getuid();
  SetLimits(pp.get());
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  if (pp->strPath.size() >= sizeof sa.sun_path) return ERROR_INVALID_PARAMETER;
  std::memcpy(sa.sun_path, pp->strPath.c_str(), pp->strPath.size() + 1);
  pp->fdListen = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (pp->fdListen < 0) return FromErrno(errno);
  if (pipe2(pp->afdWake, O_CLOEXEC | O_NONBLOCK) != 0) return FromErrno(errno);
  // Only the holder of the instance lock gets here, so a socket file left
  // behind by a monitor that died is ours to replace.
  unlink(pp->strPath.c_str());
  mode_t maskOld = umask(077);
  int rc = bind(pp->fdListen, (sockaddr*)&sa, sizeof sa);
  int e = errno;
  umask(maskOld);
  if (rc != 0) return FromErrno(e);
  chmod(pp->strPath.c_str(), 0600);
  // A short backlog: clients that find it full wait and try again, rather
  // than queue up behind one another a whole flood that a page request
  // would then wait behind.
  if (listen(pp->fdListen, kBacklog) != 0) return FromErrno(errno);
  *phPipe = pmcore::AddHandle(&tabPipes, pp);
  return NO_ERROR;
}

namespace {

// Wakes the loop so that it looks at the connections again.
void Wake(Pipe* pp) {
  {
    std::lock_guard<std::mutex> lock(pp->mtx);
    if (!pp->fPolling && !pp->fClosed) return;
  }
  char c = 1;
  ssize_t n = write(pp->afdWake[1], &c, 1);
  (void)n;
}

void DrainWake(Pipe* pp) {
  char ab[64];
  while (read(pp->afdWake[0], ab, sizeof ab) > 0) {
  }
}

// A closed connection makes room for the listener, if it had paused for
// want of descriptors. Returns the connection after it.
std::map<HCONN, Conn>::iterator CloseConn(Pipe* pp, std::map<HCONN, Conn>::iterator it) {
  if (it->second.fd >= 0) close(it->second.fd);
  pp->fListenPaused = false;
  return pp->mapConns.erase(it);
}

void PushEvent(Pipe* pp, ULONG ulEvent, HCONN hconn, APIRET rc, const char* p, size_t cb) {
  PIPEEVENT ev{};
  ev.ulEvent = ulEvent;
  ev.hconn = hconn;
  ev.rc = rc;
  ev.cbMessage = (ULONG)cb;
  pp->qEvents.push_back(ev);
  pp->qMessages.emplace_back(p ? std::string(p, cb) : std::string());
}

// The connections that are not held for an answer; the endpoint takes at
// most nServingMax of them, the rest wait in the socket's backlog, so a
// flood of clients cannot use up the descriptors the monitor needs.
size_t CountServing(Pipe* pp) {
  size_t n = 0;
  for (auto& [h, c] : pp->mapConns) n += c.state != CS_HELD;
  return n;
}

// A client that has connected writes its message a few microseconds later;
// one that has been silent this long while another waits is taken for one
// that will not write. Half the time a waiting client may be held up.
constexpr auto kGiveWayAfter = std::chrono::milliseconds(25);

// When a connection still waiting for its message may give way to another.
Clock::time_point GiveWayAt(const Conn& c) {
  return c.tpDue - std::chrono::milliseconds(TOL_PIPE_READ_DEADLINE) + kGiveWayAfter;
}

// The first moment a connection in the table may give way; max() when none
// is waiting for its message.
Clock::time_point FirstGiveWay(Pipe* pp) {
  Clock::time_point tp = Clock::time_point::max();
  for (auto& [h, c] : pp->mapConns)
    if (c.state == CS_READING) tp = std::min(tp, GiveWayAt(c));
  return tp;
}

bool ClientWaiting(Pipe* pp) {
  pollfd pfd{pp->fdListen, POLLIN, 0};
  return poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLIN);
}

// The oldest connection whose client has sent nothing for kGiveWayAfter; one
// whose message has come meanwhile is left to be read. end() when there is
// none.
std::map<HCONN, Conn>::iterator OldestSilent(Pipe* pp, const Clock::time_point& tpNow) {
  for (auto it = pp->mapConns.begin(); it != pp->mapConns.end(); ++it) {
    if (it->second.state != CS_READING || GiveWayAt(it->second) > tpNow) continue;
    pollfd pfd{it->second.fd, POLLIN, 0};
    if (poll(&pfd, 1, 0) > 0) {
      it->second.fReady = true;
      continue;
    }
    return it;
  }
  return pp->mapConns.end();
}

// Takes the pending clients; clients usually queue up faster than they are
// served. With the table full, a waiting client takes the place of the
// oldest silent connection: clients that connect and say nothing hold up
// nobody but each other. Called with the lock held; TRUE when it took one.
bool AcceptAll(Pipe* pp, const Clock::time_point& tpNow) {
  bool fTook = false;
  size_t nServing = CountServing(pp);
  for (;; nServing++) {
    if (nServing >= pp->nServingMax) {
      if (!ClientWaiting(pp)) return fTook;
      auto it = OldestSilent(pp, tpNow);
      if (it == pp->mapConns.end()) return fTook;
      PushEvent(pp, NPE_DROPPED, it->first, NO_ERROR, nullptr, 0);
      CloseConn(pp, it);
      nServing--;
    }
    int fd = accept4(pp->fdListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) {
        nServing--;
        continue;
      }
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
        pp->fListenPaused = true;  // try again once a connection has closed
      return fTook;
    }
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != pp->uidOwn) {
      close(fd);
      PIPEEVENT ev{};
      ev.ulEvent = NPE_REFUSED;
      ev.ulPeerUid = (ULONG)cred.uid;
      pp->qEvents.push_back(ev);
      pp->qMessages.emplace_back();
      nServing--;
      continue;
    }
    Conn c;
    c.fd = fd;
    c.tpDue = tpNow + std::chrono::milliseconds(TOL_PIPE_READ_DEADLINE);
    pp->mapConns.emplace(pp->hconnNext++, c);
    fTook = true;
  }
}

// A client connects again only after it has written on its last connection,
// which an earlier pass may have found empty and left unwatched until the
// next poll. Once a newer connection is taken, those are looked at again, so
// that a client's messages are read in the order of its connections.
void MarkArrived(Pipe* pp) {
  std::vector<pollfd> vpfd;
  std::vector<Conn*> vpc;
  for (auto& [h, c] : pp->mapConns) {
    if (c.state != CS_READING || c.fReady) continue;
    vpfd.push_back({c.fd, POLLIN, 0});
    vpc.push_back(&c);
  }
  if (vpfd.empty() || poll(vpfd.data(), vpfd.size(), 0) <= 0) return;
  for (size_t i = 0; i < vpfd.size(); i++)
    if (vpfd[i].revents) vpc[i]->fReady = true;
}

// Reads what the connections have for us and cuts off those past their
// time, in the order of the connections. A message found while no event
// waits stays where it was read, in pBuffer, and goes to the caller as
// *pevDirect (TRUE) without a copy; the pass goes on from the next
// connection at the next call. Called with the lock held; pBuffer has room
// for cbBuffer bytes.
bool ServiceConns(Pipe* pp, const Clock::time_point& tpNow, PVOID pBuffer, ULONG cbBuffer,
                  PIPEEVENT* pevDirect) {
  auto it = pp->hconnResume ? pp->mapConns.lower_bound(pp->hconnResume) : pp->mapConns.begin();
  pp->hconnResume = 0;
  while (it != pp->mapConns.end()) {
    Conn& c = it->second;
    HCONN h = it->first;
    if (c.state == CS_CLOSING) {
      it = tpNow >= c.tpDue ? CloseConn(pp, it) : std::next(it);
      continue;
    }
    if (c.state == CS_LINGER) {
      if (!c.fReady && tpNow < c.tpDue) {
        ++it;
        continue;
      }
      c.fReady = false;
      pollfd pfd{c.fd, POLLIN, 0};
      bool fGone = poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR));
      if (fGone || tpNow >= c.tpDue) {
        // A client that closes with our answer unread leaves ECONNRESET
        // behind on our end.
        int e = 0;
        socklen_t len = sizeof e;
        if (fGone && getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &e, &len) == 0 && e == ECONNRESET)
          PushEvent(pp, NPE_UNREAD, h, NO_ERROR, nullptr, 0);
        it = CloseConn(pp, it);
        continue;
      }
      ++it;
      continue;
    }
    if (c.state == CS_HELD) {
      if (!c.fHungUp && c.fReady) {
        c.fReady = false;
        pollfd pfd{c.fd, POLLIN, 0};
        if (poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR))) {
          c.fHungUp = true;
          c.state = CS_CLOSING;
          c.tpDue = tpNow;
          PushEvent(pp, NPE_HANGUP, h, NO_ERROR, nullptr, 0);
        } else if (pfd.revents & POLLIN) {
          // Anything more a held client writes is dropped, as a second
          // message on one connection always has been.
          ULONG cb = 0;
          TolReadPacket(c.fd, pBuffer, cbBuffer, &cb);
        }
      }
      ++it;
      continue;
    }
    if (c.state != CS_READING) {
      ++it;
      continue;
    }
    ULONG cb = 0;
    APIRET rc = c.fReady ? TolReadPacket(c.fd, pBuffer, cbBuffer, &cb) : ERROR_NO_DATA;
    c.fReady = false;
    if (rc == ERROR_NO_DATA) {
      if (tpNow >= c.tpDue) {
        PushEvent(pp, NPE_TIMEOUT, h, ERROR_TIMEOUT, nullptr, 0);
        it = CloseConn(pp, it);
        continue;
      }
      ++it;
      continue;
    }
    if (rc != NO_ERROR) {
      PushEvent(pp, NPE_READERROR, h, rc, nullptr, 0);
      it = CloseConn(pp, it);
      continue;
    }
    c.state = CS_SERVING;
    ++it;
    if (pp->qEvents.empty()) {
      *pevDirect = PIPEEVENT{};
      pevDirect->ulEvent = NPE_MESSAGE;
      pevDirect->hconn = h;
      pevDirect->rc = NO_ERROR;
      pevDirect->cbMessage = cb;
      pp->hconnResume = it == pp->mapConns.end() ? 0 : it->first;
      return true;
    }
    PushEvent(pp, NPE_MESSAGE, h, NO_ERROR, (const char*)pBuffer, cb);
  }
  return false;
}

// How long poll may sleep: until the earliest deadline of a reading or
// closing connection, or, with the table full, until a silent one may give
// way (tpGiveWay; max() when that does not matter).
int PollTimeout(Pipe* pp, const Clock::time_point& tpNow, const Clock::time_point& tpGiveWay) {
  bool fAny = tpGiveWay != Clock::time_point::max();
  Clock::time_point tpFirst = tpGiveWay;
  for (auto& [h, c] : pp->mapConns) {
    if (c.state != CS_READING && c.state != CS_CLOSING && c.state != CS_LINGER) continue;
    if (!fAny || c.tpDue < tpFirst) tpFirst = c.tpDue;
    fAny = true;
  }
  if (pp->fListenPaused && (!fAny || tpFirst > tpNow + std::chrono::milliseconds(10))) return 10;
  if (!fAny) return -1;
  if (tpFirst <= tpNow) return 0;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tpFirst - tpNow).count();
  return (int)ms + 1;
}

}  // namespace

APIRET DosWaitNPipeEvent(HPIPE hpipe, PIPEEVENT* pev, PVOID pBuffer, ULONG cbBuffer) {
  std::shared_ptr<Pipe> pp = FindPipe(hpipe);
  if (!pp) return ERROR_BROKEN_PIPE;
  std::vector<pollfd> vpfd;
  std::vector<HCONN> vhPolled;  // the connection of each pollfd after the first ones
  for (;;) {
    if (pp->fClosed) return ERROR_BROKEN_PIPE;
    {
      std::lock_guard<std::mutex> lock(pp->mtx);
      if (!pp->qEvents.empty()) {
        *pev = pp->qEvents.front();
        pp->qEvents.pop_front();
        std::string str = std::move(pp->qMessages.front());
        pp->qMessages.pop_front();
        if (pev->ulEvent == NPE_MESSAGE) std::memcpy(pBuffer, str.data(), str.size());
        return NO_ERROR;
      }
      Clock::time_point tpNow = Clock::now();
      // A pass that is going on takes no new clients before it has read
      // the connections it has.
      bool fGoingOn = pp->hconnResume != 0;
      if (!fGoingOn && AcceptAll(pp.get(), tpNow)) MarkArrived(pp.get());
      if (ServiceConns(pp.get(), tpNow, pBuffer, cbBuffer, pev)) return NO_ERROR;
      if (!pp->qEvents.empty() || fGoingOn) continue;
      vpfd.clear();
      vpfd.push_back({pp->afdWake[0], POLLIN, 0});
      // With the table full, a waiting client matters only once a silent
      // connection may give way to it; until then the wait ends at that
      // moment.
      Clock::time_point tpGiveWay = Clock::time_point::max();
      bool fListen = !pp->fListenPaused;
      if (fListen && CountServing(pp.get()) >= pp->nServingMax) {
        Clock::time_point tp = FirstGiveWay(pp.get());
        fListen = tp <= tpNow;
        if (!fListen) tpGiveWay = tp;
      }
      if (fListen) vpfd.push_back({pp->fdListen, POLLIN, 0});
      size_t iFirstConn = vpfd.size();
      vhPolled.clear();
      for (auto& [h, c] : pp->mapConns) {
        if (c.state == CS_READING || c.state == CS_LINGER || (c.state == CS_HELD && !c.fHungUp)) {
          vpfd.push_back({c.fd, POLLIN, 0});
          vhPolled.push_back(h);
        }
      }
      int msTimeout = PollTimeout(pp.get(), tpNow, tpGiveWay);
      // The lock is let go while waiting; a write or a close request from
      // another thread wakes the wait through the wake pipe.
      pp->fPolling = true;
      pp->mtx.unlock();
      int n = poll(vpfd.data(), vpfd.size(), msTimeout);
      int e = errno;
      pp->mtx.lock();
      pp->fPolling = false;
      if (n < 0 && e != EINTR) return FromErrno(e);
      if (n > 0 && vpfd[0].revents) DrainWake(pp.get());
      for (size_t i = iFirstConn; n > 0 && i < vpfd.size(); i++) {
        if (!vpfd[i].revents) continue;
        auto it = pp->mapConns.find(vhPolled[i - iFirstConn]);
        if (it != pp->mapConns.end()) it->second.fReady = true;
      }
    }
  }
}

APIRET DosWriteNPipeConn(HPIPE hpipe, HCONN hconn, const void* pBuffer, ULONG cbWrite) {
  std::shared_ptr<Pipe> pp = FindPipe(hpipe);
  if (!pp) return ERROR_BROKEN_PIPE;
  std::lock_guard<std::mutex> lock(pp->mtx);
  auto it = pp->mapConns.find(hconn);
  if (it == pp->mapConns.end() || it->second.fHungUp) return ERROR_BROKEN_PIPE;
  // The socket is non-blocking; a client that reads nothing still has room
  // for the few answers a connection ever carries.
  ssize_t cb;
  do {
    cb = send(it->second.fd, pBuffer, cbWrite, MSG_NOSIGNAL);
  } while (cb < 0 && errno == EINTR);
  if (cb < 0) return FromErrno(errno);
  return NO_ERROR;
}

// Changes what the serving thread does with one connection, and wakes it
// to act on the change.
template <typename FN>
static APIRET ChangeConn(HPIPE hpipe, HCONN hconn, FN fnChange) {
  std::shared_ptr<Pipe> pp = FindPipe(hpipe);
  if (!pp) return ERROR_INVALID_HANDLE;
  {
    std::lock_guard<std::mutex> lock(pp->mtx);
    auto it = pp->mapConns.find(hconn);
    if (it == pp->mapConns.end()) return ERROR_INVALID_HANDLE;
    fnChange(it->second);
    it->second.fReady = true;
  }
  Wake(pp.get());
  return NO_ERROR;
}

APIRET DosDisConnectNPipeConn(HPIPE hpipe, HCONN hconn, ULONG msecDelay) {
  return ChangeConn(hpipe, hconn, [msecDelay](auto& conn) {
    conn.state = CS_CLOSING;
    conn.tpDue = Clock::now() + std::chrono::milliseconds(msecDelay);
  });
}

APIRET DosLingerNPipeConn(HPIPE hpipe, HCONN hconn) {
  return ChangeConn(hpipe, hconn, [](auto& conn) {
    conn.state = CS_LINGER;
    conn.tpDue = Clock::now() + std::chrono::milliseconds(TOL_PIPE_READ_DEADLINE);
  });
}

APIRET DosHoldNPipeConn(HPIPE hpipe, HCONN hconn) {
  std::shared_ptr<Pipe> pp = FindPipe(hpipe);
  if (!pp) return ERROR_INVALID_HANDLE;
  {
    std::lock_guard<std::mutex> lock(pp->mtx);
    auto it = pp->mapConns.find(hconn);
    if (it == pp->mapConns.end()) return ERROR_INVALID_HANDLE;
    size_t nHeld = 0;
    for (auto& [h, c] : pp->mapConns) nHeld += c.state == CS_HELD;
    if (nHeld >= pp->nHeldMax) return ERROR_TOO_MANY_OPEN_FILES;
    if (it->second.state == CS_SERVING) it->second.state = CS_HELD;
    it->second.fReady = true;
  }
  Wake(pp.get());
  return NO_ERROR;
}

BOOL DosQueryNPipeConnAlive(HPIPE hpipe, HCONN hconn) {
  std::shared_ptr<Pipe> pp = FindPipe(hpipe);
  if (!pp) return FALSE;
  std::lock_guard<std::mutex> lock(pp->mtx);
  auto it = pp->mapConns.find(hconn);
  if (it == pp->mapConns.end() || it->second.fHungUp) return FALSE;
  pollfd pfd{it->second.fd, 0, 0};
  return !(poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR)));
}

APIRET DosClose(HPIPE hpipe) {
  std::shared_ptr<Pipe> pp = pmcore::TakeHandle(&tabPipes, hpipe);
  if (!pp) return ERROR_INVALID_HANDLE;
  pp->fClosed = true;
  unlink(pp->strPath.c_str());
  Wake(pp.get());
  // The descriptors close when the serving thread lets go of the pipe.
  return NO_ERROR;
}
