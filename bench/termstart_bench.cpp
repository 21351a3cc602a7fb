// The terminal front end's start-up and idle memory beside whiptail and
// dialog, each the real program in a pseudo-terminal of 80 x 24 whose output
// this program reads as a terminal would:
//   - start to first screen: from fork until the output holds a text that the
//     first screen draws in its one update (the monitor's status line, the
//     peers' message), so that the whole screen has been written;
//   - idle memory: VmRSS one second after that, the program waiting for a key.
// The floor beside them is /bin/echo printing the same kind of text: what
// fork, exec and the pseudo-terminal cost whatever runs. Rounds are
// interleaved (the programs in turn, after one unmeasured round that warms
// the caches for all alike); each figure is the median of the rounds with
// their range, and the machine's load is printed before and after.
// Run: build/termstart_bench [ROUNDS]   (default 7; pin it with taskset -c N)
#include <poll.h>
#include "benchpty.h"
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Peer {
  const char* pszName;
  std::vector<std::string> vArgs;  // the program and its arguments
  const char* pszMarker;           // text of its first screen
  bool fIdles;                     // waits for a key, so it has an idle memory
  std::vector<double> vMs, vMiB;
};

struct Run {
  double ms = -1;      // to the marker; -1 when it never came
  double mib = -1;     // VmRSS when idle; -1 when not taken
  std::string strOut;  // the tail of the output, to show when the marker did not come
};

std::string strRoot;

// The monitor's own directories, fresh for each run: an empty program
// directory, a runtime directory of its own.
void MonitorEnv(int nRun) {
  std::string strRun = strRoot + "/run" + std::to_string(nRun);
  mkdir(strRun.c_str(), 0700);
  setenv("TOLVANE_RUNTIME_DIR", strRun.c_str(), 1);
  setenv("TOLVANE_PROGRAM_DIR", (strRoot + "/program").c_str(), 1);
  setenv("HOME", (strRoot + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (strRoot + "/home/.config").c_str(), 1);
  setenv("XDG_DATA_HOME", (strRoot + "/home/.local/share").c_str(), 1);
}

double VmRssMiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string strLine;
  while (std::getline(in, strLine))
    if (strLine.rfind("VmRSS:", 0) == 0) return std::atof(strLine.c_str() + 6) / 1024.0;
  return -1;
}

std::string Load() {
  std::ifstream in("/proc/loadavg");
  std::string s1, s5, s15;
  in >> s1 >> s5 >> s15;
  return s1 + " " + s5 + " " + s15;
}

// Reads what the program writes until the deadline; true once the output
// holds pszMarker (then stops at once when fStopAtMarker).
bool Drain(int fd, std::string* pstrOut, const char* pszMarker, Clock::time_point tEnd,
           bool fStopAtMarker) {
  char ach[65536];
  bool fSeen = pstrOut->find(pszMarker) != std::string::npos;
  while (!(fSeen && fStopAtMarker)) {
    int msLeft = (int)Ms(tEnd - Clock::now());
    if (msLeft <= 0) break;
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, msLeft) <= 0) continue;
    ssize_t n = read(fd, ach, sizeof ach);
    if (n <= 0) break;  // the program ended, the terminal's far side closed
    if (!fSeen) {
      // The marker may straddle two reads: search the part it can end in.
      size_t ibFrom =
          pstrOut->size() > std::strlen(pszMarker) ? pstrOut->size() - std::strlen(pszMarker) : 0;
      pstrOut->append(ach, (size_t)n);
      fSeen = pstrOut->find(pszMarker, ibFrom) != std::string::npos;
    }
  }
  return fSeen;
}

void End(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 200; i++) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

Run RunOnce(const Peer& peer, int nRun) {
  Run run;
  int fd = -1;
  auto t0 = Clock::now();
  pid_t pid = ForkTerminal(&fd);
  if (pid < 0) return run;
  if (pid == 0) {
    MonitorEnv(nRun);
    if (chdir((strRoot + "/program").c_str()) != 0) _exit(127);
    std::vector<char*> vArgv;
    for (const std::string& s : peer.vArgs) vArgv.push_back(const_cast<char*>(s.c_str()));
    vArgv.push_back(nullptr);
    execv(vArgv[0], vArgv.data());
    _exit(127);
  }
  if (Drain(fd, &run.strOut, peer.pszMarker, t0 + std::chrono::seconds(10), true)) {
    run.ms = Ms(Clock::now() - t0);
    if (peer.fIdles) {
      Drain(fd, &run.strOut, peer.pszMarker, Clock::now() + std::chrono::seconds(1), false);
      run.mib = VmRssMiB(pid);
    }
  }
  End(pid);
  close(fd);
  return run;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

std::string Figure(const std::vector<double>& v, const char* pszFormat) {
  if (v.empty()) return "-";
  char sz[120];
  auto [itMin, itMax] = std::minmax_element(v.begin(), v.end());
  std::string strFormat = std::string(pszFormat) + " (" + pszFormat + "-" + pszFormat + ")";
  std::snprintf(sz, sizeof sz, strFormat.c_str(), Median(v), *itMin, *itMax);
  return sz;
}

// The goal of at most twice whiptail's figure, met or missed by how much.
void Goal(const char* pszWhat, const Peer& monitor, const Peer& whiptail, bool fMemory) {
  const std::vector<double>& vMon = fMemory ? monitor.vMiB : monitor.vMs;
  const std::vector<double>& vPeer = fMemory ? whiptail.vMiB : whiptail.vMs;
  if (vMon.empty() || vPeer.empty()) return;
  double r = Median(vMon) / Median(vPeer);
  std::printf("%s: %.2f times whiptail's (goal at most 2: %s", pszWhat, r,
              r <= 2 ? "met" : "missed by ");
  if (r > 2) std::printf("%.2f", r - 2);
  std::printf(")\n");
}

}  // namespace

int main(int argc, char* argv[]) {
  int nRounds = argc > 1 ? std::atoi(argv[1]) : 7;
  if (nRounds < 1) nRounds = 1;
  char szExe[4096];
  ssize_t cb = readlink("/proc/self/exe", szExe, sizeof szExe - 1);
  if (cb <= 0) return 1;
  szExe[cb] = 0;
  std::string strBin = std::string(szExe).substr(0, std::string(szExe).rfind('/')) + "/tolvane";
  char szTemplate[] = "/tmp/tolvane-termstart.XXXXXX";
  if (!mkdtemp(szTemplate)) return 1;
  strRoot = szTemplate;
  mkdir((strRoot + "/program").c_str(), 0755);
  mkdir((strRoot + "/home").c_str(), 0755);
  signal(SIGPIPE, SIG_IGN);

  const char* pszText = "Ready to install";
  std::vector<Peer> vPeers = {
      {"tolvane --frontend terminal",
       {strBin, "/n", "--frontend", "terminal"},
       "F6 next page",
       true,
       {},
       {}},
      {"whiptail --msgbox",
       {"/usr/bin/whiptail", "--msgbox", pszText, "8", "40"},
       pszText,
       true,
       {},
       {}},
      {"dialog --msgbox",
       {"/usr/bin/dialog", "--msgbox", pszText, "8", "40"},
       pszText,
       true,
       {},
       {}},
      {"floor: /bin/echo", {"/bin/echo", pszText}, pszText, false, {}, {}},
  };
  std::string strLoadBefore = Load();
  int nRun = 0;
  for (int r = 0; r <= nRounds; r++) {
    for (Peer& peer : vPeers) {
      if (access(peer.vArgs[0].c_str(), X_OK) != 0) continue;
      Run run = RunOnce(peer, nRun++);
      if (run.ms < 0) {
        std::fprintf(
            stderr, "%s: its first screen did not come; it wrote:\n%s\n", peer.pszName,
            run.strOut.substr(run.strOut.size() > 400 ? run.strOut.size() - 400 : 0).c_str());
        continue;
      }
      if (r == 0) continue;  // the unmeasured round
      peer.vMs.push_back(run.ms);
      if (run.mib >= 0) peer.vMiB.push_back(run.mib);
    }
  }
  std::string strLoadAfter = Load();
  std::string strRm = "rm -rf '" + strRoot + "'";
  if (std::system(strRm.c_str()) != 0)
    std::fprintf(stderr, "could not remove %s\n", strRoot.c_str());

  std::printf("terminal start-up, 80 x 24, median (min-max) of %d interleaved rounds\n", nRounds);
  std::printf("load average before %s, after %s; %ld cores online\n", strLoadBefore.c_str(),
              strLoadAfter.c_str(), sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%-30s %-28s %s\n", "program", "start to first screen, ms", "idle VmRSS, MiB");
  for (const Peer& peer : vPeers) {
    if (peer.vMs.empty()) {
      std::printf("%-30s not measured (missing or never drew)\n", peer.pszName);
      continue;
    }
    std::printf("%-30s %-28s %s\n", peer.pszName, Figure(peer.vMs, "%.1f").c_str(),
                Figure(peer.vMiB, "%.1f").c_str());
  }
  Goal("start to first screen", vPeers[0], vPeers[1], false);
  Goal("idle memory", vPeers[0], vPeers[1], true);
  return 0;
}
