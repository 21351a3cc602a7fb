// The terminal window system's part of the main queue (platform/core/
// queue.cpp, which runs the main loops). The main thread waits on the
// terminal, on a wake-up pipe that posts and blocking sends write to, and on
// the signals that end the program; posts are taken by WinGetMsg only, in
// the order of posting, while sends from other threads are served from any
// loop, modal ones included, as in the Qt window system.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>

#include "../wpobject.h"
#include "../core/winsysmod.h"
#include "termint.h"

namespace tterm {

using pmcore::NowMs;
using pmcore::RunSends;

namespace {

bool fInitialized = false;
int afdWake[2] = {-1, -1};
volatile sig_atomic_t fQuitSignal = 0;
bool fQuitPosted = false;
bool fNoScreen = false;  // no output: the terminal is neither drawn nor read

void Wake() {
  char c = 1;
  ssize_t n = write(afdWake[1], &c, 1);
  (void)n;  // a full pipe already wakes the loop
}

// The main thread looks at the queue before it waits, so only another
// thread's post needs to wake it.
void WakeForPost() {
  if (!WinIsGuiThread()) Wake();
}

void OnQuitSignal(int) {
  int iErr = errno;
  fQuitSignal = 1;
  char c = 2;
  ssize_t n = write(afdWake[1], &c, 1);
  (void)n;
  errno = iErr;
}

void DrainWake() {
  char ach[256];
  while (read(afdWake[0], ach, sizeof ach) > 0) {
  }
}

// Keys read but not yet served: those that follow a key ending a modal box
// belong to what lies under it, once the box has gone.
std::deque<int> dqKeys;

bool ModalEnding() {
  Modal* pm = TopModal();
  return pm && pm->fDone;
}

void ServeKeys() {
  while (!ModalEnding()) {
    if (!dqKeys.empty()) {
      int key = dqKeys.front();
      dqKeys.pop_front();
      HandleKey(key);
      continue;
    }
    int key = ReadKey();
    if (key < 0) break;
    for (int keyMeant : TranslateKey(key, NowMs())) dqKeys.push_back(keyMeant);
  }
  if (!ModalEnding() && EscapeDue(NowMs())) HandleKey(27);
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
  struct pollfd afd[2] = {{afdWake[0], POLLIN, 0}, {fNoScreen ? -1 : InputFd(), POLLIN, 0}};
  // A picture still to be drawn is due within a frame, an Escape that no
  // digit followed once its second has passed.
  if (!fNoScreen && NeedsDraw() && (msTimeout < 0 || msTimeout > 16)) msTimeout = 16;
  if (int ms = MsUntilEscapeDue(NowMs()); ms >= 0 && (msTimeout < 0 || msTimeout > ms))
    msTimeout = ms;
  poll(afd, fNoScreen ? 1 : 2, msTimeout);
  DrainWake();
  RunSends();
  ServeKeys();
  RedrawIfDue(false);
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

// Before each look at the main queue (platform/core/queue.cpp).
static void ServeDue(void) {
  ServeQuitSignal();
  RunSends();
  ServeIfDue();
}

}  // namespace tterm

using namespace tterm;

HAB TermWinInitialize(ULONG flOptions) {
  if (fInitialized) return (HAB)1;
  if (pipe2(afdWake, O_CLOEXEC | O_NONBLOCK) != 0) return 0;
  fNoScreen = (flOptions & TOL_WI_NOOUTPUT) != 0;
  if (!fNoScreen && !OpenScreen()) return 0;  // it has said why
  struct sigaction sa {};
  sa.sa_handler = OnQuitSignal;
  sigemptyset(&sa.sa_mask);
  for (int iSig : {SIGTERM, SIGINT, SIGHUP}) sigaction(iSig, &sa, nullptr);
  static pmcore::WindowSystem ws = WindowHooks();
  ws.pfnWakeForPost = WakeForPost;
  ws.pfnWakeForSend = Wake;
  ws.pfnAfterWork = Invalidate;
  ws.pfnServeDue = ServeDue;
  ws.pfnWaitForWork = [](LONG msTimeout) { ServeOnce((int)msTimeout); };
  // The terminal is given back as soon as the main loop has ended.
  ws.pfnMainQueueDestroyed = CloseScreen;
  pmcore::StartMainQueue(&ws);
  fInitialized = true;
  // Without a screen a pager would wait for keys that never come.
  if (!fNoScreen) pfnTolShowFile = TermShowFile;
  Invalidate();
  return (HAB)1;
}

// Script threads have anchor blocks and queues of their own; only the main
// thread's ending gives the terminal back.
BOOL TermWinTerminate(HAB) {
  if (WinIsGuiThread()) CloseScreen();
  return TRUE;
}
