// The main queue of the terminal window system. The main thread waits on the
// terminal, on a wake-up pipe that posts and blocking sends write to, and on
// the signals that end the program; posts are taken by WinGetMsg only, in
// the order of posting, while sends from other threads are served from any
// loop, modal ones included, as in the Qt window system.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "../wpobject.h"
#include "termint.h"

namespace tterm {

namespace {

struct SendJob {
  std::function<void()> fn;
  bool fDone = false;
};

std::mutex mtxQueue;
std::condition_variable cvSendDone;
std::deque<QMSG> queue;
// The queue's bound, as in the Qt window system: posts (the count given to
// WinCreateMsgQueue) and the heap bytes they carry. A thread other than the
// main one waits for room; the main thread's own posts never wait.
std::condition_variable cvRoom;
std::deque<size_t> acbQueued;
size_t cbQueued = 0;
size_t cPostsMax = 0;
constexpr size_t kQueueBytesMax = 512 * 1024;
std::deque<SendJob*> sends;
bool fWakePending = false;
bool fInitialized = false;
std::thread::id idGui;
int afdWake[2] = {-1, -1};
volatile sig_atomic_t fQuitSignal = 0;
bool fQuitPosted = false;

ULONG NowMs() {
  return (ULONG)std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void Wake() {
  char c = 1;
  ssize_t n = write(afdWake[1], &c, 1);
  (void)n;  // a full pipe already wakes the loop
}

void OnQuitSignal(int) {
  int iErr = errno;
  fQuitSignal = 1;
  char c = 2;
  ssize_t n = write(afdWake[1], &c, 1);
  (void)n;
  errno = iErr;
}

void RunSends() {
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
    Invalidate();
  }
}

bool PopQueue(QMSG* pqmsg) {
  std::lock_guard<std::mutex> lock(mtxQueue);
  if (queue.empty()) {
    fWakePending = false;
    return false;
  }
  *pqmsg = queue.front();
  queue.pop_front();
  cbQueued -= acbQueued.front();
  acbQueued.pop_front();
  cvRoom.notify_all();
  if (pqmsg->msg == WM_QUIT) cPostsMax = 0;  // nobody takes posts any more
  return true;
}

void DrainWake() {
  char ach[256];
  while (read(afdWake[0], ach, sizeof ach) > 0) {
  }
}

void ServeKeys() {
  for (int key; (key = ReadKey()) >= 0;) HandleKey(key);
}

// Keys and the screen are served every frame even while posts keep coming,
// so that a flood of log lines never freezes the terminal.
ULONG ulServed = 0;
void ServeIfDue() {
  ULONG ulNow = NowMs();
  if ((LONG)(ulNow - ulServed) < 16) return;
  ulServed = ulNow;
  ServeKeys();
  RedrawIfDue(false);
}

}  // namespace

bool QuitRequested(void) { return fQuitSignal != 0; }

void ServeOnce(int msTimeout) {
  RunSends();
  ServeKeys();
  RedrawIfDue(false);
  struct pollfd afd[2] = {{STDIN_FILENO, POLLIN, 0}, {afdWake[0], POLLIN, 0}};
  // A picture still to be drawn is due within a frame.
  if (NeedsDraw() && (msTimeout < 0 || msTimeout > 16)) msTimeout = 16;
  poll(afd, 2, msTimeout);
  DrainWake();
  RunSends();
  ServeKeys();
  RedrawIfDue(false);
}

// Room for one more post of cb bytes; a post alone in the queue always fits.
static bool HasRoom(size_t cb) {
  if (cPostsMax == 0 || queue.empty()) return true;
  return queue.size() < cPostsMax && cbQueued + cb <= kQueueBytesMax;
}

BOOL PostQueue(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG cb) {
  if (!fInitialized) return FALSE;
  bool fWake = false;
  bool fGui = std::this_thread::get_id() == idGui;
  {
    std::unique_lock<std::mutex> lock(mtxQueue);
    if (!fGui) cvRoom.wait(lock, [cb] { return HasRoom(cb); });
    queue.push_back(QMSG{hwnd, msg, mp1, mp2, NowMs()});
    acbQueued.push_back(cb);
    cbQueued += cb;
    if (!fWakePending) {
      fWakePending = true;
      fWake = true;
    }
  }
  if (fWake && std::this_thread::get_id() != idGui) Wake();
  return TRUE;
}

void RunOnGui(const std::function<void()>& fn) {
  if (!fInitialized || std::this_thread::get_id() == idGui) {
    fn();
    Invalidate();
    return;
  }
  SendJob job{fn, false};
  std::unique_lock<std::mutex> lock(mtxQueue);
  sends.push_back(&job);
  lock.unlock();
  Wake();
  lock.lock();
  cvSendDone.wait(lock, [&] { return job.fDone; });
}

// A signal that ends the program asks the frame to close, as the close
// button of a window does: the endpoint stops and the loop ends in order.
static void ServeQuitSignal(void) {
  if (!fQuitSignal || fQuitPosted) return;
  fQuitPosted = true;
  if (hwndTermFrame)
    PostQueue(hwndTermFrame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), 0, 0);
  else
    PostQueue(0, WM_QUIT, 0, 0, 0);
}

}  // namespace tterm

using namespace tterm;

HAB TermWinInitialize(ULONG) {
  if (fInitialized) return (HAB)1;
  if (pipe2(afdWake, O_CLOEXEC | O_NONBLOCK) != 0) return 0;
  if (!OpenScreen()) {
    std::fprintf(stderr, "tolvane: the terminal (TERM=%s) cannot be used\n",
                 getenv("TERM") ? getenv("TERM") : "");
    return 0;
  }
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  for (int iSig : {SIGTERM, SIGINT, SIGHUP}) sigaction(iSig, &sa, nullptr);
  idGui = std::this_thread::get_id();
  fInitialized = true;
  pfnTolShowFile = TermShowFile;
  Invalidate();
  return (HAB)1;
}

// Script threads have anchor blocks and queues of their own; only the main
// thread's ending gives the terminal back.
BOOL TermWinTerminate(HAB) {
  if (TermWinIsGuiThread()) CloseScreen();
  return TRUE;
}

HMQ TermWinCreateMsgQueue(HAB hab, LONG cmsg) {
  if (!hab) return 0;
  if (TermWinIsGuiThread() && cmsg > 0) {
    std::lock_guard<std::mutex> lock(mtxQueue);
    cPostsMax = (size_t)cmsg;
  }
  return (HMQ)1;
}

BOOL TermWinDestroyMsgQueue(HMQ) {
  if (!TermWinIsGuiThread()) return TRUE;
  {
    std::lock_guard<std::mutex> lock(mtxQueue);
    cPostsMax = 0;
    cvRoom.notify_all();
  }
  // The terminal is given back as soon as the main loop has ended.
  CloseScreen();
  return TRUE;
}

BOOL TermWinIsGuiThread(void) { return fInitialized && std::this_thread::get_id() == idGui; }

BOOL TermWinGetMsg(HAB, QMSG* pqmsg, HWND, ULONG, ULONG) {
  for (;;) {
    ServeQuitSignal();
    RunSends();
    ServeIfDue();
    if (PopQueue(pqmsg)) return pqmsg->msg != WM_QUIT;
    ServeOnce(-1);
  }
}

BOOL TermWinWaitMsg(HAB, QMSG* pqmsg, ULONG ulTimeout) {
  ULONG ulEnd = NowMs() + ulTimeout;
  for (;;) {
    ServeQuitSignal();
    RunSends();
    ServeIfDue();
    if (PopQueue(pqmsg)) return TRUE;
    ULONG ulNow = NowMs();
    if ((LONG)(ulEnd - ulNow) <= 0) break;
    ServeOnce((int)(ulEnd - ulNow));
  }
  *pqmsg = QMSG{0, WM_NULL, nullptr, nullptr, NowMs()};
  return FALSE;
}

MRESULT TermWinDispatchMsg(HAB, QMSG* pqmsg) {
  if (!pqmsg->hwnd) return 0;
  MRESULT mr = SendOnGui(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
  Invalidate();
  return mr;
}

BOOL TermWinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!hmq) return FALSE;
  return PostQueue(0, msg, mp1, mp2, 0);
}

BOOL TermWinPostQueueMsgCarrying(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG cbCarried) {
  if (!hmq) return FALSE;
  return PostQueue(0, msg, mp1, mp2, cbCarried);
}

BOOL TermWinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!hwnd) return FALSE;
  return PostQueue(hwnd, msg, mp1, mp2, 0);
}

MRESULT TermWinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!hwnd) return 0;
  MRESULT mr = 0;
  RunOnGui([&] { mr = SendOnGui(hwnd, msg, mp1, mp2); });
  return mr;
}

MRESULT TermWinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT mr = 0;
  RunOnGui([&] {
    HWND hwnd = TermWinWindowFromID(hwndDlg, idItem);
    if (hwnd) mr = SendOnGui(hwnd, msg, mp1, mp2);
  });
  return mr;
}

ULONG TermWinQueryQueueCount(void) {
  std::lock_guard<std::mutex> lock(mtxQueue);
  return (ULONG)queue.size();
}

ULONG TermWinQueryQueueBytes(void) {
  std::lock_guard<std::mutex> lock(mtxQueue);
  return (ULONG)cbQueued;
}
