// Endpoint and page figures of the monitor on this machine, next to the bare
// socket floor:
//   - one-way log messages per second through the endpoint into the main
//     loop, with 1 and with 8 concurrent clients, and the same traffic into a
//     bare SOCK_SEQPACKET server (accept, read, close);
//   - the time from sending "!message" to the page being shown (median, 99th
//     percentile), next to its floor: a bare toolkit window with the same
//     text, built and shown on the GUI thread when a message comes in over
//     a bare SOCK_SEQPACKET socket pair.
// Run: build/spine_bench [messages]   (needs no display: offscreen platform)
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

#include "benchutil.h"
#include "tolclient.h"

static double MonitorRate(int nClients, int nMessages) {
  size_t nBefore = LoggedLines().size();
  auto t0 = Clock::now();
  std::thread th([&] {
    RunClients(nClients, nMessages, [](const std::string& s) {
      TolClientSend(s.data(), s.size(), nullptr, 0, nullptr);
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

int main(int argc, char** argv) {
  int nMessages = argc > 1 ? std::atoi(argv[1]) : 20000;
  int nRounds = 300;
  if (!BenchStartMonitor("spine_bench")) return 1;
  std::printf("%-44s %14s %14s %8s\n", "figure", "monitor", "bare floor", "ratio");
  std::printf("(floors: a bare socket server; a bare toolkit window shown on request)\n");
  for (int nClients : {1, 8}) {
    double rMon = MonitorRate(nClients, nMessages), rBare = BareRate(nClients, nMessages);
    std::printf("%-44s %14.0f %14.0f %8.2f\n", LogRateName(nClients).c_str(), rMon, rBare,
                rMon / rBare);
  }
  std::vector<double> vPage = PageShownTimes(nRounds);
  std::vector<double> vBare = BareWindowTimes(nRounds);
  for (double p : {0.5, 0.99}) {
    double a = Percentile(vPage, p), b = Percentile(vBare, p);
    std::printf("%-44s %11.3f ms %11.3f ms %8.1f\n",
                p == 0.5 ? "!message to page shown, median" : "!message to page shown, p99", a, b,
                a / b);
  }
  std::printf("(%d messages per rate, %d page rounds)\n", nMessages, nRounds);
  std::fflush(stdout);
  _exit(0);
}
