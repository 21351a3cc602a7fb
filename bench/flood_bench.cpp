// A flood of long log lines, as figures:
//   held     the main loop takes no posts (as while a message box is open)
//            while 8 clients send N lines of 60,000 bytes: the monitor's
//            resident memory before and while held, and what waits in the
//            main queue (the rest waits at the endpoint);
//   drained  the loop runs again: how long the view takes for the flood, in
//            MB/s, and how long after the last client's line was sent a
//            page asked for behind the flood appears.
// Run: build/flood_bench [LINES]   (default 2000; the offscreen platform)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/handles.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "../tests/support/flood.h"
#include "../tests/support/harness.h"

using Clock = std::chrono::steady_clock;

constexpr int kClients = 8;
constexpr size_t kLineBytes = 59990;

static double MsSince(Clock::time_point tp) {
  return std::chrono::duration<double, std::milli>(Clock::now() - tp).count();
}

static std::string Line(int k, int n) { return FloodLine(k, n, kLineBytes); }

int main(int argc, char** argv) {
  int nLines = argc > 1 ? std::max(kClients, std::atoi(argv[1])) : 2000;
  HarnessPrepare();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  if (!HarnessStartMonitor({"/n"})) return 1;
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
  Pump(200);
  size_t iFirst = LoggedLines().size();
  double mbBefore = RssMb();

  std::atomic<int> cSent{0}, cFailed{0};
  std::vector<std::thread> vClients;
  int nPerClient = nLines / kClients;
  for (int k = 0; k < kClients; k++)
    vClients.emplace_back([&, k] {
      for (int n = 0; n < nPerClient; n++) (SendRawMessage(Line(k, n)) ? cSent : cFailed)++;
    });
  // Held until nothing more gets through for a second.
  int cLast = -1;
  double mbPeakHeld = mbBefore;
  while (cSent.load() != cLast && cSent.load() < nPerClient * kClients) {
    cLast = cSent.load();
    for (int i = 0; i < 10; i++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      mbPeakHeld = std::max(mbPeakHeld, RssMb());
    }
  }
  std::printf("flood of %d lines of %zu bytes (%.0f MB) from %d clients\n", nPerClient * kClients,
              kLineBytes, (double)nPerClient * kClients * kLineBytes / 1048576.0, kClients);
  std::printf(
      "held:    resident %.1f MB before, %.1f MB at most while held; main queue %lu posts, "
      "%lu bytes; clients' sends done %d (the endpoint's backlog holds the rest)\n",
      mbBefore, mbPeakHeld, (unsigned long)WinQueryQueueCount(),
      (unsigned long)WinQueryQueueBytes(), cSent.load());

  auto tpRelease = Clock::now();
  std::atomic<bool> fAsked{false};
  Clock::time_point tpFloodEnd;
  std::thread thAsk([&] {
    for (std::thread& th : vClients) th.join();
    tpFloodEnd = Clock::now();
    SendRawMessage("!message Flood\nBehind the flood");
    fAsked = true;
  });
  double mbPeak = mbPeakHeld;
  PumpUntil(
      [&] {
        static int i = 0;
        if (++i % 64 == 0) mbPeak = std::max(mbPeak, RssMb());
        return fAsked.load() && hwndMessage.load() != 0;
      },
      3600000);
  double msPage = std::chrono::duration<double, std::milli>(Clock::now() - tpFloodEnd).count();
  thAsk.join();
  double msDrain = MsSince(tpRelease);
  size_t cLines = 0;
  for (const std::string& s : LoggedSince(iFirst)) cLines += s.rfind("flood k=", 0) == 0;
  std::printf(
      "drained: %zu of %d lines in the log in %.1f s (%.1f MB/s), failed sends %d; the "
      "page came %.0f ms after the last line was sent; resident at most %.1f MB\n",
      cLines, nPerClient * kClients, msDrain / 1000,
      (double)cLines * kLineBytes / 1048576.0 / (msDrain / 1000), cFailed.load(), msPage, mbPeak);
  // The monitor's worker threads are not waited for: leave as it does,
  // without running destructors under their feet.
  std::fflush(nullptr);
  _exit(0);
}
