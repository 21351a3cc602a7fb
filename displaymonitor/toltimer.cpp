// The timer thread: wakes about once a second to close a timed message.
#include "../platform/dos.h"
#include "../platform/pm.h"
#include "tolcom.h"
#include "toltimer.h"
#include "tolutil/identity.h"
#include "tolutil/post.h"
#include "tolutil/reporter.h"

// Runs a thread that ticks about once a second and closes the message page once the time in
// tCloseMessageTime has passed. Starting creates one event semaphore that serves both the
// one-second timer and the stop request, so either one wakes the thread. The flag fTimer tells the
// two apart: stopping clears it before posting.
std::atomic<time_t> tCloseMessageTime{0};
static std::atomic<BOOL> fTimer{FALSE};
static std::atomic<HEV> hevTimer{0};

void StartTolvaneTimer(void) {
  TID tid;
  HEV hevNew = 0;
  // Flag and semaphore exist before the thread runs, so that a stop request
  // that comes at once always reaches it.
  fTimer = TRUE;
  if (DosCreateEventSem(nullptr, &hevNew, DC_SEM_SHARED, FALSE) == NO_ERROR) hevTimer = hevNew;
  if (DosCreateThread(&tid, ThreadTimerProc, 0, 0, TOL_THREADSTACK) != NO_ERROR)
    LogMessage("Could not start timer thread");
}

static void StopLastTimer(HTIMER htimer) {
  if (DosStopTimer(htimer) != NO_ERROR) LogMessage("Timer: DosStopTimer error");
}

static void LogTimerStartError(APIRET rc) {
  if (rc == ERROR_TS_SEMHANDLE)
    LogMessage("Timer: DosAsynchTimer ERROR_TS_SEMHANDLE");
  else if (rc == ERROR_TS_NOTIMER)
    LogMessage("Timer: DosAsynchTimer ERROR_TS_NOTIMER");
  else
    LogMessage("Timer: DosAsyncTimer error");
}

void ThreadTimerProc(ULONG) {
  char exRegRec[64] = {0};
  LoadExceptq(exRegRec, "I", TOL_INFO);
  HAB habThread = WinInitialize(0);
  HMQ hmqThread = WinCreateMsgQueue(habThread, 0);
  HTIMER htimer = 0;
  HEV hevTick = hevTimer;
  if (!hevTick) LogMessage("Timer: DosCreateEventSem error");
  while (fTimer) {
    // The timer fires once per start, so each pass starts it anew; the time spent in TimerProc
    // adds to the second.
    APIRET rc = DosAsyncTimer(1000, hevTick, &htimer);
    if (rc != NO_ERROR) {
      LogTimerStartError(rc);
      fTimer = FALSE;
    }
    if (DosWaitEventSem(hevTick, SEM_INDEFINITE_WAIT) != NO_ERROR) {
      LogMessage("Timer: DosWaitEventSem error");
      fTimer = FALSE;
    }
    // A stop request ends the same wait, so the flag is tested again before the tick's work.
    if (fTimer) {
      TimerProc();
      ULONG ulPostCount;
      // The semaphore stays posted until reset; otherwise the next wait would return at once.
      if (DosResetEventSem(hevTick, &ulPostCount) != NO_ERROR)
        LogMessage("Timer: DosResetEventSem error");
    }
  }
  StopLastTimer(htimer);
  if (DosCloseEventSem(hevTick) != NO_ERROR) LogMessage("Timer: DosCloseEventSem error");
  WinDestroyMsgQueue(hmqThread);
  WinTerminate(habThread);
}

void TimerProc(void) {
  time_t tNow = time(nullptr);
  time_t tClose = tCloseMessageTime;
  // Zero means no message is timed. With a time of 100, a tick at 100 does nothing and one at 101
  // closes.
  if (tClose > 0 && tNow > tClose) {
    // Cleared first, so that a time set during the close is kept.
    tCloseMessageTime = 0;
    CloseMessagePage();
  }
}

void StopTolvaneTimer(void) {
  fTimer = FALSE;
  APIRET rc = DosPostEventSem(hevTimer);
  // Already posted is no failure: the pending post wakes the thread, which then finds the flag
  // cleared.
  if (rc == NO_ERROR || rc == ERROR_ALREADY_POSTED) return;
  if (rc == ERROR_INVALID_HANDLE)
    LogMessage("StopTolvaneTimer: DosPostEventSem returned ERROR_INVALID_HANDLE");
  else if (rc == ERROR_TOO_MANY_POSTS)
    LogMessage("StopTolvaneTimer: DosPostEventSem returned ERROR_TOO_MANY_POSTS");
  else
    LogMessage("StopTolvaneTimer: unknown DosPostEventSem error");
  fTimer = FALSE;
}
