// Costs of the script runner, as medians:
//   - TolRexx on a trivial script (lookup, registration check, interpreter),
//   - StartRexx until the script's first message reaches the main loop,
//   - the bare RexxStart of the same script, the floor of both,
//   - and the message alone, sent from a fresh thread without a script;
// and the C stack that a recursive script takes per level, which sizes the
// script threads' stacks.
#define INCL_RXSUBCOM
#include <unistd.h>
#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../displaymonitor/tolrexx.h"
#include "../displaymonitor/tolutil/handles.h"
#include "../platform/pm.h"
#include "../tests/support/harness.h"
#include <rexxsaa.h>

using Clock = std::chrono::steady_clock;

static double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

static double MsSince(Clock::time_point tp) {
  return std::chrono::duration<double, std::milli>(Clock::now() - tp).count();
}

static double BenchTolRexx(int nRuns) {
  std::vector<double> v;
  for (int i = 0; i < nRuns; i++) {
    char szBuf[256];
    auto tp = Clock::now();
    TolRexx("trivial.cmd", "", szBuf, sizeof szBuf);
    v.push_back(MsSince(tp));
  }
  return Median(v);
}

static double BenchBareRexxStart(const std::string& strPath, int nRuns) {
  std::vector<double> v;
  for (int i = 0; i < nRuns; i++) {
    char szBuf[256];
    RXSTRING rxArg, rxResult;
    MAKERXSTRING(rxArg, (char*)"", 0);
    MAKERXSTRING(rxResult, szBuf, sizeof szBuf);
    SHORT sRc = 0;
    auto tp = Clock::now();
    RexxStart(1, &rxArg, strPath.c_str(), nullptr, "Tolvane", RXCOMMAND, nullptr, &sRc, &rxResult);
    v.push_back(MsSince(tp));
    if (rxResult.strptr && rxResult.strptr != szBuf) RexxFreeMemory(rxResult.strptr);
  }
  return Median(v);
}

static double BenchStartRexx(int nRuns) {
  std::vector<double> v;
  for (int i = 0; i < nRuns; i++) {
    std::string strLine = "bench " + std::to_string(i);
    char szBuf[256];
    auto tp = Clock::now();
    StartRexx("first.cmd", strLine.c_str(), szBuf, sizeof szBuf);
    if (!WaitForLogLine(strLine, 10000)) {
      std::fprintf(stderr, "no message from run %d\n", i);
      return -1;
    }
    v.push_back(MsSince(tp));
  }
  return Median(v);
}

// The same message sent from a fresh thread without any script: what the
// endpoint and the main loop take of the StartRexx figure.
static double BenchPlainMessage(int nRuns) {
  std::vector<double> v;
  for (int i = 0; i < nRuns; i++) {
    std::string strLine = "plain " + std::to_string(i);
    auto tp = Clock::now();
    SendMessage(strLine);
    if (!WaitForLogLine(strLine, 10000)) return -1;
    v.push_back(MsSince(tp));
  }
  return Median(v);
}

// ---------------------------------------------------------------- stack use

struct StackRun {
  int nDepth;
};

static void* RecurseThread(void* pv) {
  StackRun* pRun = (StackRun*)pv;
  char szBuf[256];
  TolRexx("deep.cmd", std::to_string(pRun->nDepth).c_str(), szBuf, sizeof szBuf);
  return nullptr;
}

// The deepest point the thread's stack reached: the stack is filled with a
// pattern first, and what is no longer the pattern was used.
static size_t StackUsed(int nDepth) {
  const size_t cbStack = 64u * 1024 * 1024;
  void* pStack = mmap(nullptr, cbStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pStack == MAP_FAILED) return 0;
  std::memset(pStack, 0xA5, cbStack);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, pStack, cbStack);
  StackRun run{nDepth};
  pthread_t th;
  size_t cbUsed = 0;
  if (pthread_create(&th, &attr, RecurseThread, &run) == 0) {
    pthread_join(th, nullptr);
    const unsigned char* p = (const unsigned char*)pStack;
    size_t i = 0;
    while (i < cbStack && p[i] == 0xA5) i++;
    cbUsed = cbStack - i;
  }
  pthread_attr_destroy(&attr);
  munmap(pStack, cbStack);
  return cbUsed;
}

int main() {
  const HarnessDirs& dirs = HarnessPrepare();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  if (!HarnessStartMonitor()) {
    std::fprintf(stderr, "the monitor did not start\n");
    return 1;
  }
  WriteFile(dirs.strProgram + "/trivial.cmd", "return 0\n");
  WriteFile(dirs.strProgram + "/first.cmd", "call TolSend arg(1)\n");
  WriteFile(dirs.strProgram + "/deep.cmd",
            "parse arg n\n"
            "return f(n)\n"
            "f: procedure\n"
            "  if arg(1) = 0 then return 0\n"
            "  return 1 + f(arg(1) - 1)\n");
  BenchTolRexx(20);  // warm the file cache
  double dTolRexx = BenchTolRexx(500);
  double dBare = BenchBareRexxStart(dirs.strProgram + "/trivial.cmd", 500);
  double dStart = BenchStartRexx(100);
  double dPlain = BenchPlainMessage(100);
  std::printf("TolRexx, trivial script:                  median %8.3f ms\n", dTolRexx);
  std::printf("StartRexx until its first pipe message:   median %8.3f ms\n", dStart);
  std::printf("bare RexxStart, same script (the floor):  median %8.3f ms\n", dBare);
  std::printf("the same message from a plain thread:     median %8.3f ms\n", dPlain);

  size_t cbBase = StackUsed(0);
  std::printf("script thread stack, trivial recursion:   %8zu bytes\n", cbBase);
  for (int nDepth : {100, 1000, 4000}) {
    size_t cb = StackUsed(nDepth);
    std::printf("script thread stack, depth %5d:          %8zu bytes (%zu per level)\n", nDepth, cb,
                (cb - cbBase) / (size_t)nDepth);
  }
  // The monitor's worker threads are not waited for: leave as it does,
  // without running destructors under their feet.
  std::fflush(nullptr);
  _exit(0);
}
