// The main queue of both window systems: posts by number in one ordered
// queue that only WinGetMsg takes from, so private messages are handled by
// the program's own loop, once and in the order of posting, and never inside
// a modal loop. Blocking sends from other threads, by contrast, run on the
// main thread from any loop, modal ones included, so a waiting worker is
// always served.
//
// The queue is bounded in posts and in the bytes they carry. A thread other
// than the main one that finds it full waits for room instead of piling up
// posts without end: while the main loop is held (a modal box, a long
// handler), a flood of clients then waits in the endpoint's backlog, and
// nothing is lost. The main thread's own posts never wait: only it empties
// the queue. Once the main loop has ended, posts no longer wait either.
// Waiting posters are woken once the queue has drained to half its bound,
// not at every post taken: each then posts a burst, where a wake per post
// taken would make every post of a flood a round trip between two threads.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "winsys.h"

namespace pmcore {

std::atomic<void (*)(ULONG)> pfnTestPostHook{nullptr};

namespace {

// A blocking send from another thread: the function, and its completion.
// Both travel through this mutex and condition variable, so that the
// hand-over is visible to the thread sanitizer, unlike a toolkit's own.
struct SendJob {
  std::function<void()> fn;
  bool fDone = false;
};

struct Post {
  QMSG qmsg;
  ULONG cb;  // bytes the post carries (its heap text), counted against the bound
};

const WindowSystem* pwsQueue = nullptr;
std::thread::id idMain;

std::mutex mtxQueue;
std::condition_variable cvSendDone;
std::condition_variable cvRoom;
std::deque<Post> queue;
ULONG cPostsMax = 0;  // 0: no bound (no main queue created yet, or the loop has ended)
size_t cbQueued = 0;
constexpr size_t kQueueBytesMax = size_t{512} * 1024;
std::deque<SendJob*> sends;
bool fWakePending = false;
int nRoomWaiters = 0;  // threads waiting in PostQueue for room

bool OnMainThread() { return pwsQueue && std::this_thread::get_id() == idMain; }

void AfterWork() {
  if (pwsQueue && pwsQueue->pfnAfterWork) pwsQueue->pfnAfterWork();
}

// Room for one more post of cb bytes; a post alone in the queue always fits.
bool HasRoom(size_t cb) {
  if (cPostsMax == 0 || queue.empty()) return true;
  return queue.size() < cPostsMax && cbQueued + cb <= kQueueBytesMax;
}

// Drained far enough to wake the posters that wait for room.
bool AtLowWater() {
  return cPostsMax == 0 || queue.empty() ||
         (queue.size() <= cPostsMax / 2 && cbQueued <= kQueueBytesMax / 2);
}

}  // namespace

void StartMainQueue(const WindowSystem* pws) {
  idMain = std::this_thread::get_id();
  pwsQueue = pws;
}

bool IsMainQueueStarted(void) { return pwsQueue != nullptr; }

const WindowSystem* CurrentWindowSystem(void) { return pwsQueue; }

ULONG NowMs(void) {
  return (ULONG)std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

BOOL PostQueue(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG cb) {
  if (!pwsQueue) return FALSE;
  bool fWake = false;
  bool fMain = OnMainThread();
  {
    std::unique_lock<std::mutex> lock(mtxQueue);
    if (!fMain && !HasRoom(cb)) {
      nRoomWaiters++;
      cvRoom.wait(lock, [cb] { return HasRoom(cb); });
      nRoomWaiters--;
    }
    queue.push_back(Post{QMSG{hwnd, msg, mp1, mp2, NowMs()}, cb});
    cbQueued += cb;
    if (!fWakePending) {
      fWakePending = true;
      fWake = true;
    }
  }
  if (fWake) pwsQueue->pfnWakeForPost();
  if (void (*pfn)(ULONG) = pfnTestPostHook.load()) pfn(msg);
  return TRUE;
}

bool PopQueue(QMSG* pqmsg) {
  std::lock_guard<std::mutex> lock(mtxQueue);
  if (queue.empty()) {
    fWakePending = false;
    return false;
  }
  *pqmsg = queue.front().qmsg;
  cbQueued -= queue.front().cb;
  queue.pop_front();
  if (pqmsg->msg == WM_QUIT) cPostsMax = 0;  // nobody takes posts any more
  if (nRoomWaiters > 0 && AtLowWater()) cvRoom.notify_all();
  return true;
}

void EndQueueBound(void) {
  std::lock_guard<std::mutex> lock(mtxQueue);
  cPostsMax = 0;
  cvRoom.notify_all();
}

void RunSends(void) {
  for (;;) {
    SendJob* pjob;
    {
      std::lock_guard<std::mutex> lock(mtxQueue);
      if (sends.empty()) return;
      pjob = sends.front();
      sends.pop_front();
    }
    pjob->fn();
    {
      std::lock_guard<std::mutex> lock(mtxQueue);
      pjob->fDone = true;
    }
    cvSendDone.notify_all();
    AfterWork();
  }
}

void RunOnGui(const std::function<void()>& fn) {
  if (!pwsQueue || OnMainThread()) {
    fn();
    AfterWork();
    return;
  }
  SendJob job{fn, false};
  std::unique_lock<std::mutex> lock(mtxQueue);
  sends.push_back(&job);
  lock.unlock();
  // Every send wakes the loop itself: a modal loop serves sends but never
  // takes from the main queue, so the two must not share one wake-up.
  pwsQueue->pfnWakeForSend();
  lock.lock();
  cvSendDone.wait(lock, [&] { return job.fDone; });
}

}  // namespace pmcore

using namespace pmcore;

BOOL WinIsGuiThread(void) { return OnMainThread(); }

HMQ WinCreateMsgQueue(HAB hab, LONG cmsg) {
  if (!hab) return 0;
  // The main thread's queue is the main queue; other threads' are nominal.
  if (cmsg > 0 && OnMainThread()) {
    std::lock_guard<std::mutex> lock(mtxQueue);
    cPostsMax = (ULONG)cmsg;
  }
  return (HMQ)1;
}

MRESULT WinDispatchMsg(HAB, QMSG* pqmsg) {
  if (!pqmsg->hwnd) return 0;
  MRESULT mr = SendOnGui(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
  AfterWork();
  return mr;
}

BOOL WinDestroyMsgQueue(HMQ) {
  // Script threads have queues of their own, nominal ones.
  if (!OnMainThread()) return TRUE;
  EndQueueBound();
  if (pwsQueue->pfnMainQueueDestroyed) pwsQueue->pfnMainQueueDestroyed();
  return TRUE;
}

// Both loops serve the window system's own work before each look at the
// queue, so that a flood of posts never starves the screen or the keys.
BOOL WinGetMsg(HAB, QMSG* pqmsg, HWND, ULONG, ULONG) {
  if (!pwsQueue) return FALSE;
  for (;;) {
    pwsQueue->pfnServeDue();
    if (PopQueue(pqmsg)) return pqmsg->msg != WM_QUIT;
    if (pwsQueue->pfnQueueEmpty) pwsQueue->pfnQueueEmpty();
    pwsQueue->pfnWaitForWork(-1);
  }
}

BOOL WinWaitMsg(HAB, QMSG* pqmsg, ULONG ulTimeout) {
  ULONG ulEnd = NowMs() + ulTimeout;
  while (pwsQueue) {
    pwsQueue->pfnServeDue();
    if (PopQueue(pqmsg)) return TRUE;
    if (pwsQueue->pfnQueueEmpty) pwsQueue->pfnQueueEmpty();
    ULONG ulNow = NowMs();
    if ((LONG)(ulEnd - ulNow) <= 0) break;
    pwsQueue->pfnWaitForWork((LONG)(ulEnd - ulNow));
  }
  *pqmsg = QMSG{0, WM_NULL, nullptr, nullptr, NowMs()};
  return FALSE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!hmq) return FALSE;
  return PostQueue(0, msg, mp1, mp2, 0);
}

BOOL WinPostQueueMsgCarrying(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG cbCarried) {
  if (!hmq) return FALSE;
  return PostQueue(0, msg, mp1, mp2, cbCarried);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!hwnd) return FALSE;
  return PostQueue(hwnd, msg, mp1, mp2, 0);
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!hwnd) return 0;
  MRESULT mr = 0;
  RunOnGui([&] { mr = SendOnGui(hwnd, msg, mp1, mp2); });
  return mr;
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT mr = 0;
  RunOnGui([&] {
    HWND hwnd = WinWindowFromID(hwndDlg, idItem);
    if (hwnd) mr = SendOnGui(hwnd, msg, mp1, mp2);
  });
  return mr;
}

ULONG WinQueryQueueCount(void) {
  std::lock_guard<std::mutex> lock(mtxQueue);
  return (ULONG)queue.size();
}

ULONG WinQueryQueueBytes(void) {
  std::lock_guard<std::mutex> lock(mtxQueue);
  return (ULONG)cbQueued;
}
