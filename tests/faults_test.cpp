// The endpoint under faults from outside: a peer of another user, a client
// that connects and never writes, a script killed while its connection
// waits. Each time the monitor must go on serving the next client.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <dirent.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/dos.h"
#include "../platform/pm.h"
#include "support/child.h"
#include "support/endpoint.h"
#include "support/harness.h"
#include "tolclient.h"

namespace {

constexpr uid_t kOtherUid = 65534;

// Connects without sending; -1 on failure.
int ConnectRaw() { return ConnectTo(EndpointPath()); }

size_t CountLogged(const std::string& strLine) {
  const auto& v = LoggedLines();
  return (size_t)std::count(v.begin(), v.end(), strLine);
}

bool Logged(const std::string& strLine) { return CountLogged(strLine) > 0; }

class Faults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HarnessStartMonitor({"/n"}));
    DrainAnswer();
  }
};

}  // namespace

// The peer's effective uid is what the endpoint checks. The child keeps
// uid 0 as its saved and file-system uid only to reach the private
// directory, as a process of that user with access to the path would.
TEST_F(Faults, ConnectionFromAnotherUidIsRefusedUnreadAndTheNextClientIsServed) {
  ASSERT_EQ(geteuid(), 0u) << "needs root to act as another user";
  const std::string strIntruder = "!quit from another user";
  int fdReport = -1;
  pid_t pid = ForkReporting(&fdReport, [&](int fdWrite) {
    char c = 0;
    if (setresuid(0, kOtherUid, 0) != 0) _exit(2);
    setfsuid(0);
    int fd = ConnectRaw();
    if (fd < 0) _exit(3);
    // The monitor may drop the connection before the send: then it fails.
    ssize_t n = send(fd, strIntruder.data(), strIntruder.size(), MSG_NOSIGNAL);
    c = n == (ssize_t)strIntruder.size() ? 1 : 4;
    // Wait until the monitor has dropped the connection.
    char buf[16];
    ssize_t cbBack = recv(fd, buf, sizeof buf, 0);
    if (cbBack > 0) c = 5;
    if (write(fdWrite, &c, 1) != 1) _exit(6);
    _exit(0);
  });
  ASSERT_GE(pid, 0);
  char cChild = ChildReport(fdReport, 10000);
  ASSERT_NE(cChild, 0) << "the child reported nothing";
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(cChild == 1 || cChild == 4)
      << "child connected and got nothing back: " << (int)cChild;
  EXPECT_TRUE(WaitForLogLine("Connection from uid 65534 refused"));

  SendMessage("served after the intruder");
  EXPECT_TRUE(WaitForLogLine("served after the intruder"));
  EXPECT_FALSE(Logged(strIntruder)) << "the refused peer's message was read";
}

// The deadline is TOL_PIPE_READ_DEADLINE (5 s): long enough for any script
// that has connected to write its one message. A stuck client holds up only
// itself: the others are served meanwhile.
TEST_F(Faults, SilentClientIsDisconnectedAfterTheDeadlineAndOthersAreServedMeanwhile) {
  int fdSilent = ConnectRaw();
  ASSERT_GE(fdSilent, 0);
  Pump(100);  // the server has taken the silent client
  auto tpStart = std::chrono::steady_clock::now();
  std::thread th([&] {
    const char szMsg[] = "sent beside the silent client";
    TolClientSend(szMsg, sizeof szMsg - 1, nullptr, 0, nullptr);
  });
  EXPECT_TRUE(WaitForLogLine("sent beside the silent client", 10000));
  double sServed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - tpStart).count();
  th.join();
  EXPECT_LT(sServed, 1.0) << "the silent client held up the next one";
  EXPECT_FALSE(Logged("A client sent nothing within 5 seconds and was disconnected"));
  EXPECT_TRUE(WaitForLogLine("A client sent nothing within 5 seconds and was disconnected", 10000));
  double sCutOff =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - tpStart).count();
  EXPECT_GE(sCutOff, TOL_PIPE_READ_DEADLINE / 1000.0 - 0.3);
  EXPECT_LT(sCutOff, TOL_PIPE_READ_DEADLINE / 1000.0 + 3.0);
  // The silent client's connection was closed by the monitor.
  char c;
  EXPECT_EQ(recv(fdSilent, &c, 1, 0), 0);
  close(fdSilent);
  SendMessage("next after the deadline");
  EXPECT_TRUE(WaitForLogLine("next after the deadline"));
}

// A script killed after it wrote "!dialogwait", before it read the answer:
// the answer cannot reach it, so it must stay pending for the script's next
// try instead of being thrown away, whether the monitor had written it into
// the dead script's connection or not yet.
TEST_F(Faults, ScriptKilledWhileWaitingForItsAnswerLosesNoAnswer) {
  struct Case {
    const char* pszName;
    bool fWaitForReply;  // killed with the reply already in its connection
  } aCases[] = {{"reply written, unread", true}, {"killed as it sent", false}};
  for (const Case& k : aCases) {
    size_t iFirst = LoggedLines().size();
    SendMessage("!msgquit");  // no Message page: "OK" becomes the pending reply
    char szReply[64];
    ASSERT_TRUE(PumpUntil([&] { return TolQueryPendingReply(szReply, sizeof szReply) != 0; }));
    ASSERT_STREQ(szReply, "dc=OK");
    int fdReport = -1;
    pid_t pid = ForkReporting(&fdReport, [&](int fdWrite) {
      int fd = ConnectRaw();
      char c = fd >= 0 && send(fd, "!dialogwait", 11, MSG_NOSIGNAL) == 11 ? 1 : 2;
      if (k.fWaitForReply) {
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, 5000) != 1) c = 3;
      }
      if (write(fdWrite, &c, 1) != 1) _exit(3);
      pause();
      _exit(0);
    });
    ASSERT_GE(pid, 0);
    char cChild = ChildReport(fdReport);
    if (cChild != 1) kill(pid, SIGKILL);
    ASSERT_EQ(cChild, 1) << k.pszName;
    if (k.fWaitForReply) {
      EXPECT_FALSE(TolQueryPendingReply(szReply, sizeof szReply)) << "the reply was written";
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(PumpUntil([&] { return TolQueryPendingReply(szReply, sizeof szReply) != 0; }))
        << k.pszName;
    EXPECT_EQ(WaitAnswer(), std::optional<std::string>("OK")) << k.pszName;
    EXPECT_EQ(SendMessage("!dialogwait"), "") << "delivered once only";
    for (const std::string& s : LoggedSince(iFirst))
      EXPECT_NE(s.rfind("DosWrite error", 0), 0u) << k.pszName << ": " << s;
  }
}

// Save As onto a file system that fills up half-way through the log: the
// file that was there stays as it was, nothing half-written is left, the
// user is told why, and the whole log can still be saved elsewhere.
TEST_F(Faults, FullDiskDuringSaveAsLosesNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  std::string strFull = HarnessDirs_().strRoot + "/full";
  mkdir(strFull.c_str(), 0700);
  if (mount("tmpfs", strFull.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
  struct Unmount {
    std::string strDir;
    ~Unmount() { umount2(strDir.c_str(), MNT_DETACH); }
  } unmount{strFull};

  const std::string strOld = "the previous log, which must survive\r\n";
  std::string strTarget = strFull + "/saved.txt";
  WriteFile(strTarget, strOld);
  // About 120 KiB of log: more than the file system holds.
  std::atomic<bool> fSent{false};
  std::thread th([&] {
    for (int i = 0; i < 120; i++) {
      std::string s = "full-disk line " + std::to_string(i) + " " + std::string(1000, 'f');
      TolClientSend(s.data(), s.size(), nullptr, 0, nullptr);
    }
    fSent = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return fSent.load(); }, 30000));
  th.join();
  ASSERT_TRUE(WaitForLogLine("full-disk line 119 " + std::string(1000, 'f')));

  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
  Pump(50);
  WinSendMsg(hwndNotebook, BKM_SETSTATUSLINETEXT, MPFROMLONG(ulLogPageId), MPFROMP("before"));
  WinTestAnswerMessageBoxes(TRUE);
  ULONG cBoxes = WinTestLastMessageBox(nullptr, 0);
  WinTestAnswerFileDialogs(TRUE, strTarget.c_str());
  ASSERT_TRUE(WinTestClick(hwndLog, IDC_LOGSAVEAS));
  Pump(50);
  char szBox[1024] = "";
  EXPECT_EQ(WinTestLastMessageBox(szBox, sizeof szBox), cBoxes + 1);
  EXPECT_NE(std::strstr(szBox, strTarget.c_str()), nullptr) << szBox;
  EXPECT_NE(std::strstr(szBox, std::strerror(ENOSPC)), nullptr) << szBox;
  EXPECT_EQ(ReadFile(strTarget), strOld);
  EXPECT_EQ(StatusLineText(ulLogPageId), "before");
  std::vector<std::string> vLeft;
  if (DIR* pdir = opendir(strFull.c_str())) {
    while (dirent* pde = readdir(pdir))
      if (std::strcmp(pde->d_name, ".") != 0 && std::strcmp(pde->d_name, "..") != 0)
        vLeft.push_back(pde->d_name);
    closedir(pdir);
  }
  EXPECT_EQ(vLeft, std::vector<std::string>{"saved.txt"});

  // The view still holds every line: saved elsewhere, all of them are there.
  std::string strElsewhere = HarnessDirs_().strRoot + "/elsewhere.txt";
  WinTestAnswerFileDialogs(TRUE, strElsewhere.c_str());
  ASSERT_TRUE(WinTestClick(hwndLog, IDC_LOGSAVEAS));
  Pump(50);
  WinTestAnswerFileDialogs(FALSE, nullptr);
  std::string strSaved = ReadFile(strElsewhere);
  for (int i = 0; i < 120; i++)
    EXPECT_NE(strSaved.find("full-disk line " + std::to_string(i) + " " + std::string(1000, 'f')),
              std::string::npos)
        << i;
}
