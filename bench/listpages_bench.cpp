// Figures of the list pages on this machine, for lists of growing length and
// of several selection patterns (all ticked, every other one, a random half,
// none):
//   shown     from sending the request until every item and every selection
//             posted for it has been handled by the main loop;
//   drawn     one picture of the list (painting the visible items, plus the
//             picture's own encoding, which the empty floor row shows);
//   All, None the Checklist page's buttons, handled;
//   answered  from OK until the answer is pending (for the List page, which
//             has no answer: from Close until the page is gone).
// Each round starts after the endpoint's hold behind the previous answer, so
// that hold is in no figure. Item texts are one character or none, so that
// 30,000 items fit into one message of the endpoint.
// Run: build/listpages_bench [ROUNDS]   (no display needed: offscreen platform)
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../displaymonitor/tolid.h"
#include "../tests/support/harness.h"

using Clock = std::chrono::steady_clock;

static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

static LONG ItemCount(HWND hwndDlg, ULONG id) {
  return LONGFROMMR(WinSendDlgItemMsg(hwndDlg, id, LM_QUERYITEMCOUNT, 0, 0));
}

enum class Pattern { All, Alternate, Random, None };
static const char* PatternName(Pattern p) {
  switch (p) {
    case Pattern::All: return "all";
    case Pattern::Alternate: return "alternate";
    case Pattern::Random: return "random";
    case Pattern::None: return "none";
  }
  return "";
}

static bool Ticked(Pattern p, int i, std::mt19937* prng) {
  switch (p) {
    case Pattern::All: return true;
    case Pattern::Alternate: return i % 2 == 0;
    case Pattern::Random: return (*prng)() & 1;
    case Pattern::None: return false;
  }
  return true;
}

struct Page {
  const char* pszName;
  const char* pszCommand;
  const char* pszHeader;  // the fields before the items
  const std::atomic<HWND>* phwnd;
  ULONG idList, idOK;
  bool fEmptyItems;  // the page keeps empty items (so texts may be empty)
};

struct Figures {
  double msShown = 0, msDrawn = 0, msAll = -1, msNone = -1, msAnswered = 0;
  size_t cbAnswer = 0;
  bool fFits = true;
};

static std::string Request(const Page& pg, Pattern pat, int nItems) {
  std::mt19937 rng(12345);
  std::string str = std::string(pg.pszCommand) + " " + pg.pszHeader;
  for (int i = 0; i < nItems; i++) {
    bool f = Ticked(pat, i, &rng);
    str += '\n';
    if (!f)
      str += '!';
    else if (!pg.fEmptyItems)
      str += 'a';
  }
  return str;
}

static Figures Measure(const Page& pg, Pattern pat, int nItems) {
  Figures f;
  std::string strMsg = Request(pg, pat, nItems);
  if (strMsg.size() >= TOL_MSGMAX) {
    f.fFits = false;
    return f;
  }
  auto t0 = Clock::now();
  SendMessage(strMsg);
  PumpUntil(
      [&] {
        return *pg.phwnd && ItemCount(*pg.phwnd, pg.idList) == nItems && WinQueryQueueCount() == 0;
      },
      600000);
  f.msShown = Ms(Clock::now() - t0);
  HWND hwnd = *pg.phwnd;
  std::string strPng = HarnessDirs_().strRoot + "/bench.png";
  t0 = Clock::now();
  WinTestGrab(WinWindowFromID(hwnd, pg.idList), strPng.c_str());
  f.msDrawn = Ms(Clock::now() - t0);
  if (pg.idOK == IDC_CHECKOK) {
    t0 = Clock::now();
    WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(IDC_CHECKALL), 0);
    f.msAll = Ms(Clock::now() - t0);
    t0 = Clock::now();
    WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(IDC_CHECKNONE), 0);
    f.msNone = Ms(Clock::now() - t0);
    // Back to the requested pattern, so the answer is the pattern's.
    std::mt19937 rng(12345);
    for (int i = 0; i < nItems; i++)
      if (Ticked(pat, i, &rng))
        WinSendDlgItemMsg(hwnd, pg.idList, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(TRUE));
  }
  t0 = Clock::now();
  WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(pg.idOK), 0);
  static char szReply[TOL_MSGMAX];
  szReply[0] = 0;  // the List page closes without an answer
  TolQueryPendingReply(szReply, sizeof szReply);
  f.msAnswered = Ms(Clock::now() - t0);
  f.cbAnswer = std::strlen(szReply);
  PumpUntil([&] { return !*pg.phwnd; }, 60000);
  DrainAnswer();
  Pump(150);  // the endpoint holds 100 ms behind a delivered answer
  return f;
}

static double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

int main(int argc, char** argv) {
  int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  HarnessPrepare();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  if (!HarnessStartMonitor()) return 1;
  WriteFile(HarnessDirs_().strProgram + "/bench.cmd", "exit 0\n");
  const Page aPages[] = {
      {"checklist", "!checklist", "Bench\nm\np", &hwndChecklist, IDC_CHECKLIST, IDC_CHECKOK, true},
      {"twopanel", "!twopanel", "Bench\nm\nbench.cmd", &hwndTwoPanel, IDC_TPLIST, IDC_TPOK, false},
      {"radiolist", "!radiolist", "Bench\nm\np", &hwndRadiolist, IDC_RADIOLIST, IDC_RADIOOK, true},
      {"list", "!listpanel", "Bench\nm\nbench.cmd\nbench.cmd\nTwo\nNo", &hwndList, IDC_LISTLIST,
       IDC_LISTCLOSE, false},
  };
  std::printf("median of %d rounds; ms\n", nRounds);
  std::printf("%-10s %-9s %6s %9s %9s %9s %9s %9s %9s\n", "page", "pattern", "items", "shown",
              "drawn", "All", "None", "answered", "answer B");
  for (const Page& pg : aPages) {
    for (Pattern pat : {Pattern::All, Pattern::Alternate, Pattern::Random, Pattern::None}) {
      // One selection only: the pattern is the Checklist's and Two Panel's.
      if ((pg.idOK == IDC_RADIOOK || pg.idOK == IDC_LISTCLOSE) && pat != Pattern::All) continue;
      for (int n : {0, 1000, 9000, 29000}) {
        if (n == 0 && pg.idOK == IDC_LISTCLOSE) continue;  // no List page without items
        std::vector<double> vShown, vDrawn, vAll, vNone, vAnswered;
        Figures f;
        for (int r = 0; r < nRounds; r++) {
          f = Measure(pg, pat, n);
          if (!f.fFits) break;
          vShown.push_back(f.msShown);
          vDrawn.push_back(f.msDrawn);
          vAll.push_back(f.msAll);
          vNone.push_back(f.msNone);
          vAnswered.push_back(f.msAnswered);
        }
        if (!f.fFits) {
          std::printf("%-10s %-9s %6d %9s\n", pg.pszName, PatternName(pat), n, "(too long)");
          continue;
        }
        if (f.msAll < 0)
          std::printf("%-10s %-9s %6d %9.1f %9.1f %9s %9s %9.1f %9zu\n", pg.pszName,
                      PatternName(pat), n, Median(vShown), Median(vDrawn), "", "",
                      Median(vAnswered), f.cbAnswer);
        else
          std::printf("%-10s %-9s %6d %9.1f %9.1f %9.1f %9.1f %9.1f %9zu\n", pg.pszName,
                      PatternName(pat), n, Median(vShown), Median(vDrawn), Median(vAll),
                      Median(vNone), Median(vAnswered), f.cbAnswer);
        std::fflush(stdout);
      }
    }
  }
  // The monitor's worker threads are not waited for: leave as it does,
  // without running destructors under their feet.
  std::fflush(nullptr);
  _exit(0);
}
