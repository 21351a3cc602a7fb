// How soon a page answers a key that presses its button, on this machine:
// the Checklist page's OK pressed by its mnemonic (Alt+K) beside the floor
// of the same round, Return (the default button) and Space on the focused
// OK, for lists of growing length. Each figure runs from the key press
// until the answer is pending. Rounds are interleaved: each measures every
// key for every length, so that a change in the machine's load falls on
// all of them. Each figure is the median of the rounds, with the lowest
// and highest in brackets.
// Run: build/mnemonic_bench [ROUNDS]   (no display needed: offscreen platform)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../platform/pm.h"
#include "benchutil.h"

namespace {

struct Key {
  const char* pszName;
  const char* pszKey;
};

const Key aKeys[] = {{"Alt+K (mnemonic)", "Alt+K"}, {"Return", "Return"}, {"Space on OK", "Space"}};

std::string Request(int nItems) {
  std::string str = "!checklist Bench\nTick.\nCatalog";
  for (int i = 0; i < nItems; i++) str += "\n" + std::to_string(i);  // within one message
  return str;
}

// One press: the page opened, the keyboard on its OK, the key, the answer.
bool Press(int nItems, const Key& key, double* pMs) {
  char sz[64];
  while (TolQueryPendingReply(sz, sizeof sz)) DrainAnswer();
  SendMessage(Request(nItems));
  if (!PumpUntil(
          [&] {
            return hwndChecklist &&
                   LONGFROMMR(WinSendDlgItemMsg(hwndChecklist, IDC_CHECKLIST, LM_QUERYITEMCOUNT, 0,
                                                0)) == nItems;
          },
          60000))
    return false;
  Pump(50);
  HWND hwnd = hwndChecklist;
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IDC_CHECKOK));
  Pump(20);
  auto tp0 = Clock::now();
  WinTestKey(hwnd, key.pszKey);
  bool f = PumpUntil([&] { return TolQueryPendingReply(sz, sizeof sz) != FALSE; }, 10000);
  *pMs = Ms(Clock::now() - tp0);
  PumpUntil([] { return hwndChecklist == 0; }, 5000);
  DrainAnswer();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  int nRounds = argc > 1 ? std::atoi(argv[1]) : 9;
  if (nRounds < 1) nRounds = 1;
  if (!BenchStartMonitor("mnemonic_bench")) return 1;
  const int anItems[] = {10, 1000, 8000};
  std::map<std::pair<int, int>, std::vector<double>> figures;
  for (int r = 0; r < nRounds; r++)
    for (int nItems : anItems)
      for (int k = 0; k < (int)(sizeof aKeys / sizeof aKeys[0]); k++) {
        double ms = 0;
        if (!Press(nItems, aKeys[k], &ms)) {
          std::fprintf(stderr, "mnemonic_bench: %s on %d items gave no answer\n", aKeys[k].pszName,
                       nItems);
          std::fflush(nullptr);
          _exit(1);
        }
        figures[{nItems, k}].push_back(ms);
      }
  std::printf(
      "Checklist page: from the key to the pending answer, ms (median [min-max], %d rounds)\n",
      nRounds);
  std::printf("%8s", "items");
  for (const Key& key : aKeys) std::printf("  %24s", key.pszName);
  std::printf("\n");
  for (int nItems : anItems) {
    std::printf("%8d", nItems);
    for (int k = 0; k < (int)(sizeof aKeys / sizeof aKeys[0]); k++) {
      const std::vector<double>& v = figures[{nItems, k}];
      char sz[64];
      std::snprintf(sz, sizeof sz, "%.2f [%.2f-%.2f]", Percentile(v, 0.5), Percentile(v, 0.0),
                    Percentile(v, 1.0));
      std::printf("  %24s", sz);
    }
    std::printf("\n");
  }
  // The monitor's worker threads are not waited for: leave as it does,
  // without running destructors under their feet.
  std::fflush(nullptr);
  _exit(0);
}
