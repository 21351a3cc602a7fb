// Save As writes a temporary file beside its target; one left there by a
// save that was killed is removed by the next save into that directory,
// and nothing else is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../displaymonitor/tolid.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended.
pid_t DeadPid() {
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  int iStatus = 0;
  waitpid(pid, &iStatus, 0);
  return pid;
}

std::vector<std::string> Entries(const std::string& strDir) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(strDir)) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

TEST(SaveAsLeftovers, TheNextSaveRemovesWhatAKilledOneLeftAndNothingElse) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  SendMessage("a line to save");
  ASSERT_TRUE(WaitForLogLine("a line to save"));
  const std::string strDir = HarnessDirs_().strRoot + "/leftovers";
  fs::create_directories(strDir);
  const std::string strDead = std::to_string((long)DeadPid());
  const std::string strLive = std::to_string((long)getppid());
  const bool fRoot = geteuid() == 0;
  struct Case {
    std::string strName;
    bool fDirectory;
    bool fOtherOwner;
    bool fRemoved;
  } aCases[] = {
      {".log.txt.tolvane-save-" + strDead + ".Ab12Cd", false, false, true},    // killed save
      {".other.txt.tolvane-save-" + strDead + ".Zz9yX8", false, false, true},  // of another name
      {".log.txt.tolvane-save-" + strLive + ".Ab12Cd", false, false, false},   // still saving
      {".log.txt.tolvane-save-" + strDead + ".Ab12", false, false, false},     // not our pattern
      {"log.txt.tolvane-save-" + strDead + ".Ab12Cd", false, false, false},    // no leading dot
      {".log.txt.tolvane-save-x" + strDead + ".Ab12Cd", false, false, false},
      {".log.txt.Ab12Cd", false, false, false},                             // not marked
      {".dir.tolvane-save-" + strDead + ".Ab12Cd", true, false, false},     // not a file
      {".theirs.tolvane-save-" + strDead + ".Ab12Cd", false, true, false},  // not ours
  };
  for (const Case& c : aCases) {
    const std::string strPath = strDir + "/" + c.strName;
    if (c.fDirectory) {
      fs::create_directory(strPath);
    } else {
      WriteFile(strPath, std::string(34 * 1024, 'x'));
    }
    if (c.fOtherOwner && fRoot) {
      ASSERT_EQ(chown(strPath.c_str(), 65534, 65534), 0);
    }
  }
  if (!fRoot) std::printf("[  NOTE    ] not root: the other user's file is ours and is removed\n");

  const std::string strTarget = strDir + "/log.txt";
  EXPECT_TRUE(SaveLogViewAs(strTarget));
  EXPECT_NE(ReadFile(strTarget).find("a line to save"), std::string::npos);

  std::vector<std::string> vLeft = Entries(strDir);
  for (const Case& c : aCases) {
    bool fRemoved = c.fRemoved || (c.fOtherOwner && !fRoot);
    bool fThere = std::find(vLeft.begin(), vLeft.end(), c.strName) != vLeft.end();
    EXPECT_EQ(fThere, !fRemoved) << c.strName;
  }
  // The save's own temporary file is gone too: the target and what was kept.
  size_t nKept = 0;
  for (const Case& c : aCases) nKept += (c.fRemoved || (c.fOtherOwner && !fRoot)) ? 0 : 1;
  EXPECT_EQ(vLeft.size(), nKept + 1);
}
