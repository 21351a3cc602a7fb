// A flood of long log lines while the main loop takes no posts (as with a
// message box open): the main queue stays within its bound instead of
// copying the whole flood into memory, the rest waits at the endpoint,
// and once the loop runs again every line arrives in its client's order and
// a page asked for behind the flood appears soon after it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/post.h"
#include "../platform/pm.h"
#include "support/flood.h"
#include "support/harness.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kPerClient = 6;
#else
constexpr int kPerClient = 60;
#endif
constexpr int kClients = 8;
constexpr size_t kLineBytes = 59000;
constexpr size_t kQueueBound = 512 * 1024;  // the main queue's bound in bytes
// The endpoint reads ahead at most one message on each connection it serves
// (128 at a time) while the dispatcher waits for room in the queue.
constexpr size_t kEndpointReadAhead = 128 * kLineBytes;

std::string FloodLine(int k, int n) { return ::FloodLine(k, n, kLineBytes); }

TEST(Flood, StaysWithinTheQueueBoundWhileTheLoopIsHeldAndLosesNothing) {
  ASSERT_TRUE(HarnessStartMonitor());
  Pump(100);
  size_t iFirst = LoggedLines().size();
  double mbBefore = RssMb();

  // The main loop takes no posts from here on, until the clients are stuck.
  std::atomic<int> cSent{0};
  std::atomic<int> cFailed{0};
  std::vector<std::thread> vClients;
  for (int k = 0; k < kClients; k++)
    vClients.emplace_back([&, k] {
      for (int n = 0; n < kPerClient; n++) {
        if (SendRawMessage(FloodLine(k, n)))
          cSent++;
        else
          cFailed++;
      }
    });
  // Stuck: the queue is full and nothing more has been sent for a while.
  // (Under load the clients may take longer than that pause to send their
  // first lines, so a quiet moment alone does not tell.)
  auto fFull = [] { return WinQueryQueueBytes() + kLineBytes >= kQueueBound; };
  int cLast = -1;
  for (int i = 0; i < 400 && (!fFull() || cSent.load() != cLast); i++) {
    cLast = cSent.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  double mbHeld = RssMb();
  ULONG cbQueued = WinQueryQueueBytes();
  ULONG cQueued = WinQueryQueueCount();
  std::printf("flood: held: %d of %d lines sent, queue %lu posts %lu bytes, RSS %.1f -> %.1f MB\n",
              cSent.load(), kClients * kPerClient, (unsigned long)cQueued, (unsigned long)cbQueued,
              mbBefore, mbHeld);
  const size_t cbFlood = (size_t)kClients * kPerClient * kLineBytes;
  // Full, and no further: the rest of the flood waits at the endpoint.
  EXPECT_LE(cbQueued, kQueueBound + kLineBytes);
  EXPECT_GE(cbQueued + kLineBytes, kQueueBound);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // (The instrumented allocators keep freed blocks back, so the process's
  // size says nothing there.)
  // What may be held: the queue's bound, the endpoint's read-ahead and a
  // few MB of the process's own; the flood is twice that and more.
  const size_t cbMayHold = kQueueBound + kEndpointReadAhead + (4u << 20);
  ASSERT_GT(cbFlood, 2 * cbMayHold);
  EXPECT_LT(mbHeld - mbBefore, (double)cbMayHold / (1024 * 1024))
      << "the flood of " << cbFlood / (1024 * 1024) << " MB piled up in memory";
#else
  (void)mbHeld;
  (void)cbFlood;
#endif

  // The loop runs again: a page asked for behind the flood comes soon after.
  std::atomic<bool> fAsked{false};
  std::chrono::steady_clock::time_point tpFloodEnd;
  std::thread thAsk([&] {
    for (std::thread& th : vClients) th.join();
    tpFloodEnd = std::chrono::steady_clock::now();
    SendRawMessage("!message Flood\nBehind the flood");
    fAsked = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return fAsked.load() && hwndMessage.load() != 0; }, 240000));
  double msPage =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tpFloodEnd)
          .count();
  thAsk.join();
  std::printf("flood: the page came %.0f ms after the flood's end\n", msPage);
  EXPECT_EQ(cFailed.load(), 0);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  // Long lines go into the view at the pace of short ones: the page is not
  // kept waiting behind them.
  EXPECT_LT(msPage, 1000);
#endif

  // Every line once, in its client's order.
  std::map<int, int> mapNext;
  int cLines = 0;
  for (const std::string& s : LoggedSince(iFirst)) {
    int k = -1, n = -1;
    if (std::sscanf(s.c_str(), "flood k=%d n=%d", &k, &n) != 2) continue;
    EXPECT_EQ(s, FloodLine(k, n));
    EXPECT_EQ(n, mapNext[k]) << "client " << k;
    mapNext[k] = n + 1;
    cLines++;
  }
  EXPECT_EQ(cLines, kClients * kPerClient);
  // And every line in the view, whole and in order (the last burst's once
  // the flush queued behind it has come).
  Pump(100);
  std::string strView = LogViewText();
  std::map<int, int> mapInView;
  int cInView = 0;
  for (size_t i = 0; i < strView.size();) {
    size_t iEnd = strView.find("\r\n", i);
    if (iEnd == std::string::npos) iEnd = strView.size();
    int k = -1, n = -1;
    if (std::sscanf(strView.c_str() + i, "flood k=%d n=%d", &k, &n) == 2) {
      EXPECT_EQ(strView.compare(i, iEnd - i, FloodLine(k, n)), 0) << k << " " << n;
      EXPECT_EQ(n, mapInView[k]) << "client " << k;
      mapInView[k] = n + 1;
      cInView++;
    }
    i = iEnd + 2;
  }
  EXPECT_EQ(cInView, kClients * kPerClient);
  WinPostMsg(hwndMessage, WM_COMMAND, MPFROMSHORT(IDC_OK), 0);
  PumpUntil([] { return !hwndMessage; });
  DrainAnswer();
}

// The bound in posts: another thread's posts wait once 1000 are queued,
// the GUI thread's own go in beyond it, and all arrive in their order.
TEST(Flood, PostsBeyondTheBoundWaitExceptTheGuiThreadsOwn) {
  ASSERT_TRUE(HarnessStartMonitor());
  Pump(100);
  size_t iFirst = LoggedLines().size();
  constexpr int kPosts = 2500;
  std::atomic<int> cPosted{0};
  std::thread th([&] {
    for (int i = 0; i < kPosts; i++) {
      LogMessage(("bound n=" + std::to_string(i)).c_str());
      cPosted++;
    }
  });
  int cLast = -1;
  for (int i = 0; i < 300 && (cPosted.load() != cLast || cPosted.load() < 1000); i++) {
    cLast = cPosted.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(WinQueryQueueCount(), 1000u);
  EXPECT_EQ(cPosted.load(), 1000);
  for (int i = 0; i < 3; i++) LogMessage(("gui n=" + std::to_string(i)).c_str());
  EXPECT_EQ(WinQueryQueueCount(), 1003u);

  ASSERT_TRUE(
      PumpUntil([&] { return cPosted.load() == kPosts && WinQueryQueueCount() == 0; }, 60000));
  th.join();
  int nNext = 0, nGui = 0;
  for (const std::string& s : LoggedSince(iFirst)) {
    int n = -1;
    if (std::sscanf(s.c_str(), "bound n=%d", &n) == 1) {
      EXPECT_EQ(n, nNext++);
    } else if (std::sscanf(s.c_str(), "gui n=%d", &n) == 1) {
      EXPECT_EQ(n, nGui++);
    }
  }
  EXPECT_EQ(nNext, kPosts);
  EXPECT_EQ(nGui, 3);
}

}  // namespace
