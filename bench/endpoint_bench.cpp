// The endpoint under load and the way back of an answer, on this machine:
//   stress   N one-message connections from C clients at once, every line
//            numbered: how many the monitor lost, duplicated or turned empty;
//   answer   from the key that answers a page to the answer at the script,
//            bound (on the request's own connection) and the old way
//            ("!dialogwait" every 100 ms), beside a bare socket round trip;
//   start-up tolsend started and ended, beside the same program linked
//            against the shared C++ runtime and beside /bin/true;
//   silent   a log line sent while 128 clients that said nothing fill the
//            endpoint's table (quiet for 100 ms, or just taken), from the
//            send to the line in the main loop, beside the same line with
//            no silent client.
// The three kinds of each figure are taken in interleaved runs; medians with
// the 10th and 90th percentiles.
// Run: build/endpoint_bench [stress|answer|startup|silent|all] [N] [C]
//      (needs no display: offscreen platform; default N 1000000, C 8)
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "benchutil.h"
#include "tolclient.h"

extern char** environ;

static void PrintRow(const char* pszName, const std::vector<double>& v) {
  std::printf("  %-40s median %8.3f ms   p10 %8.3f   p90 %8.3f   (%zu runs)\n", pszName,
              Percentile(v, 0.5), Percentile(v, 0.1), Percentile(v, 0.9), v.size());
}

// ---------------------------------------------------------------- stress

static void Stress(int nConnections, int nClients) {
  size_t iFirst = LoggedLines().size();
  std::atomic<int> nFailed{0};
  auto t0 = Clock::now();
  std::thread thClients([&] {
    std::vector<std::thread> v;
    for (int c = 0; c < nClients; c++)
      v.emplace_back([&, c] {
        char sz[64];
        for (int i = c; i < nConnections; i += nClients) {
          int cb = std::snprintf(sz, sizeof sz, "stress %d", i);
          if (TolClientSend(sz, (size_t)cb, nullptr, 0, nullptr) != TOLC_OK) nFailed++;
        }
      });
    for (auto& t : v) t.join();
  });
  PumpUntil([&] { return LoggedLines().size() >= iFirst + (size_t)(nConnections - nFailed); },
            3600 * 1000);
  double s = Ms(Clock::now() - t0) / 1000;
  thClients.join();
  Pump(500);  // anything more that would still come, duplicates say
  std::vector<unsigned char> aSeen((size_t)nConnections, 0);
  long nEmpty = 0, nDuplicated = 0, nOther = 0;
  for (const std::string& str : LoggedSince(iFirst)) {
    int i = -1;
    if (str.empty())
      nEmpty++;
    else if (std::sscanf(str.c_str(), "stress %d", &i) == 1 && i >= 0 && i < nConnections) {
      if (aSeen[(size_t)i]++) nDuplicated++;
    } else
      nOther++;
  }
  long nLost = (long)std::count(aSeen.begin(), aSeen.end(), 0);
  std::printf("stress: %d connections from %d clients in %.1f s (%.0f/s)\n", nConnections, nClients,
              s, nConnections / s);
  std::printf("  lost %ld, duplicated %ld, turned empty %ld, other lines %ld, client failures %d\n",
              nLost, nDuplicated, nEmpty, nOther, nFailed.load());
}

// ---------------------------------------------------------------- answer

// One page answered by the "user" (Enter on the page); the time from the key
// to the answer in the script's hands.
static double BoundAnswer() {
  std::atomic<bool> fDone{false};
  Clock::time_point tpAnswer;
  std::thread th([&] {
    char* psz = nullptr;
    TolClientAsk("!message Bench\nPress Enter", 26, &psz, nullptr, 10000);
    tpAnswer = Clock::now();
    std::free(psz);
    fDone = true;
  });
  PumpUntil([] { return hwndMessage != 0; });
  Pump(5);  // shown and settled
  Clock::time_point tpKey = Clock::now();
  WinTestKey(hwndMessage, "Return");
  PumpUntil([&] { return fDone.load(); });
  th.join();
  return Ms(tpAnswer - tpKey);
}

static double LegacyAnswer() {
  SendMessage("!message Bench\nPress Enter");
  PumpUntil([] { return hwndMessage != 0; });
  std::atomic<bool> fDone{false};
  Clock::time_point tpAnswer;
  std::thread th([&] {
    char* psz = nullptr;
    TolClientWaitAnswer(&psz, nullptr, 100, 10000);
    tpAnswer = Clock::now();
    std::free(psz);
    fDone = true;
  });
  Pump(5 + (unsigned)(std::rand() % 100));  // the key comes at any point of the poll
  Clock::time_point tpKey = Clock::now();
  WinTestKey(hwndMessage, "Return");
  PumpUntil([&] { return fDone.load(); });
  th.join();
  return Ms(tpAnswer - tpKey);
}

static double BareRoundTrip() {
  int afd[2];
  socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, afd);
  std::thread th([&] {
    char sz[16];
    ssize_t n = recv(afd[1], sz, sizeof sz, 0);
    if (n > 0) send(afd[1], sz, (size_t)n, 0);
  });
  char sz[16];
  auto t0 = Clock::now();
  send(afd[0], "dc=OK", 5, 0);
  recv(afd[0], sz, sizeof sz, 0);
  double ms = Ms(Clock::now() - t0);
  th.join();
  close(afd[0]);
  close(afd[1]);
  return ms;
}

static void Answers(int nRounds) {
  std::vector<double> vBound, vLegacy, vBare;
  for (int i = 0; i < nRounds; i++) {
    // Rotated, so that no kind always runs first.
    for (int k = 0; k < 3; k++) {
      switch ((i + k) % 3) {
        case 0: vBound.push_back(BoundAnswer()); break;
        case 1: vLegacy.push_back(LegacyAnswer()); break;
        case 2: vBare.push_back(BareRoundTrip()); break;
      }
    }
  }
  std::printf("answer: key to answer at the script\n");
  PrintRow("bound request", vBound);
  PrintRow("old way, \"!dialogwait\" every 100 ms", vLegacy);
  PrintRow("bare socket round trip", vBare);
}

// ---------------------------------------------------------------- silent clients

static size_t CountFds() {
  size_t n = 0;
  DIR* pDir = opendir("/proc/self/fd");
  if (!pDir) return 0;
  while (dirent* p = readdir(pDir)) n += p->d_name[0] != '.';
  closedir(pDir);
  return n;
}

// One log line sent with nSilent connections open that never write, all
// taken by the endpoint first and then quiet for msQuiet: from the send to
// the line in the main loop.
static double LineBehindSilent(int nSilent, ULONG msQuiet, int iRound) {
  size_t nFdsBefore = CountFds();
  std::vector<int> afd;
  for (int i = 0; i < nSilent; i++) afd.push_back(ConnectTo(EndpointPath()));
  // Each one taken adds the endpoint's own end in this process.
  PumpUntil([&] { return CountFds() >= nFdsBefore + 2 * (size_t)nSilent; });
  if (msQuiet) Pump(msQuiet);
  const std::string strLine =
      "behind silent " + std::to_string(nSilent) + " #" + std::to_string(iRound);
  size_t iFirst = LoggedLines().size();
  auto t0 = Clock::now();
  std::thread th([&] { SendOnce(EndpointPath(), strLine); });
  PumpUntil([&] {
    for (const std::string& s : LoggedSince(iFirst))
      if (s == strLine) return true;
    return false;
  });
  double ms = Ms(Clock::now() - t0);
  th.join();
  for (int fd : afd)
    if (fd >= 0) close(fd);
  PumpUntil([&] { return CountFds() <= nFdsBefore; });
  return ms;
}

static void Silent(int nRounds) {
  std::vector<double> vQuiet, vFresh, vAlone;
  for (int i = 0; i < nRounds; i++) {
    // Rotated, so that no kind always runs first.
    for (int k = 0; k < 3; k++) {
      switch ((i + k) % 3) {
        case 0: vQuiet.push_back(LineBehindSilent(128, 100, i)); break;
        case 1: vFresh.push_back(LineBehindSilent(128, 0, i)); break;
        case 2: vAlone.push_back(LineBehindSilent(0, 0, i)); break;
      }
    }
  }
  std::printf("silent: a log line, from the send to the main loop\n");
  PrintRow("behind 128 silent for 100 ms", vQuiet);
  PrintRow("behind 128 silent, just taken", vFresh);
  PrintRow("no silent connection (floor)", vAlone);
  std::printf("  %-40s %8.3f ms\n", "slowest behind 128 silent for 100 ms",
              Percentile(vQuiet, 1.0));
}

// ---------------------------------------------------------------- start-up

static double Run(const std::vector<std::string>& vArgs) {
  std::vector<char*> argv;
  for (const std::string& s : vArgs) argv.push_back((char*)s.c_str());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  auto t0 = Clock::now();
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) return -1;
  int status;
  waitpid(pid, &status, 0);
  double ms = Ms(Clock::now() - t0);
  posix_spawn_file_actions_destroy(&fa);
  return ms;
}

static void StartUp(int nRounds) {
  const char* pszBin = std::getenv("TOLVANE_BINARY_DIR");
  std::string strBin = pszBin ? pszBin : ".";
  std::vector<std::vector<std::string>> vCommands = {
      {strBin + "/tolsend", "--version"},
      {strBin + "/tolsend_shared", "--version"},
      {"/bin/true"},
      {strBin + "/tolsend", "bench start-up line"},
  };
  std::vector<std::vector<double>> vTimes(vCommands.size());
  for (int i = 0; i < nRounds; i++)
    for (size_t k = 0; k < vCommands.size(); k++) {
      size_t j = (k + (size_t)i) % vCommands.size();
      vTimes[j].push_back(Run(vCommands[j]));
    }
  std::printf("start-up: started and ended\n");
  PrintRow("tolsend --version", vTimes[0]);
  PrintRow("same, shared C++ runtime", vTimes[1]);
  PrintRow("/bin/true", vTimes[2]);
  PrintRow("tolsend LINE (one message sent)", vTimes[3]);
}

int main(int argc, char** argv) {
  std::string strWhat = argc > 1 ? argv[1] : "all";
  int n = argc > 2 ? std::atoi(argv[2]) : 0;
  int nClients = argc > 3 ? std::atoi(argv[3]) : 8;
  if (!BenchStartMonitor("endpoint_bench")) return 1;
  if (strWhat == "answer" || strWhat == "all") Answers(n > 0 && strWhat != "all" ? n : 200);
  if (strWhat == "startup" || strWhat == "all") StartUp(n > 0 && strWhat != "all" ? n : 500);
  if (strWhat == "silent" || strWhat == "all") Silent(n > 0 && strWhat != "all" ? n : 200);
  if (strWhat == "stress" || strWhat == "all")
    Stress(n > 0 && strWhat != "all" ? n : 1000000, nClients);
  // The monitor's worker threads are not waited for: leave as it does,
  // without running destructors under their feet.
  std::fflush(nullptr);
  _exit(0);
}
