// The main queue: the GUI thread's event loop carrying posts by number.
//
// Posts go into one ordered queue that only WinGetMsg takes from, so private
// messages are handled by the program's own loop, once and in the order of
// posting, and never inside a modal loop of a dialog or message box. Blocking
// sends from other threads, by contrast, run on the GUI thread from any loop,
// modal ones included, so a waiting worker is always served.
//
// The queue is bounded in posts and in the bytes they carry. A thread other
// than the GUI thread that finds it full waits for room instead of piling
// up posts without end: while the main loop is held (a modal box, a long
// handler), a flood of clients then waits in the endpoint's backlog, and
// nothing is lost. The GUI thread's own posts never wait: only it empties
// the queue. Once the main loop has ended, posts no longer wait either.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <ctime>
#include <deque>
#include <mutex>

#include "pmint.h"

namespace {

// A blocking send from another thread: the function, and its completion.
// Both travel through our own mutex and condition variable, so that the
// hand-over is visible to the thread sanitizer, unlike the toolkit's own.
struct SendJob {
  std::function<void()> fn;
  bool fDone = false;
};

struct Post {
  QMSG qmsg;
  ULONG cb;  // bytes the post carries (its heap text), counted against the bound
};

std::mutex mtxQueue;
std::condition_variable cvSendDone;
std::condition_variable cvRoom;
std::deque<Post> queue;
ULONG cPostsMax = 0;  // 0: no bound (no main queue created yet, or the loop has ended)
size_t cbQueued = 0;
constexpr size_t kQueueBytesMax = 512 * 1024;
std::deque<SendJob*> sends;
bool fWakePending = false;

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
  }
}

class Waker : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) {
      RunSends();
      return true;
    }
    return QObject::event(e);
  }
};
QApplication* pApp = nullptr;
Waker* pWaker = nullptr;
QThread* pGuiThread = nullptr;
int argcApp = 1;
char szAppName[] = "tolvane";
char* argvApp[] = {szAppName, nullptr};

ULONG NowMs() {
  return (ULONG)std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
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
  cvRoom.notify_all();
  if (pqmsg->msg == WM_QUIT) cPostsMax = 0;  // nobody takes posts any more
  return true;
}

void FlushDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// While posts keep coming the queue is never empty, and the loops below
// would never reach the toolkit's own events: painting and layout would
// stop, and the toolkit's posted events would pile up until every scan of
// them cost more than the post itself. So they are handled every few
// milliseconds even while posts are waiting.
constexpr ULONG kToolkitEveryMs = 20;
ULONG ulToolkitServed = 0;

void ServeToolkitIfDue() {
  ULONG ulNow = NowMs();
  if ((LONG)(ulNow - ulToolkitServed) < (LONG)kToolkitEveryMs) return;
  ulToolkitServed = ulNow;
  pApp->processEvents(QEventLoop::AllEvents);
}

}  // namespace

namespace pmint {

std::atomic<void (*)(ULONG)> pfnTestPostHook{nullptr};

// Room for one more post of cb bytes; a post alone in the queue always fits.
bool HasRoom(size_t cb) {
  if (cPostsMax == 0 || queue.empty()) return true;
  return queue.size() < cPostsMax && cbQueued + cb <= kQueueBytesMax;
}

BOOL PostQueue(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG cb) {
  if (!pApp) return FALSE;
  bool fWake = false;
  bool fGui = QThread::currentThread() == pGuiThread;
  {
    std::unique_lock<std::mutex> lock(mtxQueue);
    if (!fGui) cvRoom.wait(lock, [cb] { return HasRoom(cb); });
    queue.push_back(Post{QMSG{hwnd, msg, mp1, mp2, NowMs()}, cb});
    cbQueued += cb;
    if (!fWakePending) {
      fWakePending = true;
      fWake = true;
    }
  }
  if (fWake) QCoreApplication::postEvent(pWaker, new QEvent(QEvent::User));
  if (void (*pfn)(ULONG) = pfnTestPostHook.load()) pfn(msg);
  return TRUE;
}

void RunOnGui(const std::function<void()>& fn) {
  if (!pApp || QThread::currentThread() == pGuiThread) {
    fn();
    return;
  }
  SendJob job{fn, false};
  std::unique_lock<std::mutex> lock(mtxQueue);
  sends.push_back(&job);
  lock.unlock();
  // Every send posts its own wake-up: a modal loop on the GUI thread serves
  // sends but never takes from the main queue, so the two must not share one.
  QCoreApplication::postEvent(pWaker, new QEvent(QEvent::User));
  lock.lock();
  cvSendDone.wait(lock, [&] { return job.fDone; });
}

}  // namespace pmint

HAB WinInitialize(ULONG) {
  if (!pApp) {
    if (QCoreApplication::instance()) {
      pApp = qobject_cast<QApplication*>(QCoreApplication::instance());
    } else {
      pApp = new QApplication(argcApp, argvApp);
    }
    pApp->setQuitOnLastWindowClosed(false);
    pmint::FollowDesktopColorScheme();
    pWaker = new Waker;
    pGuiThread = QThread::currentThread();
  }
  return (HAB)1;
}

BOOL WinTerminate(HAB) { return TRUE; }

HMQ WinCreateMsgQueue(HAB hab, LONG cmsg) {
  if (!hab) return 0;
  // The GUI thread's queue is the main queue; other threads' are nominal.
  if (cmsg > 0 && WinIsGuiThread()) {
    std::lock_guard<std::mutex> lock(mtxQueue);
    cPostsMax = (ULONG)cmsg;
  }
  return (HMQ)1;
}

BOOL WinDestroyMsgQueue(HMQ) {
  if (WinIsGuiThread()) {
    std::lock_guard<std::mutex> lock(mtxQueue);
    cPostsMax = 0;
    cvRoom.notify_all();
  }
  return TRUE;
}

BOOL WinIsGuiThread(void) { return pApp && QThread::currentThread() == pGuiThread; }

BOOL WinGetMsg(HAB, QMSG* pqmsg, HWND, ULONG, ULONG) {
  for (;;) {
    ServeToolkitIfDue();
    FlushDeferredDeletes();
    if (PopQueue(pqmsg)) return pqmsg->msg != WM_QUIT;
    pApp->processEvents(QEventLoop::WaitForMoreEvents);
  }
}

BOOL WinWaitMsg(HAB, QMSG* pqmsg, ULONG ulTimeout) {
  ULONG ulEnd = NowMs() + ulTimeout;
  for (;;) {
    ServeToolkitIfDue();
    FlushDeferredDeletes();
    if (PopQueue(pqmsg)) return TRUE;
    ULONG ulNow = NowMs();
    if ((LONG)(ulEnd - ulNow) <= 0) break;
    QTimer::singleShot((int)(ulEnd - ulNow), pWaker, [] {});
    pApp->processEvents(QEventLoop::WaitForMoreEvents);
  }
  *pqmsg = QMSG{0, WM_NULL, nullptr, nullptr, NowMs()};
  return FALSE;
}

MRESULT WinDispatchMsg(HAB, QMSG* pqmsg) {
  if (!pqmsg->hwnd) return 0;
  return pmint::SendOnGui(pqmsg->hwnd, pqmsg->msg, pqmsg->mp1, pqmsg->mp2);
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!hmq) return FALSE;
  return pmint::PostQueue(0, msg, mp1, mp2, 0);
}

BOOL WinPostQueueMsgCarrying(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2, ULONG cbCarried) {
  if (!hmq) return FALSE;
  return pmint::PostQueue(0, msg, mp1, mp2, cbCarried);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!hwnd) return FALSE;
  return pmint::PostQueue(hwnd, msg, mp1, mp2, 0);
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (!hwnd) return 0;
  MRESULT mr = 0;
  pmint::RunOnGui([&] { mr = pmint::SendOnGui(hwnd, msg, mp1, mp2); });
  return mr;
}

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
  MRESULT mr = 0;
  pmint::RunOnGui([&] {
    HWND hwnd = WinWindowFromID(hwndDlg, idItem);
    if (hwnd) mr = pmint::SendOnGui(hwnd, msg, mp1, mp2);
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
