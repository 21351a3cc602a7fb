// Threads, sleeping, event semaphores, the one-shot timer and directories.
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "../dos.h"
#include "../toltr.h"
#include "handles.h"
#include "../runtimedir.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizer builds need far larger stack frames, so the caller's stack size is multiplied: 64 KiB
// asked for becomes 1 MiB.
constexpr size_t kStackFactor = 16;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr size_t kStackFactor = 16;
#else
constexpr size_t kStackFactor = 1;
#endif
#else
constexpr size_t kStackFactor = 1;
#endif

// Carries the function and its argument through the single pointer that pthread_create passes on.
// DosCreateThread allocates it, and the new thread owns it once creation succeeds.
struct ThreadStart {
  PFNTHREAD pfn;
  ULONG ulArg;
};

void* ThreadMain(void* pv) {
  std::unique_ptr<ThreadStart> ps((ThreadStart*)pv);
  ps->pfn(ps->ulArg);
  return nullptr;
}

using Clock = std::chrono::steady_clock;

// mtx guards the post count and the timer fields. No thread runs the timer: its expiry is noticed
// when a post, reset or wait calls SettleTimer.
struct Event {
  std::mutex mtx;
  std::condition_variable cv;
  ULONG ulPosts = 0;
  bool fTimer = false;  // a one-shot timer is armed
  Clock::time_point tpTimer;
  int fdLock = -1;  // named semaphores: the instance lock
};

pmcore::HandleTable<HEV, Event> tabEvents;

// The shared pointer keeps the Event alive for a caller still using it after DosCloseEventSem has
// taken the handle out of the table.
std::shared_ptr<Event> FindEvent(HEV hev) { return pmcore::FindHandle(&tabEvents, hev); }

// A timer that has expired counts as a post.
void SettleTimer(Event* pe) {
  // The caller must hold mtx. Disarming along with the count makes one expiry add exactly one
  // post.
  if (pe->fTimer && Clock::now() >= pe->tpTimer) {
    pe->fTimer = false;
    pe->ulPosts++;
  }
}

}  // namespace

APIRET DosCreateThread(TID* ptid, PFNTHREAD pfn, ULONG ulArg, ULONG, ULONG cbStack) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // pthread_attr_setstacksize refuses sizes below PTHREAD_STACK_MIN, so a small or zero request is
  // raised to it.
  size_t cb = std::max<size_t>((size_t)cbStack * kStackFactor, PTHREAD_STACK_MIN);
  pthread_attr_setstacksize(&attr, cb);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  auto* ps = new ThreadStart{pfn, ulArg};
  pthread_t th;
  int rc = pthread_create(&th, &attr, ThreadMain, ps);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    delete ps;
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  if (ptid) *ptid = (TID)(uintptr_t)th;
  return NO_ERROR;
}

APIRET DosSleep(ULONG msec) {
  std::this_thread::sleep_for(std::chrono::milliseconds(msec));
  return NO_ERROR;
}

APIRET DosCreateEventSem(const char* pszName, HEV* phev, ULONG, BOOL fState) {
  auto pe = std::make_shared<Event>();
  pe->ulPosts = fState ? 1 : 0;
  if (pszName && *pszName) {
    // "\SEM32\NAME" -> $RUNTIME/sem32/NAME, held with an exclusive lock.
    const char* pszBase = std::strrchr(pszName, '\\');
    pszBase = pszBase ? pszBase + 1 : pszName;
    char szRuntime[PATH_MAX], szWhy[PATH_MAX + 100];
    if (!TolRuntimeDir(szRuntime, sizeof szRuntime, szWhy, sizeof szWhy)) {
      std::fprintf(stderr, TolTr("Error", "tolvane: runtime directory refused: %s\n"), szWhy);
      return ERROR_ACCESS_DENIED;
    }
    std::string strDir = std::string(szRuntime) + "/sem32";
    if (!TolMakePrivateDir(strDir.c_str(), szWhy, sizeof szWhy)) {
      std::fprintf(stderr, TolTr("Error", "tolvane: runtime directory refused: %s\n"), szWhy);
      return ERROR_ACCESS_DENIED;
    }
    std::string strPath = strDir + "/" + pszBase;
    // O_CLOEXEC keeps an executed child program from inheriting the descriptor and holding the
    // lock after this process ends.
    int fd = open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return ERROR_ACCESS_DENIED;
    // The lock goes with the open descriptor, so the kernel drops it when the process dies; a file
    // left behind does not block the next start.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      return ERROR_DUPLICATE_NAME;
    }
    pe->fdLock = fd;
  }
  *phev = pmcore::AddHandle(&tabEvents, pe);
  return NO_ERROR;
}

APIRET DosCloseEventSem(HEV hev) {
  std::shared_ptr<Event> pe = pmcore::TakeHandle(&tabEvents, hev);
  if (!pe) return ERROR_INVALID_HANDLE;
  if (pe->fdLock >= 0) close(pe->fdLock);
  return NO_ERROR;
}

APIRET DosPostEventSem(HEV hev) {
  std::shared_ptr<Event> pe = FindEvent(hev);
  if (!pe) return ERROR_INVALID_HANDLE;
  std::lock_guard<std::mutex> lock(pe->mtx);
  SettleTimer(pe.get());
  // Taken after SettleTimer, so an expired timer also gives ERROR_ALREADY_POSTED. The post is
  // counted either way.
  bool fWas = pe->ulPosts > 0;
  pe->ulPosts++;
  pe->cv.notify_all();
  return fWas ? ERROR_ALREADY_POSTED : NO_ERROR;
}

APIRET DosResetEventSem(HEV hev, ULONG* pulPostCt) {
  std::shared_ptr<Event> pe = FindEvent(hev);
  if (!pe) return ERROR_INVALID_HANDLE;
  std::lock_guard<std::mutex> lock(pe->mtx);
  SettleTimer(pe.get());
  if (pulPostCt) *pulPostCt = pe->ulPosts;
  pe->ulPosts = 0;
  return NO_ERROR;
}

APIRET DosWaitEventSem(HEV hev, ULONG ulTimeout) {
  std::shared_ptr<Event> pe = FindEvent(hev);
  if (!pe) return ERROR_INVALID_HANDLE;
  std::unique_lock<std::mutex> lock(pe->mtx);
  Clock::time_point tpEnd = ulTimeout == SEM_INDEFINITE_WAIT
                                ? Clock::time_point::max()
                                : Clock::now() + std::chrono::milliseconds(ulTimeout);
  for (;;) {
    SettleTimer(pe.get());
    // Waiting does not use up the post: later waits return at once until DosResetEventSem clears
    // the count. Testing this before the deadline lets a timeout of 0 poll the state.
    if (pe->ulPosts > 0) return NO_ERROR;
    Clock::time_point tpWake = tpEnd;
    // Sleep to the earlier of deadline and timer. With a 500 ms timeout and a timer due in 200 ms,
    // the wait wakes at 200, SettleTimer makes the post and the next pass returns NO_ERROR.
    if (pe->fTimer && pe->tpTimer < tpWake) tpWake = pe->tpTimer;
    if (tpWake == Clock::time_point::max()) {
      pe->cv.wait(lock);
    } else {
      if (Clock::now() >= tpEnd) return ERROR_TIMEOUT;
      pe->cv.wait_until(lock, tpWake);
    }
  }
}

APIRET DosAsyncTimer(ULONG msec, HEV hev, HTIMER* phtimer) {
  std::shared_ptr<Event> pe = FindEvent(hev);
  if (!pe) return ERROR_TS_SEMHANDLE;
  std::lock_guard<std::mutex> lock(pe->mtx);
  pe->fTimer = true;
  pe->tpTimer = Clock::now() + std::chrono::milliseconds(msec);
  // A waiter may be asleep until a time chosen before this timer was set; waking it makes it work
  // out tpWake again.
  pe->cv.notify_all();
  // The semaphore's own handle serves as the timer handle, so each semaphore has one timer and
  // arming again replaces it.
  if (phtimer) *phtimer = (HTIMER)hev;
  return NO_ERROR;
}

APIRET DosStopTimer(HTIMER htimer) {
  std::shared_ptr<Event> pe = FindEvent((HEV)htimer);
  if (!pe) return ERROR_TS_NOTIMER;
  std::lock_guard<std::mutex> lock(pe->mtx);
  // No wake-up is needed: a waiter that sleeps to the old time finds no post and goes on waiting.
  pe->fTimer = false;
  return NO_ERROR;
}

BOOL TolQueryProgramDir(char* pszDir, ULONG cbDir) {
  std::string strDir;
  if (const char* p = std::getenv("TOLVANE_PROGRAM_DIR"); p && *p) {
    char szReal[PATH_MAX];
    strDir = realpath(p, szReal) ? szReal : p;
  } else {
    char szExe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", szExe, sizeof szExe - 1);
    if (n <= 0) return FALSE;
    // readlink does not terminate its result, hence the byte kept free above.
    szExe[n] = 0;
    char* pSlash = std::strrchr(szExe, '/');
    if (!pSlash) return FALSE;
    *pSlash = 0;
    // For a program directly in the root, "/name" is cut to an empty string, which stands for "/".
    strDir = *szExe ? szExe : "/";
  }
  if (strDir.size() + 1 > cbDir) return FALSE;
  std::memcpy(pszDir, strDir.c_str(), strDir.size() + 1);
  return TRUE;
}
