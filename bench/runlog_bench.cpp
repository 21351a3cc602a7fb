// What the run log costs the endpoint: log messages per second through the
// endpoint into the main loop with the run log on (the default file in the
// state directory, one file for all rounds) and off, in interleaved rounds, 1 and 8 clients, each
// beside a bare SOCK_SEQPACKET server that only accepts, reads and closes.
// Prints medians with the spread of the rounds; asserts nothing.
//   build/runlog_bench [MESSAGES-PER-ROUND] [ROUNDS]
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../displaymonitor/log/runlog.h"
#include "benchutil.h"

namespace {

// What each line carries after its number.
const char szTail[] = " of an install that logs a lot";

double MonitorRate(int nClients, int nMessages) {
  size_t nBefore = LoggedLines().size();
  std::string strPath = EndpointPath();
  auto t0 = Clock::now();
  std::thread th([&] {
    RunClients(nClients, nMessages, [&](const std::string& s) { SendOnce(strPath, s + szTail); });
  });
  PumpUntil([&] { return LoggedLines().size() >= nBefore + (size_t)nMessages; }, 300000);
  double dt = Seconds(Clock::now() - t0);
  th.join();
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
  if (!BenchStartMonitor("runlog_bench", {"/n"})) return 1;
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
      vBare.push_back(BareRate(nClients, nMessages, szTail));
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
