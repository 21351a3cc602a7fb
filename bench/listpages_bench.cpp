// Figures of the owner-drawn list pages on this machine: for requests of
// growing item counts, the time from sending "!checklist" / "!twopanel" to
// every item being in the list, the time to draw the visible items once, and
// the time from OK to the answer being pending.
// Run: build/listpages_bench   (needs no display: offscreen platform)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "../displaymonitor/tolid.h"
#include "../tests/support/harness.h"

using Clock = std::chrono::steady_clock;

static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

static LONG ItemCount(HWND hwndDlg, ULONG id) {
  return LONGFROMMR(WinSendDlgItemMsg(hwndDlg, id, LM_QUERYITEMCOUNT, 0, 0));
}

struct Figures {
  double msShown, msDrawn, msAnswered;
  size_t cbAnswer;
};

static Figures Measure(const char* pszCommand, const std::atomic<HWND>& hwndPage, ULONG idList,
                       ULONG idOK, int nItems) {
  std::string strMsg = std::string(pszCommand) + " Bench\nm\nbench.cmd";
  for (int i = 0; i < nItems; i++) strMsg += "\nitem" + std::to_string(i);
  Figures f{};
  auto t0 = Clock::now();
  SendMessage(strMsg);
  PumpUntil([&] { return hwndPage && ItemCount(hwndPage, idList) == nItems; }, 600000);
  f.msShown = Ms(Clock::now() - t0);
  HWND hwnd = hwndPage;
  std::string strPng = HarnessDirs_().strRoot + "/bench.png";
  t0 = Clock::now();
  WinTestGrab(WinWindowFromID(hwnd, idList), strPng.c_str());
  f.msDrawn = Ms(Clock::now() - t0);
  t0 = Clock::now();
  WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(idOK), 0);
  PumpUntil([&] { return !hwndPage; }, 600000);
  static char szReply[TOL_MSGMAX];
  TolQueryPendingReply(szReply, sizeof szReply);
  f.msAnswered = Ms(Clock::now() - t0);
  f.cbAnswer = std::strlen(szReply);
  DrainAnswer();
  return f;
}

int main() {
  HarnessPrepare();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  if (!HarnessStartMonitor()) return 1;
  WriteFile(HarnessDirs_().strProgram + "/bench.cmd", "exit 0\n");
  std::printf("%-10s %7s %12s %12s %12s %10s\n", "page", "items", "shown ms", "drawn ms",
              "answered ms", "answer B");
  for (int n : {10, 150, 1000, 5000}) {
    Figures f = Measure("!checklist", hwndChecklist, IDC_CHECKLIST, IDC_CHECKOK, n);
    std::printf("%-10s %7d %12.1f %12.1f %12.1f %10zu\n", "checklist", n, f.msShown, f.msDrawn,
                f.msAnswered, f.cbAnswer);
    f = Measure("!twopanel", hwndTwoPanel, IDC_TPLIST, IDC_TPOK, n);
    std::printf("%-10s %7d %12.1f %12.1f %12.1f %10zu\n", "twopanel", n, f.msShown, f.msDrawn,
                f.msAnswered, f.cbAnswer);
  }
  return 0;
}
