// Figures of the list pages on this machine, for lists of growing length and
// of several selection patterns (all ticked, every other one, a random half,
// none), each beside a floor measured in the same round: a bare toolkit list
// (a list view over a string list model, uniform item sizes) given the same
// texts, split from the same request text, laid out and painted.
//   shown     from sending the request until every item and every selection
//             posted for it has been handled by the main loop (floor: from
//             the request text until the model holds its lines and the view
//             has laid them out);
//   drawn     one picture of the list, painted into an image (no encoding);
//   All, None the Checklist page's buttons, handled;
//   answered  from OK until the answer is pending (for the List page, which
//             has no answer: from Close until the page is gone).
// Rounds are interleaved: each round measures every case, monitor and floor
// back to back, so that a change in the machine's load falls on both. Each
// figure is the median of the rounds, with the lowest and highest in
// brackets. Each round starts after the endpoint's hold behind the previous
// answer, so that hold is in no figure. Item texts are one character or
// none, so that the longest list fits into one message of the endpoint:
// 29,000 items of two bytes each (text and line feed) are the most that do,
// which is as near 30,000 as one request comes.
// Run: build/listpages_bench [ROUNDS [PAGE]]   (no display needed: offscreen platform;
// PAGE: checklist, twopanel, radiolist or list alone)
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QStringList>
#include <QStringListModel>

#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/handles.h"
#include "../displaymonitor/tolutil/identity.h"
#include "../platform/pm.h"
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
  size_t cHeaderFields;
  const std::atomic<HWND>* phwnd;
  ULONG idList, idOK;
  bool fEmptyItems;  // the page keeps empty items (so texts may be empty)
};

struct Figures {
  double msShown = 0, msDrawn = 0, msAll = -1, msNone = -1, msAnswered = 0;
  double msFloorShown = 0, msFloorDrawn = 0;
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

// The floor: a bare list view of the toolkit, shown once at the size of the
// page's list, given the texts the page shows.
static QListView* pFloorView = nullptr;
static QStringListModel* pFloorModel = nullptr;

static void MeasureFloor(const std::string& strMsg, size_t cFields, Figures* pf) {
  auto t0 = Clock::now();
  QStringList list;
  size_t iField = 0;
  size_t iStart = strMsg.find(' ') + 1;
  while (iStart <= strMsg.size()) {
    size_t iEnd = strMsg.find('\n', iStart);
    if (iEnd == std::string::npos) iEnd = strMsg.size();
    if (iField++ >= cFields) {
      const char* p = strMsg.data() + iStart;
      size_t cb = iEnd - iStart;
      if (cb > 0 && *p == '!') p++, cb--;
      list.append(QString::fromUtf8(p, (qsizetype)cb));
    }
    iStart = iEnd + 1;
  }
  pFloorModel->setStringList(list);
  QCoreApplication::processEvents();  // the view's layout, which it puts off
  pf->msFloorShown = Ms(Clock::now() - t0);
  t0 = Clock::now();
  QImage img = pFloorView->grab().toImage();
  pf->msFloorDrawn = Ms(Clock::now() - t0);
  pFloorModel->setStringList({});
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
  HWND hwndLb = WinWindowFromID(hwnd, pg.idList);
  t0 = Clock::now();
  WinTestPixelColor(hwndLb, 1, 1);  // one picture of the list, painted
  f.msDrawn = Ms(Clock::now() - t0);
  if (!pFloorView) {
    SWP swp{};
    WinQueryWindowPos(hwndLb, &swp);
    pFloorView = new QListView;
    pFloorView->setUniformItemSizes(true);
    pFloorModel = new QStringListModel(pFloorView);
    pFloorView->setModel(pFloorModel);
    pFloorView->resize(std::max<LONG>(swp.cx, 100), std::max<LONG>(swp.cy, 100));
    pFloorView->show();
    QCoreApplication::processEvents();
  }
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
  MeasureFloor(strMsg, pg.cHeaderFields, &f);
  return f;
}

// Median, lowest and highest, as "median (lowest-highest)".
static std::string Spread(std::vector<double> v) {
  if (v.empty() || v[0] < 0) return "";
  std::sort(v.begin(), v.end());
  char sz[64];
  std::snprintf(sz, sizeof sz, "%.1f (%.1f-%.1f)", v[v.size() / 2], v.front(), v.back());
  return sz;
}

struct Case {
  const Page* ppg;
  Pattern pat;
  int nItems;
  std::vector<Figures> vf;
};

int main(int argc, char** argv) {
  int nRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  HarnessPrepare();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  if (!HarnessStartMonitor()) return 1;
  WriteFile(HarnessDirs_().strProgram + "/bench.cmd", "exit 0\n");
  const Page aPages[] = {
      {"checklist", "!checklist", "Bench\nm\np", 3, &hwndChecklist, IDC_CHECKLIST, IDC_CHECKOK,
       true},
      {"twopanel", "!twopanel", "Bench\nm\nbench.cmd", 3, &hwndTwoPanel, IDC_TPLIST, IDC_TPOK,
       false},
      {"radiolist", "!radiolist", "Bench\nm\np", 3, &hwndRadiolist, IDC_RADIOLIST, IDC_RADIOOK,
       true},
      {"list", "!listpanel", "Bench\nm\nbench.cmd\nbench.cmd\nTwo\nNo", 6, &hwndList, IDC_LISTLIST,
       IDC_LISTCLOSE, false},
  };
  std::vector<Case> vCases;
  const char* pszOnly = argc > 2 ? argv[2] : nullptr;
  for (const Page& pg : aPages)
    for (Pattern pat : {Pattern::All, Pattern::Alternate, Pattern::Random, Pattern::None}) {
      // One selection only: the pattern is the Checklist's and Two Panel's.
      if ((pg.idOK == IDC_RADIOOK || pg.idOK == IDC_LISTCLOSE) && pat != Pattern::All) continue;
      if (pszOnly && std::strcmp(pszOnly, pg.pszName) != 0) continue;
      for (int n : {1000, 10000, 29000}) vCases.push_back(Case{&pg, pat, n, {}});
    }
  for (int r = 0; r < nRounds; r++)
    for (Case& c : vCases) {
      Figures f = Measure(*c.ppg, c.pat, c.nItems);
      if (f.fFits) c.vf.push_back(f);
    }
  std::printf("median (lowest-highest) of %d interleaved rounds; ms; floor: a bare toolkit list\n",
              nRounds);
  std::printf("%-9s %-9s %6s %-20s %-20s %-20s %-20s %-18s %-16s %-18s %8s\n", "page", "pattern",
              "items", "shown", "drawn", "floor shown", "floor drawn", "All", "None", "answered",
              "answer B");
  for (const Case& c : vCases) {
    if (c.vf.empty()) {
      std::printf("%-9s %-9s %6d (too long for one message)\n", c.ppg->pszName, PatternName(c.pat),
                  c.nItems);
      continue;
    }
    auto col = [&](double Figures::*pm) {
      std::vector<double> v;
      for (const Figures& f : c.vf) v.push_back(f.*pm);
      return Spread(v);
    };
    std::printf("%-9s %-9s %6d %-20s %-20s %-20s %-20s %-18s %-16s %-18s %8zu\n", c.ppg->pszName,
                PatternName(c.pat), c.nItems, col(&Figures::msShown).c_str(),
                col(&Figures::msDrawn).c_str(), col(&Figures::msFloorShown).c_str(),
                col(&Figures::msFloorDrawn).c_str(), col(&Figures::msAll).c_str(),
                col(&Figures::msNone).c_str(), col(&Figures::msAnswered).c_str(),
                c.vf.back().cbAnswer);
  }
  // The monitor's worker threads are not waited for: leave as it does,
  // without running destructors under their feet.
  std::fflush(nullptr);
  _exit(0);
}
