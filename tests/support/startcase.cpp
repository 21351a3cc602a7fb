// A start-up variant run in a child process (see startcase.h).
#include "startcase.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "../../displaymonitor/tolutil/handles.h"
#include "../../platform/pm.h"

namespace {

// The child's exit codes besides 0 and a failed check's 1.
constexpr int kLeftBehind = 2;  // what the row left could not be cleared

// The row as the test main of a program of its own runs its one test.
[[noreturn]] void RunInChild(const StartCase& sc, pid_t pidParent) {
  // A parent that is killed (a time-out of the test runner) takes the
  // monitor with it instead of leaving it serving its endpoint.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != pidParent) _exit(kLeftBehind);
  const HarnessDirs& d = HarnessPrepare();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  [&] {
    if (sc.pfnBefore) sc.pfnBefore(d);
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(HarnessStartMonitor(sc.vArgs));
    sc.pfnAfter(d);
  }();
  int rc = testing::Test::HasFailure() ? 1 : 0;
  std::string strLeft;
  if (!HarnessSettle(&strLeft)) {
    std::fprintf(stderr, "%s left behind what could not be cleared: %s\n", sc.pszName,
                 strLeft.c_str());
    rc = rc ? rc : kLeftBehind;
  }
  if (!std::getenv("TOLVANE_KEEP_TEST_DIR")) {
    std::error_code ec;
    std::filesystem::remove_all(d.strRoot, ec);
  }
  // The monitor's worker threads are still running: leave without running
  // static destructors under their feet, as the program itself does.
  std::fflush(nullptr);
  _exit(rc);
}

// Waits for the child to end, at most ulTimeoutMs; FALSE when it has not.
bool WaitForChild(pid_t pid, ULONG ulTimeoutMs, int* pStatus) {
  int fd = (int)syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    pollfd pfd{fd, POLLIN, 0};
    int n;
    do n = poll(&pfd, 1, (int)ulTimeoutMs);
    while (n < 0 && errno == EINTR);
    close(fd);
    if (n == 0) return false;
  }
  // Without a process descriptor (an older kernel) the runner's own
  // time-out is the limit.
  while (waitpid(pid, pStatus, 0) < 0)
    if (errno != EINTR) return false;
  return true;
}

std::string Outcome(int status) {
  if (WIFEXITED(status)) {
    switch (WEXITSTATUS(status)) {
      case 0: return "";
      case 1: return "a check failed (see above)";
      case kLeftBehind: return "it left behind what could not be cleared (see above)";
      default: return "it exited with " + std::to_string(WEXITSTATUS(status));
    }
  }
  if (WIFSIGNALED(status)) return "it was ended by signal " + std::to_string(WTERMSIG(status));
  return "it ended with status " + std::to_string(status);
}

}  // namespace

std::string RunStartCase(const StartCase& sc, ULONG ulTimeoutMs) {
  // What the parent has written but not flushed would be written again by
  // the child.
  std::fflush(nullptr);
  pid_t pidParent = getpid();
  pid_t pid = fork();
  if (pid == 0) RunInChild(sc, pidParent);
  if (pid < 0) return "no child process for it";
  int status = 0;
  if (!WaitForChild(pid, ulTimeoutMs, &status)) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return std::string(sc.pszName) + ": it was still running after " + std::to_string(ulTimeoutMs) +
           " ms";
  }
  std::string strWhy = Outcome(status);
  return strWhy.empty() ? "" : std::string(sc.pszName) + ": " + strWhy;
}
