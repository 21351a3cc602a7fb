// Shared set-up of the fuzz targets (see support.h).
#include "support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sanitizer/lsan_interface.h>

#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/tolinit.h"
#include "../displaymonitor/tolmain.h"
#include "../displaymonitor/tolrexx.h"
#include "../displaymonitor/tolutil/dirs.h"
#include "../displaymonitor/tolutil/handles.h"
#include "../displaymonitor/tolutil/identity.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "../platform/pmtest.h"

static std::string MakeDir(const std::string& strPath) {
  mkdir(strPath.c_str(), 0700);
  return strPath;
}

void FuzzStartMonitor(bool fShown) {
  static bool fStarted = false;
  if (fStarted) return;
  fStarted = true;
  char szTemplate[] = "/tmp/tolvane-fuzz-XXXXXX";
  char* pszRoot = mkdtemp(szTemplate);
  if (!pszRoot) std::abort();
  std::string strRoot = pszRoot;
  setenv("TOLVANE_RUNTIME_DIR", MakeDir(strRoot + "/run").c_str(), 1);
  setenv("TOLVANE_PROGRAM_DIR", MakeDir(strRoot + "/program").c_str(), 1);
  setenv("HOME", MakeDir(strRoot + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", MakeDir(strRoot + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", MakeDir(strRoot + "/data").c_str(), 1);
  setenv("XDG_DESKTOP_DIR", MakeDir(strRoot + "/home/Desktop").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Viewer and command sessions must not reach the outside world.
  setenv("TOLVANE_VIEWER", "true", 1);
  if (chdir(MakeDir(strRoot + "/start").c_str()) != 0) std::abort();

  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  WinTestAnswerMessageBoxes(TRUE);
  WinTestAnswerFileDialogs(TRUE, nullptr);
  // No installer script at start-up: "/n".
  fApplicationEdInit = FALSE;
  TolGetOriginalDir();
  RexxWarmUp();
  if (!StartNotebook()) std::abort();
  if (!fShown) WinShowWindow(hwndFrame, FALSE);
  // The reply slot belongs to the pipe server; it waits for clients that
  // never come, and "!dialogwait" finds no client to write to.
  StartCommunications();
  FuzzDrainQueue();
}

void FuzzDrainQueue() {
  QMSG qmsg;
  while (WinWaitMsg(hab, &qmsg, 0)) TolHandleMsg(&qmsg);
}

void FuzzSettle() {
  QMSG qmsg;
  // One short wait lets the toolkit handle its own events (the queue's
  // wake-ups, layout); then whatever that brought is drained too.
  if (WinWaitMsg(hab, &qmsg, 1)) TolHandleMsg(&qmsg);
  FuzzDrainQueue();
  FuzzCheckLeaks();
}

// libFuzzer looks for leaks only while an input's allocations and frees
// balance; the monitor keeps state across inputs (the log, the toolkit's
// caches), so after some thousand unbalanced inputs it stops looking for
// the rest of the run. This check goes on: once a second, whatever libFuzzer
// decided, every block no longer reachable is a leak and ends the run.
void FuzzCheckLeaks() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point tLast = Clock::now();
  static unsigned long nChecks = 0;
  if (Clock::now() - tLast < std::chrono::seconds(1)) return;
  nChecks++;
  if (__lsan_do_recoverable_leak_check()) {
    std::fprintf(stderr, "==leak found by check %lu of the run\n", nChecks);
    std::abort();
  }
  tLast = Clock::now();
}

std::vector<std::string> FuzzSplitMessages(const uint8_t* pData, size_t cbData) {
  std::vector<std::string> v;
  size_t iStart = 0;
  for (size_t i = 0; i <= cbData; i++) {
    if (i < cbData && pData[i] != 0) continue;
    size_t cb = i - iStart;
    if (cb > TOL_MSGMAX) cb = TOL_MSGMAX;
    v.emplace_back((const char*)pData + iStart, cb);
    iStart = i + 1;
  }
  return v;
}
