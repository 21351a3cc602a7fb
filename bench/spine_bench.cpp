// Endpoint and page figures of the monitor on this machine, next to the bare
// socket floor:
//   - one-way log messages per second through the endpoint into the main
//     loop with the Log page shown, with 1, 8 and 16 concurrent clients and
//     lines of 20 and of 1,000 bytes, and the same traffic into a bare
//     SOCK_SEQPACKET server (accept, read, close), the two alternated round
//     by round: medians of the rounds with their range;
//   - the time from sending "!message" to the page being shown (median, 99th
//     percentile), next to its floor: a bare toolkit window with the same
//     text, built and shown on the GUI thread when a message comes in over
//     a bare SOCK_SEQPACKET socket pair.
// Run: build/spine_bench [messages [rounds]]   (needs no display: offscreen platform)
#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>
#include <QWidget>

#include <sys/socket.h>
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

static void LogRates(int nMessages, int nRateRounds) {
  std::printf("%-44s %22s %22s %8s\n", "log messages/s, the Log page shown", "monitor",
              "bare floor", "ratio");
  for (size_t cbLine : {20, 1000})
    for (int nClients : {1, 8, 16}) {
      std::vector<double> vMon, vBare, vRatio;
      for (int r = 0; r < nRateRounds; r++) {
        vMon.push_back(MonitorRate(nClients, nMessages, Tail(cbLine)));
        vBare.push_back(BareRate(nClients, nMessages, Tail(cbLine)));
        vRatio.push_back(vMon.back() / vBare.back());
      }
      std::string strName = LogRateName(nClients) + ", " + std::to_string(cbLine) + "-byte lines";
      std::printf("%-44s %22s %22s %8.2f (%.2f-%.2f)\n", strName.c_str(), Spread(vMon).c_str(),
                  Spread(vBare).c_str(), Percentile(vMon, 0.5) / Percentile(vBare, 0.5),
                  Percentile(vRatio, 0), Percentile(vRatio, 1));
    }
  std::printf(
      "(%d messages a round, %d interleaved rounds; ratio of the medians, in brackets the "
      "range of the rounds' own ratios)\n",
      nMessages, nRateRounds);
}

int main(int argc, char** argv) {
  int nMessages = argc > 1 ? std::atoi(argv[1]) : 20000;
  int nRateRounds = argc > 2 ? std::atoi(argv[2]) : 5;
  int nRounds = 300;
  if (!BenchStartMonitor("spine_bench")) return 1;
  // The Log page in front: lines are laid out and painted as a user sees them.
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
  Pump(200);
  LogRates(nMessages, nRateRounds);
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
