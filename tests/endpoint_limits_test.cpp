// What clients that connect and say nothing, or ask and wait, can take from
// the endpoint: neither other clients' turn nor the monitor's descriptors.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "support/child.h"
#include "support/endpoint.h"
#include "support/harness.h"
#include "tolclient.h"

namespace {

// The descriptors this process has open.
size_t CountFds() {
  size_t n = 0;
  DIR* pDir = opendir("/proc/self/fd");
  if (!pDir) return 0;
  while (dirent* p = readdir(pDir)) n += p->d_name[0] != '.';
  closedir(pDir);
  return n - 1;  // the directory's own
}

bool HungUp(int fd) {
  pollfd pfd{fd, POLLIN, 0};
  return poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR));
}

size_t CountLogged(size_t iFirst, const std::string& strLine) {
  size_t n = 0;
  for (const std::string& s : LoggedSince(iFirst)) n += s == strLine;
  return n;
}

const char* const pszDropped =
    "A client that sent nothing was disconnected to make room for another";
const char* const pszTimedOut = "A client sent nothing within 5 seconds and was disconnected";

}  // namespace

// The endpoint's table is full of clients that connected and said nothing;
// a client with a log line takes the oldest one's place as soon as that one
// has been silent for a moment, rather than wait for their five seconds to
// run out.
TEST(EndpointLimits, SilentConnectionsGiveWayToAClientWithAMessage) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  Pump(100);
  size_t iFirst = LoggedLines().size();
  size_t nFdsBefore = CountFds();
  std::vector<int> afdSilent;
  for (int i = 0; i < 128; i++) {
    int fd = ConnectTo(EndpointPath());
    ASSERT_GE(fd, 0) << i;
    afdSilent.push_back(fd);
  }
  // Each one taken adds the endpoint's own end in this process.
  ASSERT_TRUE(PumpUntil([&] { return CountFds() >= nFdsBefore + 2 * 128; }));
  EXPECT_EQ(SendMessage("a line behind 128 silent clients"), "");
  EXPECT_TRUE(WaitForLogLine("a line behind 128 silent clients"));
  size_t nTimedOutBefore = 0;
  for (const std::string& s : LoggedSince(iFirst)) {
    if (s == "a line behind 128 silent clients") break;
    nTimedOutBefore += s == pszTimedOut;
  }
  EXPECT_EQ(nTimedOutBefore, 0u) << "the line waited for the silent clients' time to run out";
  // The oldest gave way, and only it.
  EXPECT_TRUE(PumpUntil([&] { return HungUp(afdSilent[0]); }));
  size_t nStillOpen = 0;
  for (size_t i = 1; i < afdSilent.size(); i++) nStillOpen += !HungUp(afdSilent[i]);
  EXPECT_EQ(nStillOpen, afdSilent.size() - 1);
  EXPECT_EQ(CountLogged(iFirst, pszDropped), 1u);
  for (int fd : afdSilent) close(fd);
  EXPECT_TRUE(PumpUntil([&] { return CountFds() <= nFdsBefore + 1; }));
}

// With the main loop held (as a modal box holds it, the posts waiting), a
// child process asks for 1500 pages in the bound form and keeps every
// connection open. The monitor keeps a bounded number of them; the rest are
// told at once.
TEST(EndpointLimits, HeldRequestsCannotUseUpTheDescriptors) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  Pump(100);
  rlimit rl{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &rl), 0);
  const size_t nRequests = 1500;
  if (rl.rlim_max != RLIM_INFINITY && rl.rlim_max < nRequests + 100)
    GTEST_SKIP() << "a child cannot open " << nRequests << " connections here";
  size_t nFdsBefore = CountFds();
  int afdGo[2];
  ASSERT_EQ(pipe(afdGo), 0);
  int fdReport = -1;
  pid_t pid = ForkReporting(&fdReport, [&](int fdWrite) {
    close(afdGo[1]);
    rlimit rlChild = rl;
    rlChild.rlim_cur = nRequests + 100;
    if (setrlimit(RLIMIT_NOFILE, &rlChild) != 0) _exit(2);
    std::vector<int> afd;
    size_t nOk = 0, nRefused = 0;
    for (size_t i = 0; i < nRequests; i++) {
      int fd = ConnectTo(EndpointPath());
      if (fd < 0) _exit(3);
      // An endpoint that stops answering ends the asking; the counts tell.
      timeval tv{5, 0};
      setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      const std::string str = "!bound !query Held " + std::to_string(i);
      if (send(fd, str.data(), str.size(), MSG_NOSIGNAL) != (ssize_t)str.size()) _exit(4);
      char ach[256];
      ssize_t cb = recv(fd, ach, sizeof ach, 0);
      std::string strFirst(ach, cb > 0 ? (size_t)cb : 0);
      if (strFirst == "ok")
        nOk++;
      else if (strFirst == "no=7 too many requests are waiting for their pages")
        nRefused++;
      afd.push_back(fd);
      if (cb < 0) break;
    }
    std::string strReport = std::to_string(nOk) + " " + std::to_string(nRefused) + "\n";
    if (write(fdWrite, strReport.data(), strReport.size()) < 0) _exit(5);
    // Every connection stays open until the parent has counted.
    char c;
    while (read(afdGo[0], &c, 1) > 0) {
    }
    _exit(0);
  });
  ASSERT_GT(pid, 0);
  close(afdGo[0]);
  // The main loop is not run while the child asks.
  std::string strReport;
  char ach[64];
  ssize_t cb;
  while (strReport.find('\n') == std::string::npos && (cb = read(fdReport, ach, sizeof ach)) > 0)
    strReport.append(ach, (size_t)cb);
  size_t nFdsHeld = CountFds();
  // A script that asks now hears why at once, as tolsend -w tells it.
  char* pszAnswer = nullptr;
  const std::string strAsk = "!query One more";
  int rcAsk = TolClientAsk(strAsk.data(), strAsk.size(), &pszAnswer, nullptr, 5000);
  EXPECT_EQ(rcAsk, TOLC_GONE);
  EXPECT_STREQ(TolClientError(rcAsk), "too many requests are waiting for their pages");
  std::free(pszAnswer);
  unsigned long nOk = 0, nRefused = 0;
  EXPECT_EQ(std::sscanf(strReport.c_str(), "%lu %lu", &nOk, &nRefused), 2) << strReport;
  close(afdGo[1]);
  close(fdReport);
  int iStatus = 0;
  ASSERT_EQ(waitpid(pid, &iStatus, 0), pid);
  EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << iStatus;
  EXPECT_EQ(nOk + nRefused, nRequests);
  EXPECT_GT(nRefused, 0u);
  EXPECT_LE(nOk, 64u);
  // Well below the soft limit: the held ones and a few more.
  EXPECT_LE(nFdsHeld, nFdsBefore + 64 + 8) << "soft limit " << rl.rlim_cur;
  EXPECT_LT(nFdsHeld * 4, rl.rlim_cur);
  std::printf("%lu held, %lu turned away; %zu descriptors open (%zu before), soft limit %lu\n", nOk,
              nRefused, nFdsHeld, nFdsBefore, (unsigned long)rl.rlim_cur);
  // Once the loop runs again, the held requests are dealt with: their
  // askers are gone, and no page stays.
  EXPECT_TRUE(PumpUntil([&] { return !hwndQuery && CountFds() <= nFdsBefore + 1; }, 10000));
}
