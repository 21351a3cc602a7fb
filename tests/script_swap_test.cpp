// The swap race against the script trust check: a second user who may
// write an ancestor of the program directory swaps two folders in a loop
// while the built monitor starts again and again. The folder the check
// would see holds the installer's ApplicationEd.cmd, the other one a
// script of that user's; the monitor's start runs ApplicationEd.cmd.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/child.h"
#include "support/harness.h"

namespace {

const uid_t uidOther = 65534;
const int nStarts = 200;

// The swapper's loop, as the second user: exchanges the two folders until
// it is killed, and reports every thousandth exchange that succeeded.
[[noreturn]] void SwapForever(const std::string& strShared, int fdReport) {
  if (setresgid(uidOther, uidOther, uidOther) != 0 || setresuid(uidOther, uidOther, uidOther) != 0)
    _exit(2);
  int fdDir = open(strShared.c_str(), O_PATH | O_DIRECTORY);
  if (fdDir < 0) _exit(3);
  for (unsigned long n = 1;; n++) {
    if (syscall(SYS_renameat2, fdDir, "a", fdDir, "b", RENAME_EXCHANGE) != 0) _exit(4);
    if (n % 1000 == 0 && write(fdReport, "k", 1) != 1) _exit(5);
  }
}

// One start of the monitor with its program directory in the swapped
// folder: its output until the start-up script has been dealt with (run,
// or refused and reported missing), then the monitor is told to end.
std::string StartOnce(const std::string& strProgramDir) {
  int afd[2];
  if (pipe2(afd, O_CLOEXEC) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    setenv("TOLVANE_PROGRAM_DIR", strProgramDir.c_str(), 1);
    dup2(afd[1], 1);
    dup2(afd[1], 2);
    std::string strExe = std::string(std::getenv("TOLVANE_BINARY_DIR")) + "/tolvane";
    execl(strExe.c_str(), strExe.c_str(), "--headless", (char*)nullptr);
    _exit(127);
  }
  close(afd[1]);
  std::string strOut;
  auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  char ach[4096];
  while (strOut.find("RexxStart error for ApplicationEd.cmd") == std::string::npos &&
         strOut.find("probe: ") == std::string::npos) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  tpEnd - std::chrono::steady_clock::now())
                  .count();
    pollfd pfd{afd[0], POLLIN, 0};
    if (ms <= 0 || poll(&pfd, 1, (int)ms) <= 0) break;
    ssize_t cb = read(afd[0], ach, sizeof ach);
    if (cb <= 0) break;
    strOut.append(ach, (size_t)cb);
  }
  kill(pid, SIGTERM);
  int iStatus = 0;
  waitpid(pid, &iStatus, 0);
  close(afd[0]);
  return strOut;
}

}  // namespace

TEST(ScriptSwap, ASwappedFolderNeverRunsItsScript) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as uid " << uidOther;
  // top (root's) / shared (the second user's) / a / kit  <- the program directory, root's
  //                                           / b / kit  <- the second user's script
  const std::string strTop = HarnessDirs_().strRoot + "/swap";
  const std::string strShared = strTop + "/shared";
  const std::string strMarker = strTop + "/swapped-ran";
  mkdir(strTop.c_str(), 0755);
  chmod(strTop.c_str(), 0755);
  chmod(HarnessDirs_().strRoot.c_str(), 0755);
  mkdir(strShared.c_str(), 0755);
  for (const char* psz : {"/a", "/a/kit", "/b", "/b/kit"}) mkdir((strShared + psz).c_str(), 0755);
  WriteFile(strShared + "/a/kit/ApplicationEd.cmd", "say 'probe: installer'\nreturn 0\n");
  WriteFile(strShared + "/b/kit/ApplicationEd.cmd",
            "call lineout '" + strMarker + "', 'ran'\nsay 'probe: swapped'\nreturn 0\n");
  // The installer's folder is root's, as a check of it alone would want.
  for (const char* psz : {"", "/b", "/b/kit", "/b/kit/ApplicationEd.cmd"})
    ASSERT_EQ(lchown((strShared + psz).c_str(), uidOther, (gid_t)-1), 0) << psz;
  int fdReport = -1;
  pid_t pidSwapper = ForkReporting(&fdReport, [&](int fd) { SwapForever(strShared, fd); });
  ASSERT_GT(pidSwapper, 0);

  const std::string strProgramDir = strShared + "/a/kit";
  const std::string strRefused = "Script " + strProgramDir +
                                 "/ApplicationEd.cmd refused: the directory " + strShared +
                                 " on its path belongs to uid 65534";
  int nRefused = 0, nSwappedRan = 0, nInstallerRan = 0;
  for (int i = 0; i < nStarts; i++) {
    std::string strOut = StartOnce(strProgramDir);
    nRefused += strOut.find(strRefused) != std::string::npos;
    nSwappedRan += strOut.find("probe: swapped") != std::string::npos;
    nInstallerRan += strOut.find("probe: installer") != std::string::npos;
    if (i == 0) {
      EXPECT_NE(strOut.find(strRefused), std::string::npos) << strOut;
    }
  }
  kill(pidSwapper, SIGKILL);
  int iStatus = 0;
  waitpid(pidSwapper, &iStatus, 0);
  std::string strReported;
  char ach[4096];
  ssize_t cb;
  while ((cb = read(fdReport, ach, sizeof ach)) > 0) strReported.append(ach, (size_t)cb);
  close(fdReport);
  // The swapper was at work the whole time, and killed, not failed.
  EXPECT_TRUE(WIFSIGNALED(iStatus)) << "swapper status " << iStatus;
  EXPECT_GT(strReported.size(), 0u);
  EXPECT_EQ(nSwappedRan, 0);
  EXPECT_EQ(std::filesystem::exists(strMarker), false);
  EXPECT_EQ(nInstallerRan, 0);
  EXPECT_EQ(nRefused, nStarts);
  std::printf("%d starts, %zu000 exchanges: %d refused, %d runs of the swapped script\n", nStarts,
              strReported.size(), nRefused, nSwappedRan);
  std::filesystem::remove_all(strTop);
}
