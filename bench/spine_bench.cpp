// Endpoint and page figures of the monitor on this machine, next to the bare
// socket floor:
//   - one-way log messages per second through the endpoint into the main
//     loop, with 1, 8 and 16 concurrent clients, lines of 20 and of 1,000
//     bytes, the Log page shown and hidden (the Help page in front), and
//     the same traffic into a bare SOCK_SEQPACKET server (accept, read,
//     close), the two alternated round by round: medians of the rounds with
//     their range, the machine's load beside each row;
//   - the same for the terminal front end: the built program in a
//     pseudo-terminal of its own, the clock stopped when a "!pending" sent
//     after the last line has been answered by its main loop (the queue is
//     ordered, so every line before it has been handled);
//   - the time from sending "!message" to the page being shown (median, 99th
//     percentile), next to its floor: a bare toolkit window with the same
//     text, built and shown on the GUI thread when a message comes in over
//     a bare SOCK_SEQPACKET socket pair.
// Run: build/spine_bench [options] [messages [rounds]]   (20,000 and 5)
//   --clients N   only the rows with N clients     --bytes N   only N-byte lines
//   --shown / --hidden / --terminal   only those rows (any of them)
//   --rates       the log rates only, no page rounds
// Pin the CPUs for figures that compare: taskset -c 0-7 build/spine_bench
// (needs no display: offscreen platform).
#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>
#include <QWidget>

#include <poll.h>
#include "benchpty.h"
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "benchutil.h"
#include "tolclient.h"

static double MonitorRate(int nClients, int nMessages, const std::string& strTail) {
  size_t nBefore = LoggedLines().size();
  auto t0 = Clock::now();
  std::thread th([&] {
    RunClients(nClients, nMessages, [&](const std::string& s) {
      std::string str = s + strTail;
      TolClientSend(str.data(), str.size(), nullptr, 0, nullptr);
    });
  });
  PumpUntil([&] { return LoggedLines().size() >= nBefore + (size_t)nMessages; }, 120000);
  double dt = Seconds(Clock::now() - t0);
  th.join();
  return nMessages / dt;
}

// ---------------------------------------------------------------- the terminal front end

struct TermMonitor {
  pid_t pid = -1;
  int fdPty = -1;
  std::atomic<bool> fStop{false};
  std::thread reader;
  std::string strRuntime;
};

static std::string ProgramPath(const char* pszName) {
  char szExe[4096];
  ssize_t n = readlink("/proc/self/exe", szExe, sizeof szExe - 1);
  if (n <= 0) return pszName;
  szExe[n] = 0;
  std::string str = szExe;
  return str.substr(0, str.rfind('/') + 1) + pszName;
}

// The built program in a terminal of 80x24 whose output is read and
// dropped as a terminal would take it; its own runtime and program
// directories. FALSE when its endpoint did not come up.
static bool StartTerminal(TermMonitor* pm) {
  const std::string strRoot = HarnessDirs_().strRoot + "/term";
  pm->strRuntime = strRoot + "/run";
  mkdir(strRoot.c_str(), 0700);
  mkdir(pm->strRuntime.c_str(), 0700);
  mkdir((strRoot + "/program").c_str(), 0700);
  std::string strBin = ProgramPath("tolvane");
  pm->pid = ForkTerminal(&pm->fdPty);
  if (pm->pid == 0) {
    setenv("TOLVANE_RUNTIME_DIR", pm->strRuntime.c_str(), 1);
    setenv("TOLVANE_PROGRAM_DIR", (strRoot + "/program").c_str(), 1);
    if (chdir((strRoot + "/program").c_str()) != 0) _exit(127);
    execl(strBin.c_str(), strBin.c_str(), "/n", "--frontend", "terminal", (char*)nullptr);
    _exit(127);
  }
  if (pm->pid < 0) return false;
  pm->reader = std::thread([pm] {
    static char ach[65536];
    while (!pm->fStop) {
      pollfd pfd{pm->fdPty, POLLIN, 0};
      if (poll(&pfd, 1, 50) <= 0) continue;
      if (read(pm->fdPty, ach, sizeof ach) <= 0) break;
    }
  });
  // The clients of this program find the terminal monitor's endpoint; set
  // while no client runs.
  setenv("TOLVANE_RUNTIME_DIR", pm->strRuntime.c_str(), 1);
  for (int i = 0; i < 500; i++) {
    if (TolClientSend("bench up", 8, nullptr, 0, nullptr) == TOLC_OK) return true;
    usleep(10000);
  }
  return false;
}

static void StopTerminal(TermMonitor* pm) {
  if (pm->pid > 0) {
    TolClientSendEx("!quit", 5, nullptr, 0, nullptr, 5000);
    int status = 0;
    for (int i = 0; i < 500 && waitpid(pm->pid, &status, WNOHANG) == 0; i++) usleep(10000);
    if (waitpid(pm->pid, &status, WNOHANG) == 0) {
      kill(pm->pid, SIGKILL);
      waitpid(pm->pid, &status, 0);
    }
  }
  pm->fStop = true;
  if (pm->reader.joinable()) pm->reader.join();
  if (pm->fdPty >= 0) close(pm->fdPty);
  setenv("TOLVANE_RUNTIME_DIR", HarnessDirs_().strRuntime.c_str(), 1);
}

static double TerminalRate(int nClients, int nMessages, const std::string& strTail) {
  auto t0 = Clock::now();
  RunClients(nClients, nMessages, [&](const std::string& s) {
    std::string str = s + strTail;
    TolClientSend(str.data(), str.size(), nullptr, 0, nullptr);
  });
  // Answered by the main loop once it has handled every line before it.
  char szReply[4096];
  size_t cb = 0;
  TolClientSendEx("!pending", 8, szReply, sizeof szReply, &cb, 60000);
  return nMessages / Seconds(Clock::now() - t0);
}

// ---------------------------------------------------------------- pages

// From the script's send of "!message" until the page is on screen.
static std::vector<double> PageShownTimes(int nRounds) {
  std::vector<double> v;
  for (int i = 0; i < nRounds; i++) {
    std::atomic<bool> fSent{false};
    Clock::time_point t0;
    std::thread th([&] {
      t0 = Clock::now();
      std::string s = "!message Bench\nround " + std::to_string(i);
      TolClientSend(s.data(), s.size(), nullptr, 0, nullptr);
      fSent = true;
    });
    PumpUntil([] { return hwndMessage != 0 && WinTestIsShown(hwndMessage); }, 10000);
    auto t1 = Clock::now();
    th.join();
    v.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    SendMessage("!msgquit");
    PumpUntil([] { return hwndMessage == 0; }, 10000);
    DrainAnswer();
    // A delivered answer holds the endpoint for 100 ms; start the next round
    // on a free endpoint so that the figure is the page's own.
    Pump(120);
  }
  return v;
}

// The floor: a message over a bare socket pair, read by a thread that has
// the GUI thread build and show a plain window with the message's text.
static std::vector<double> BareWindowTimes(int nRounds) {
  int afd[2];
  socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, afd);
  std::atomic<QWidget*> pwShown{nullptr};
  std::thread server([&] {
    char buf[256];
    for (int i = 0; i < nRounds; i++) {
      ssize_t cb = recv(afd[1], buf, sizeof buf, 0);
      if (cb <= 0) break;
      QString str = QString::fromUtf8(buf, (qsizetype)cb);
      QMetaObject::invokeMethod(
          qApp,
          [str, &pwShown] {
            auto* pw = new QWidget;
            auto* pl = new QVBoxLayout(pw);
            pl->addWidget(new QLabel(str, pw));
            pw->resize(400, 300);
            pw->show();
            pwShown = pw;
          },
          Qt::QueuedConnection);
    }
  });
  std::vector<double> v;
  for (int i = 0; i < nRounds; i++) {
    auto t0 = Clock::now();
    send(afd[0], "!message Bench\nround", 20, MSG_NOSIGNAL);
    // The toolkit's own loop, which wakes for the posted call at once.
    while (!(pwShown.load() && pwShown.load()->isVisible()))
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    v.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    delete pwShown.exchange(nullptr);
    Pump(5);
  }
  server.join();
  close(afd[0]);
  close(afd[1]);
  return v;
}

// ---------------------------------------------------------------- log rates

// "median (min-max)" of the rounds.
static std::string Spread(const std::vector<double>& v) {
  char sz[96];
  std::snprintf(sz, sizeof sz, "%.0f (%.0f-%.0f)", Percentile(v, 0.5), Percentile(v, 0),
                Percentile(v, 1));
  return sz;
}

// What lengthens "bench line N" to about cbLine bytes.
static std::string Tail(size_t cbLine) {
  const size_t cbHead = std::strlen("bench line 12345");
  return std::string(cbLine > cbHead ? cbLine - cbHead : 0, '.');
}

static double LoadNow() {
  double ad[1] = {0};
  return getloadavg(ad, 1) == 1 ? ad[0] : -1;
}

enum RateView { RV_SHOWN, RV_HIDDEN, RV_TERMINAL };

struct RATEOPTIONS {
  int nClients = 0;   // 0: 1, 8 and 16
  size_t cbLine = 0;  // 0: 20 and 1,000
  bool afView[3] = {true, true, true};
  bool fPages = true;
  int nMessages = 20000;
  int nRounds = 5;
};

static const char* ViewName(RateView v) {
  return v == RV_SHOWN ? "Log shown" : v == RV_HIDDEN ? "Log hidden" : "terminal";
}

static void PrintRateHeader() {
  std::printf("%-42s %22s %22s %18s %6s  %s\n", "log messages/s", "monitor", "bare floor", "ratio",
              "load", "goal 0.9");
}

// Each round measures the monitor and the bare server back to back, so that
// both meet the same machine; the ratio of the medians, the rounds' own
// ratios in brackets.
static void RateRows(const RATEOPTIONS& o, RateView view) {
  for (size_t cbLine : {20, 1000}) {
    if (o.cbLine && o.cbLine != cbLine) continue;
    for (int nClients : {1, 8, 16}) {
      if (o.nClients && o.nClients != nClients) continue;
      std::vector<double> vMon, vBare, vRatio;
      double dLoad = LoadNow();
      std::string strTail = Tail(cbLine);
      for (int r = 0; r < o.nRounds; r++) {
        vMon.push_back(view == RV_TERMINAL ? TerminalRate(nClients, o.nMessages, strTail)
                                           : MonitorRate(nClients, o.nMessages, strTail));
        vBare.push_back(BareRate(nClients, o.nMessages, strTail));
        vRatio.push_back(vMon.back() / vBare.back());
      }
      double dRatio = Percentile(vMon, 0.5) / Percentile(vBare, 0.5);
      std::string strName = std::string(ViewName(view)) + ", " + std::to_string(nClients) +
                            (nClients > 1 ? " clients, " : " client, ") + std::to_string(cbLine) +
                            " B";
      char szRatio[48], szGoal[48];
      std::snprintf(szRatio, sizeof szRatio, "%.2f (%.2f-%.2f)", dRatio, Percentile(vRatio, 0),
                    Percentile(vRatio, 1));
      if (dRatio >= 0.9)
        std::snprintf(szGoal, sizeof szGoal, "met");
      else
        std::snprintf(szGoal, sizeof szGoal, "missed by %.2f", 0.9 - dRatio);
      std::printf("%-42s %22s %22s %18s %6.1f  %s\n", strName.c_str(), Spread(vMon).c_str(),
                  Spread(vBare).c_str(), szRatio, dLoad, szGoal);
      std::fflush(stdout);
    }
  }
}

static void LogRates(const RATEOPTIONS& o) {
  cpu_set_t set;
  CPU_ZERO(&set);
  int nCpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
  time_t t = time(nullptr);
  char szWhen[64];
  std::strftime(szWhen, sizeof szWhen, "%Y-%m-%d %H:%M UTC", gmtime(&t));
  std::printf("%s, %d CPUs of %ld for this program, load average %.1f\n", szWhen, nCpus,
              sysconf(_SC_NPROCESSORS_ONLN), LoadNow());
  PrintRateHeader();
  if (o.afView[RV_TERMINAL]) {
    TermMonitor term;
    if (StartTerminal(&term))
      RateRows(o, RV_TERMINAL);
    else
      std::printf("terminal front end: the program did not start\n");
    StopTerminal(&term);
  }
  if (o.afView[RV_SHOWN]) {
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
    Pump(200);
    RateRows(o, RV_SHOWN);
  }
  if (o.afView[RV_HIDDEN]) {
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulHelpPageId), 0);
    Pump(200);
    RateRows(o, RV_HIDDEN);
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
    Pump(200);
  }
  std::printf(
      "(%d one-line connections a round, %d interleaved rounds; load: the 1-minute load "
      "average as the row began; finished at load %.1f)\n",
      o.nMessages, o.nRounds, LoadNow());
}

static bool ParseOptions(int argc, char** argv, RATEOPTIONS* po) {
  bool fViewChosen = false;
  int nPositional = 0;
  for (int i = 1; i < argc; i++) {
    std::string s = argv[i];
    auto chooseView = [&](RateView v) {
      if (!fViewChosen) po->afView[0] = po->afView[1] = po->afView[2] = false;
      fViewChosen = true;
      po->afView[v] = true;
    };
    if (s == "--clients" && i + 1 < argc)
      po->nClients = std::atoi(argv[++i]);
    else if (s == "--bytes" && i + 1 < argc)
      po->cbLine = (size_t)std::atol(argv[++i]);
    else if (s == "--shown")
      chooseView(RV_SHOWN);
    else if (s == "--hidden")
      chooseView(RV_HIDDEN);
    else if (s == "--terminal")
      chooseView(RV_TERMINAL);
    else if (s == "--rates")
      po->fPages = false;
    else if (!s.empty() && s[0] != '-' && nPositional == 0 && ++nPositional)
      po->nMessages = std::atoi(s.c_str());
    else if (!s.empty() && s[0] != '-' && nPositional == 1 && ++nPositional)
      po->nRounds = std::atoi(s.c_str());
    else
      return false;
  }
  return po->nMessages > 0 && po->nRounds > 0;
}

int main(int argc, char** argv) {
  RATEOPTIONS o;
  if (!ParseOptions(argc, argv, &o)) {
    std::fprintf(stderr,
                 "usage: spine_bench [--clients N] [--bytes N] [--shown] [--hidden] "
                 "[--terminal] [--rates] [messages [rounds]]\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  int nRounds = 300;
  if (!BenchStartMonitor("spine_bench")) return 1;
  LogRates(o);
  if (!o.fPages) {
    std::fflush(stdout);
    _exit(0);
  }
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
  Pump(200);
  std::printf("%-44s %14s %14s %8s\n", "figure", "monitor", "bare floor", "ratio");
  std::printf("(floor: a bare toolkit window shown on request)\n");
  std::vector<double> vPage = PageShownTimes(nRounds);
  std::vector<double> vBare = BareWindowTimes(nRounds);
  for (double p : {0.5, 0.99}) {
    double a = Percentile(vPage, p), b = Percentile(vBare, p);
    std::printf("%-44s %11.3f ms %11.3f ms %8.1f\n",
                p == 0.5 ? "!message to page shown, median" : "!message to page shown, p99", a, b,
                a / b);
  }
  std::printf("(%d page rounds)\n", nRounds);
  std::fflush(stdout);
  _exit(0);
}
