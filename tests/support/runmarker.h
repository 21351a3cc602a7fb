// The set-up of the run-marker tests: a monitor that starts with the marker
// of an earlier run already in the program folder. Each of those tests is a
// program of its own, since the marker is read only as a monitor starts.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../../displaymonitor/toldlg/pages.h"
#include "../../displaymonitor/tolid.h"
#include "harness.h"

inline const std::string strMarkersCleared =
    "The run that left context.dat has ended; its markers were cleared.";

// Field 22 of a process's stat file: when it started.
inline std::string StartTicks(pid_t pid) {
  std::string str = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream in(str.substr(str.rfind(')') + 1));
  std::string strField;
  for (int i = 3; i <= 22; i++) in >> strField;
  return strField;
}

// The marker a run of Slow.seq by process pid leaves; without strPidStart
// it is one written before markers said when their process started.
inline void WriteRunMarker(const std::string& strProgram, pid_t pid,
                           const std::string& strPidStart = "") {
  WriteFile(strProgram + "/context.dat",
            "sequence=Slow.seq\nstarted=20261220 16:00:00\npid=" + std::to_string(pid) + "\n" +
                (strPidStart.empty() ? "" : "pidstart=" + strPidStart + "\n"));
}

// What a monitor shows once it has started with a marker in place.
struct RunMarkerSeen {
  bool fStarted = false;
  std::string strLabel;  // the Sequence page's Start/Stop button
  bool fKept = false;    // context.dat is still there
  bool fLogged = false;  // the log says the markers were cleared
};

// Starts a monitor with the marker of a run whose process lives and, by the
// marker, started llTicksOff ticks after it really did; fnSettle waits for
// the monitor to have judged the marker. The process is ended before this
// returns, so a failed check leaves nothing behind.
inline RunMarkerSeen StartWithLiveRunMarker(long long llTicksOff,
                                            const std::function<void()>& fnSettle) {
  RunMarkerSeen seen;
  const HarnessDirs& d = HarnessPrepare();
  pid_t pid = fork();
  if (pid == 0) {
    pause();
    _exit(0);
  }
  if (pid <= 0) return seen;
  WriteRunMarker(d.strProgram, pid, std::to_string(std::stoll(StartTicks(pid)) + llTicksOff));
  seen.fStarted = HarnessStartMonitor({"/n"});
  fnSettle();
  seen.strLabel = hwndSequence ? ItemText(hwndSequence, IDC_SEQSTART) : "";
  seen.fKept = std::filesystem::exists(d.strProgram + "/context.dat");
  const std::vector<std::string>& v = LoggedLines();
  seen.fLogged = std::find(v.begin(), v.end(), strMarkersCleared) != v.end();
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return seen;
}
