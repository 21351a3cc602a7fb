// The marker of a run whose process still lives (a sequence run by the
// standalone interpreter outlives the monitor) is no leftover: the next
// monitor keeps it and offers Stop. runmarker_dead_test has the marker of a
// run that is gone, runmarker_reused_test one whose process number was
// given to another process since.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "../displaymonitor/tolid.h"
#include "support/harness.h"

namespace {

bool Exists(const std::string& strPath) {
  struct stat st;
  return stat(strPath.c_str(), &st) == 0;
}

// Field 22 of a process's stat file: when it started.
std::string StartTicks(pid_t pid) {
  std::string str = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  std::istringstream in(str.substr(str.rfind(')') + 1));
  std::string strField;
  for (int i = 3; i <= 22; i++) in >> strField;
  return strField;
}

TEST(RunMarkerAtStart, AMarkerWhoseProcessLivesIsKept) {
  const HarnessDirs& d = HarnessPrepare();
  pid_t pid = fork();
  if (pid == 0) {
    pause();
    _exit(0);
  }
  ASSERT_GT(pid, 0);
  WriteFile(d.strProgram + "/context.dat",
            "sequence=Slow.seq\nstarted=20261220 16:00:00\npid=" + std::to_string(pid) +
                "\npidstart=" + StartTicks(pid) + "\n");
  bool fStarted = HarnessStartMonitor({"/n"});
  Pump(300);
  std::string strLabel = hwndSequence ? ItemText(hwndSequence, IDC_SEQSTART) : "";
  bool fKept = Exists(d.strProgram + "/context.dat");
  const std::vector<std::string>& v = LoggedLines();
  bool fLogged =
      std::find(v.begin(), v.end(),
                "The run that left context.dat has ended; its markers were cleared.") != v.end();
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  ASSERT_TRUE(fStarted);
  EXPECT_EQ(strLabel, "Stop");
  EXPECT_TRUE(fKept);
  EXPECT_FALSE(fLogged);
}

}  // namespace
