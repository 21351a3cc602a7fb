// The set-up of the run-marker rows of the start-up table: a monitor that
// starts with the marker of an earlier run already in the program folder
// (the marker is read only as a monitor starts).
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>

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

// A process that lives until it is killed or its parent ends, so that a
// failed check leaves nothing behind; -1 when there is none.
inline pid_t ForkLivingProcess() {
  pid_t pidParent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == pidParent) pause();
    _exit(0);
  }
  return pid;
}

// A process that has ended and been reaped: its number names no process.
inline pid_t EndedProcess() {
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return pid;
}
