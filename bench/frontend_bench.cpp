// The two front ends side by side, each the real program in a process of
// its own: the terminal one in a pseudo-terminal of 80x24 whose output this
// program reads as a terminal would, the Qt one on Qt's offscreen platform.
//   - log messages per second: eight clients send N lines, then "!quit";
//     the queue is ordered, so the program ends once every line has been
//     handled: N over the time to its exit (medians of interleaved runs);
//   - the terminal's page latency: from sending "!message" to the first
//     bytes of the redraw that shows the page (the program is otherwise
//     idle, so that redraw is the page's); Enter closes it again.
// Run: build/frontend_bench [messages] [rounds]
// For the Qt page latency beside it, run build/spine_bench (in-process).
#include <fcntl.h>
#include <poll.h>
#include "benchpty.h"
#include <signal.h>
#include <sys/stat.h>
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

#include "tolclient.h"

using Clock = std::chrono::steady_clock;

static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Monitor {
  pid_t pid = -1;
  int fdPty = -1;
  std::atomic<long> cbOut{0};
  std::atomic<bool> fStop{false};
  std::thread reader;
};

static std::string strBin;

// A fresh runtime and program directory for each run.
static std::string FreshDirs() {
  char szTemplate[] = "/tmp/tolvane-bench.XXXXXX";
  std::string strRoot = mkdtemp(szTemplate);
  mkdir((strRoot + "/run").c_str(), 0700);
  mkdir((strRoot + "/program").c_str(), 0755);
  mkdir((strRoot + "/home").c_str(), 0755);
  setenv("TOLVANE_RUNTIME_DIR", (strRoot + "/run").c_str(), 1);
  return strRoot;
}

static void ChildEnv(const std::string& strRoot) {
  setenv("TOLVANE_PROGRAM_DIR", (strRoot + "/program").c_str(), 1);
  setenv("HOME", (strRoot + "/home").c_str(), 1);
  if (chdir((strRoot + "/program").c_str()) != 0) _exit(127);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

static void Start(Monitor* pm, bool fTerminal, const std::string& strRoot) {
  if (fTerminal) {
    pm->pid = ForkTerminal(&pm->fdPty);
    if (pm->pid == 0) {
      ChildEnv(strRoot);
      execl(strBin.c_str(), strBin.c_str(), "/n", "--frontend", "terminal", (char*)nullptr);
      _exit(127);
    }
    pm->reader = std::thread([pm] {
      char ach[65536];
      while (!pm->fStop) {
        struct pollfd pfd {
          pm->fdPty, POLLIN, 0
        };
        if (poll(&pfd, 1, 50) <= 0) continue;
        ssize_t n = read(pm->fdPty, ach, sizeof ach);
        if (n <= 0) break;
        pm->cbOut += n;
      }
    });
  } else {
    pm->pid = fork();
    if (pm->pid == 0) {
      ChildEnv(strRoot);
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      int fd = open("/dev/null", O_RDWR);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      execl(strBin.c_str(), strBin.c_str(), "/n", "--frontend", "qt", (char*)nullptr);
      _exit(127);
    }
  }
  // Up once the endpoint answers.
  for (int i = 0; i < 1000; i++) {
    if (TolClientSend("bench up", 8, nullptr, 0, nullptr) == TOLC_OK) break;
    usleep(10000);
  }
  usleep(300000);
}

static int Wait(Monitor* pm) {
  int status = 0;
  waitpid(pm->pid, &status, 0);
  pm->fStop = true;
  if (pm->reader.joinable()) pm->reader.join();
  if (pm->fdPty >= 0) close(pm->fdPty);
  return status;
}

static double Rate(bool fTerminal, int nMessages) {
  std::string strRoot = FreshDirs();
  Monitor m;
  Start(&m, fTerminal, strRoot);
  auto t0 = Clock::now();
  std::vector<std::thread> v;
  for (int c = 0; c < 8; c++)
    v.emplace_back([=] {
      for (int i = c; i < nMessages; i += 8) {
        std::string s = "bench line " + std::to_string(i);
        TolClientSend(s.data(), s.size(), nullptr, 0, nullptr);
      }
    });
  for (auto& t : v) t.join();
  TolClientSend("!quit", 5, nullptr, 0, nullptr);
  Wait(&m);
  double ms = Ms(Clock::now() - t0);
  std::string strRm = "rm -rf '" + strRoot + "'";
  if (std::system(strRm.c_str()) != 0)
    std::fprintf(stderr, "could not remove %s\n", strRoot.c_str());
  return nMessages / (ms / 1000.0);
}

// Time to the first bytes after a page request, with the screen idle before.
static std::vector<double> PageLatencies(int nPages) {
  std::string strRoot = FreshDirs();
  Monitor m;
  Start(&m, true, strRoot);
  std::vector<double> v;
  for (int i = 0; i < nPages; i++) {
    long cbBefore = m.cbOut;
    std::string s = "!message Page " + std::to_string(i) + "\nA page of the benchmark.";
    auto t0 = Clock::now();
    TolClientSend(s.data(), s.size(), nullptr, 0, nullptr);
    while (m.cbOut == cbBefore && Ms(Clock::now() - t0) < 2000) std::this_thread::yield();
    v.push_back(Ms(Clock::now() - t0));
    usleep(60000);
    if (write(m.fdPty, "\r", 1) != 1) break;  // OK: the page goes
    usleep(60000);
  }
  TolClientSend("!quit", 5, nullptr, 0, nullptr);
  Wait(&m);
  std::string strRm = "rm -rf '" + strRoot + "'";
  if (std::system(strRm.c_str()) != 0)
    std::fprintf(stderr, "could not remove %s\n", strRoot.c_str());
  return v;
}

static double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

static double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[std::min(v.size() - 1, (size_t)(p * (double)v.size()))];
}

int main(int argc, char* argv[]) {
  int nMessages = argc > 1 ? std::atoi(argv[1]) : 20000;
  int nRounds = argc > 2 ? std::atoi(argv[2]) : 5;
  char szExe[4096];
  ssize_t n = readlink("/proc/self/exe", szExe, sizeof szExe - 1);
  if (n <= 0) return 1;
  szExe[n] = 0;
  strBin = std::string(szExe).substr(0, std::string(szExe).rfind('/')) + "/tolvane";
  signal(SIGPIPE, SIG_IGN);
  std::vector<double> aQt, aTerm;
  for (int r = 0; r < nRounds; r++) {
    // Interleaved, so that both front ends meet the same machine.
    aQt.push_back(Rate(false, nMessages));
    aTerm.push_back(Rate(true, nMessages));
  }
  auto spread = [](const std::vector<double>& v) {
    return std::to_string((long)*std::min_element(v.begin(), v.end())) + ".." +
           std::to_string((long)*std::max_element(v.begin(), v.end()));
  };
  std::printf("log messages/s, %d lines, 8 clients, median of %d runs (spread):\n", nMessages,
              nRounds);
  std::printf("  Qt front end (offscreen)   %8.0f  (%s)\n", Median(aQt), spread(aQt).c_str());
  std::printf("  terminal front end (pty)   %8.0f  (%s)\n", Median(aTerm), spread(aTerm).c_str());
  std::printf("  terminal / Qt              %8.2f\n", Median(aTerm) / Median(aQt));
  std::vector<double> aPage = PageLatencies(40);
  std::printf("terminal page latency, request to the page's redraw, %zu pages:\n", aPage.size());
  std::printf("  median %.2f ms, 90th percentile %.2f ms, max %.2f ms\n", Median(aPage),
              Percentile(aPage, 0.9), Percentile(aPage, 1.0));
  return 0;
}
