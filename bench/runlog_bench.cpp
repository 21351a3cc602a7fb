// What the run log costs the endpoint: log messages per second through the
// endpoint into the main loop with the run log on (the default file in the
// state directory, one file for all rounds) and off, in interleaved rounds, 1 and 8 clients, each
// beside a bare SOCK_SEQPACKET server that only accepts, reads and closes.
// Prints medians with the spread of the rounds; asserts nothing.
//   build/runlog_bench [MESSAGES-PER-ROUND] [ROUNDS]
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../tests/support/harness.h"

using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

int ConnectTo(const std::string& strPath) {
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  if (strPath.size() >= sizeof sa.sun_path) return -1;
  std::memcpy(sa.sun_path, strPath.c_str(), strPath.size() + 1);
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, (sockaddr*)&sa, sizeof sa) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// One line on a connection of its own, as a script sends it.
void SendLine(const std::string& strPath, const std::string& strMsg) {
  int fd = ConnectTo(strPath);
  if (fd < 0) return;
  send(fd, strMsg.data(), strMsg.size(), MSG_NOSIGNAL);
  close(fd);
}

void RunClients(int nClients, int nMessages, const std::string& strPath) {
  std::vector<std::thread> v;
  for (int c = 0; c < nClients; c++)
    v.emplace_back([&, c] {
      for (int i = c; i < nMessages; i += nClients)
        SendLine(strPath, "bench line " + std::to_string(i) + " of an install that logs a lot");
    });
  for (std::thread& t : v) t.join();
}

double MonitorRate(int nClients, int nMessages) {
  size_t nBefore = LoggedLines().size();
  std::string strPath = HarnessDirs_().strRuntime + "/pipe/tolvane";
  auto t0 = Clock::now();
  std::thread th([&] { RunClients(nClients, nMessages, strPath); });
  PumpUntil([&] { return LoggedLines().size() >= nBefore + (size_t)nMessages; }, 300000);
  double dt = Seconds(Clock::now() - t0);
  th.join();
  return nMessages / dt;
}

double BareRate(int nClients, int nMessages) {
  std::string strPath = HarnessDirs_().strRoot + "/bare.sock";
  unlink(strPath.c_str());
  int fdListen = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  std::memcpy(sa.sun_path, strPath.c_str(), strPath.size() + 1);
  if (bind(fdListen, (sockaddr*)&sa, sizeof sa) != 0 || listen(fdListen, SOMAXCONN) != 0)
    std::perror("bare server");
  std::atomic<int> nServed{0};
  std::thread thServer([&] {
    static char buf[60001];
    while (nServed < nMessages) {
      int fd = accept4(fdListen, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      recv(fd, buf, sizeof buf, 0);
      close(fd);
      nServed++;
    }
  });
  auto t0 = Clock::now();
  RunClients(nClients, nMessages, strPath);
  thServer.join();
  double dt = Seconds(Clock::now() - t0);
  close(fdListen);
  unlink(strPath.c_str());
  return nMessages / dt;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Figure(const std::vector<double>& v) {
  char sz[96];
  std::snprintf(sz, sizeof sz, "%8.0f (%6.0f..%6.0f)", Median(v),
                *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
  return sz;
}

}  // namespace

int main(int argc, char** argv) {
  int nMessages = argc > 1 ? std::atoi(argv[1]) : 20000;
  int nRounds = argc > 2 ? std::atoi(argv[2]) : 7;
  HarnessPrepare();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  if (!HarnessStartMonitor({"/n"})) {
    std::fprintf(stderr, "runlog_bench: the monitor did not start\n");
    return 1;
  }
  std::string strFile = TolRunLogDir() + "/bench.log";
  TolCloseRunLog();
  TolSetRunLogFile(strFile.c_str());
  std::printf(
      "%d messages per round, %d rounds of each, interleaved; median (min..max) "
      "messages/s\n\n",
      nMessages, nRounds);
  std::printf("%-10s %26s %26s %26s %8s\n", "clients", "run log off", "run log on", "bare floor",
              "on/off");
  for (int nClients : {1, 8}) {
    std::vector<double> vOff, vOn, vBare;
    for (int r = 0; r < nRounds; r++) {
      TolCloseRunLog();
      vOff.push_back(MonitorRate(nClients, nMessages));
      TolOpenRunLog();
      vOn.push_back(MonitorRate(nClients, nMessages));
      TolFlushRunLog(TRUE);
      vBare.push_back(BareRate(nClients, nMessages));
    }
    std::printf("%-10d %26s %26s %26s %8.3f\n", nClients, Figure(vOff).c_str(), Figure(vOn).c_str(),
                Figure(vBare).c_str(), Median(vOn) / Median(vOff));
    std::fflush(stdout);
  }
  struct stat st;
  if (stat(TolRunLogPath(), &st) == 0)
    std::printf("\nrun log written: %.1f MiB in %s\n", (double)st.st_size / (1024.0 * 1024.0),
                TolRunLogPath());
  std::fflush(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(HarnessDirs_().strRoot, ec);
  _exit(0);
}
