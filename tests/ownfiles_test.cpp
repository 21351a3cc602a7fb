// The files the monitor writes: the recording, the run log and its folder,
// the user's copy of the kit. What stands where one of them goes (a link, a
// FIFO, a device, another user's file or folder) is never written through
// or replaced; the modes are the monitor's own whatever the umask; and the
// lines of a headless run reach standard output without control bytes.
#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "../displaymonitor/log/logstore.h"
#include "../displaymonitor/log/runlog.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolutil/identity.h"
#include "../displaymonitor/tolwin.h"
#include "../displaymonitor/unattended/tolunattended.h"
#include "../platform/pm.h"
#include "../platform/progdir.h"
#include "support/harness.h"
#include "support/options.h"

namespace {

const uid_t kOtherUid = 65534;  // nobody

std::string TestPath(const std::string& strName) {
  return HarnessDirs_().strRoot + "/own/" + strName;
}

// A fresh, empty folder of the test's own.
std::string FreshDir(const std::string& strName) {
  std::string strDir = TestPath(strName);
  std::string strCmd = "rm -rf '" + strDir + "' && mkdir -p '" + strDir + "'";
  EXPECT_EQ(std::system(strCmd.c_str()), 0);
  chmod(strDir.c_str(), 0700);
  return strDir;
}

std::vector<std::string> DirNames(const std::string& strDir) {
  std::vector<std::string> v;
  if (DIR* pd = opendir(strDir.c_str())) {
    while (dirent* pe = readdir(pd))
      if (std::string(pe->d_name) != "." && std::string(pe->d_name) != "..")
        v.push_back(pe->d_name);
    closedir(pd);
  }
  std::sort(v.begin(), v.end());
  return v;
}

void ReopenRunLog(const std::string& strChoice) {
  TolCloseRunLog();
  TolSetRunLogFile(strChoice.c_str());
  TolOpenRunLog();
}

// Logs through the real endpoint and waits until the main loop has handled
// that very line: what the main thread posted before it (a refusal of the
// run log) has been handled then too, since the queue keeps its order.
void LogThroughEndpoint(const std::string& strLine) {
  size_t nBefore = LoggedLines().size();
  SendMessage(strLine);
  PumpUntil([&] {
    std::vector<std::string> v = LoggedSince(nBefore);
    return std::find(v.begin(), v.end(), strLine) != v.end();
  });
}

std::vector<std::string> LinesStartingWith(size_t iFirst, const std::string& strStart) {
  std::vector<std::string> v;
  for (const std::string& strLine : LoggedSince(iFirst))
    if (strLine.rfind(strStart, 0) == 0) v.push_back(strLine);
  return v;
}

// ---------------------------------------------------------------- what stands at the target

// The kinds of thing a name can stand for. Each is made at the path, and
// Same() tells afterwards whether it is still what was made, untouched.
enum TARGET { T_MISSING, T_OWN, T_LINK, T_DANGLING, T_FIFO, T_DEVICE, T_DIR, T_OTHERS };

struct MADE {
  bool fMade = false;  // false: this kind cannot be made here (why in strSkip)
  std::string strSkip;
  struct stat st = {};
  std::string strLinkTarget;  // the file a link leads to
};

const char* const kOldText = "kept as it was\n";

MADE MakeTarget(TARGET t, const std::string& strPath) {
  MADE m;
  std::string strAim = strPath + ".aim";
  switch (t) {
    case T_MISSING: m.fMade = true; return m;
    case T_OWN: WriteFile(strPath, kOldText); break;
    case T_LINK:
      WriteFile(strAim, kOldText);
      m.strLinkTarget = strAim;
      if (symlink(strAim.c_str(), strPath.c_str()) != 0) return m;
      break;
    case T_DANGLING:
      m.strLinkTarget = strAim;
      if (symlink(strAim.c_str(), strPath.c_str()) != 0) return m;
      break;
    case T_FIFO:
      if (mkfifo(strPath.c_str(), 0600) != 0) return m;
      break;
    case T_DEVICE:
      // The null device's numbers: writing to it does no harm.
      if (mknod(strPath.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        m.strSkip = "no device node can be made here";
        return m;
      }
      break;
    case T_DIR:
      if (mkdir(strPath.c_str(), 0700) != 0) return m;
      break;
    case T_OTHERS:
      WriteFile(strPath, kOldText);
      if (chown(strPath.c_str(), kOtherUid, kOtherUid) != 0) {
        m.strSkip = "a file of another user's needs root";
        return m;
      }
      break;
  }
  m.fMade = lstat(strPath.c_str(), &m.st) == 0;
  return m;
}

// Still the very thing that was made, with the text it had.
::testing::AssertionResult Same(TARGET t, const MADE& m, const std::string& strPath) {
  struct stat st;
  if (t == T_MISSING) return ::testing::AssertionSuccess();
  if (lstat(strPath.c_str(), &st) != 0) return ::testing::AssertionFailure() << "gone";
  if (st.st_ino != m.st.st_ino || (st.st_mode & S_IFMT) != (m.st.st_mode & S_IFMT) ||
      st.st_uid != m.st.st_uid)
    return ::testing::AssertionFailure() << "replaced by another file (mode " << std::oct
                                         << st.st_mode << ", uid " << std::dec << st.st_uid << ")";
  if ((t == T_OWN || t == T_OTHERS) && ReadFile(strPath) != kOldText)
    return ::testing::AssertionFailure() << "written: " << ReadFile(strPath);
  if (t == T_LINK && ReadFile(m.strLinkTarget) != kOldText)
    return ::testing::AssertionFailure() << "written through the link";
  if (t == T_DANGLING && access(m.strLinkTarget.c_str(), F_OK) == 0)
    return ::testing::AssertionFailure() << "the link's target was made";
  return ::testing::AssertionSuccess();
}

struct TARGETCASE {
  const char* pszWhat;
  TARGET target;
  const char* pszReason;  // nullptr: the file is taken
};

const TARGETCASE aTargetCases[] = {
    {"nothing there yet", T_MISSING, nullptr},
    {"a regular file of the user's", T_OWN, nullptr},
    {"a symbolic link to a file of the user's", T_LINK, "Is a symbolic link"},
    {"a symbolic link to nothing", T_DANGLING, "Is a symbolic link"},
    {"a FIFO", T_FIFO, "Is a FIFO"},
    {"a device node", T_DEVICE, "Is a device"},
    {"a directory", T_DIR, "Is a directory"},
    {"a file of another user's", T_OTHERS, "Belongs to uid 65534"},
};

class OwnFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor({"/n"})); }
  void TearDown() override {
    TolResetUnattended();
    setenv("XDG_STATE_HOME", (HarnessDirs_().strRoot + "/state").c_str(), 1);
    ReopenRunLog("");
  }
};

TEST_F(OwnFiles, TheRecordingReplacesOnlyARegularFileOfTheUsersOwn) {
  for (const TARGETCASE& c : aTargetCases) {
    SCOPED_TRACE(c.pszWhat);
    std::string strDir = FreshDir("record");
    std::string strRec = strDir + "/rec.ini";
    MADE m = MakeTarget(c.target, strRec);
    if (!m.fMade) {
      ASSERT_FALSE(m.strSkip.empty()) << "could not make the target";
      std::printf("[  SKIPPED ] %s: %s\n", c.pszWhat, m.strSkip.c_str());
      continue;
    }
    std::vector<std::string> vBefore = DirNames(strDir);
    testing::internal::CaptureStderr();
    int iExit = Configure({"--record", strRec});
    std::string strSaid = testing::internal::GetCapturedStderr();
    if (!c.pszReason) {
      EXPECT_EQ(iExit, -1) << strSaid;
      struct stat st;
      ASSERT_EQ(lstat(strRec.c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode));
      EXPECT_EQ(st.st_mode & 0777, 0600u);
      EXPECT_EQ(ReadFile(strRec), TolRecordHeader());
      continue;
    }
    EXPECT_EQ(iExit, TOL_EXIT_USAGE);
    EXPECT_EQ(strSaid, "tolvane: " + strRec + ": cannot be written: " + c.pszReason + "\n");
    EXPECT_TRUE(Same(c.target, m, strRec));
    EXPECT_EQ(DirNames(strDir), vBefore) << "a copy was left beside it";
  }
}

// As root, the built monitor asked to record to /dev/null: in a mount
// namespace of its own, whose /dev is a fresh one, so that the system's
// /dev/null is safe whatever the monitor does.
TEST(RecordTarget, TheNullDeviceIsRefusedAndStaysADevice) {
  const char* pszBin = std::getenv("TOLVANE_BINARY_DIR");
  ASSERT_NE(pszBin, nullptr);
  if (geteuid() != 0 || std::system("unshare -m true 2>/dev/null") != 0)
    GTEST_SKIP() << "needs root and private mount namespaces";
  std::string strDir = FreshDir("devnull");
  mkdir((strDir + "/run").c_str(), 0700);
  std::string strScript =
      "set -e; mount --make-rprivate /; mount -t tmpfs tmpfs /dev; mknod -m 666 /dev/null c 1 3; "
      "rc=0; TOLVANE_RUNTIME_DIR='" +
      strDir + "/run' timeout 60 '" + pszBin +
      "/tolvane' --headless --record /dev/null --sequence None --exit-when-done "
      "</dev/null >'" +
      strDir + "/out' 2>'" + strDir + "/err' || rc=$?; echo $rc >'" + strDir +
      "/rc'; stat -c %F /dev/null >'" + strDir + "/kind'";
  std::string strQuoted;  // for the double quotes of the outer shell
  for (char c : strScript) {
    if (c == '$' || c == '"' || c == '\\') strQuoted += '\\';
    strQuoted += c;
  }
  std::string strCmd = "unshare -m sh -c \"" + strQuoted + "\"";
  ASSERT_EQ(std::system(strCmd.c_str()), 0) << strCmd;
  EXPECT_EQ(ReadFile(strDir + "/rc"), "2\n");
  EXPECT_EQ(ReadFile(strDir + "/err"), "tolvane: /dev/null: cannot be written: Is a device\n");
  EXPECT_EQ(ReadFile(strDir + "/kind"), "character special file\n");
  EXPECT_EQ(ReadFile(strDir + "/out"), "");
}

// The name may be taken over after the start: each answer's write judges it
// again, and the recording of that answer fails with a log line.
TEST_F(OwnFiles, ARecordingWhoseFileWasSwappedForALinkLeavesTheLinkAlone) {
  std::string strDir = FreshDir("swapped");
  std::string strRec = strDir + "/rec.ini";
  ASSERT_EQ(Configure({"--record", strRec, "--unanswered", "default"}), -1);
  std::string strAim = strDir + "/elsewhere";
  WriteFile(strAim, kOldText);
  ASSERT_EQ(unlink(strRec.c_str()), 0);
  ASSERT_EQ(symlink(strAim.c_str(), strRec.c_str()), 0);
  size_t iFirst = LoggedLines().size();
  SendMessage("!message Swapped\nThe recording's file is a link now.");
  EXPECT_TRUE(PumpUntil([&] {
    return !LinesStartingWith(iFirst, "The recording " + strRec + " could not be written: ")
                .empty();
  }));
  std::vector<std::string> vSaid =
      LinesStartingWith(iFirst, "The recording " + strRec + " could not be written: ");
  ASSERT_EQ(vSaid.size(), 1u);
  EXPECT_NE(vSaid[0].find("Is a symbolic link"), std::string::npos) << vSaid[0];
  struct stat st;
  ASSERT_EQ(lstat(strRec.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(strAim), kOldText);
  EXPECT_EQ(DirNames(strDir), (std::vector<std::string>{"elsewhere", "rec.ini"}));
  PumpUntil([] { return hwndMessage.load() == 0; });
  DrainAnswer();
}

// Copies of a recording killed on its way: taken away the next time the
// same file is recorded, but only those that nobody holds, of the user's
// own, that begin as a recording does.
TEST_F(OwnFiles, CopiesThatAKilledRecordingLeftAreRemovedTheNextTime) {
  std::string strDir = FreshDir("killed");
  std::string strRec = strDir + "/rec.ini";
  // Recordings killed while they wrote their copy, for real.
  std::string strLong = TolRecordHeader() + std::string(64 << 20, '#');
  int nKilled = 0;
  for (int iTry = 0; iTry < 20 && nKilled < 3; iTry++) {
    pid_t pid = fork();
    if (pid == 0) {
      std::string strWhy;
      TolReplaceFile(strRec.c_str(), strLong, &strWhy);
      _exit(0);
    }
    ASSERT_GT(pid, 0);
    size_t nBefore = DirNames(strDir).size();
    // Killed once its copy is there and has its first bytes.
    for (int i = 0; i < 20000; i++) {
      std::vector<std::string> v = DirNames(strDir);
      bool fWriting = false;
      for (const std::string& s : v) {
        struct stat st;
        if (s.rfind("rec.ini.", 0) == 0 && stat((strDir + "/" + s).c_str(), &st) == 0 &&
            st.st_size > 0 && v.size() > nBefore)
          fWriting = true;
      }
      if (fWriting) break;
      usleep(50);
    }
    kill(pid, SIGKILL);
    int iStatus = 0;
    waitpid(pid, &iStatus, 0);
    unlink(strRec.c_str());  // where one finished first
    if (WIFSIGNALED(iStatus) && DirNames(strDir).size() > nBefore) nKilled++;
  }
  ASSERT_GE(nKilled, 1) << "no recording could be killed half-way";
  std::vector<std::string> vLeft = DirNames(strDir);
  ASSERT_EQ(vLeft.size(), (size_t)nKilled);

  // What must stay: a file of the user's with a name of that form, one
  // that is too short a name, a copy that a live recording holds, one of
  // another user's.
  struct {
    const char* pszName;
    std::string strText;
    bool fHeld;
    bool fOthers;
  } aStay[] = {
      {"rec.ini.backup", "[query]\ntitle = mine\nanswer = x\n", false, false},
      {"rec.ini.Ab12", TolRecordHeader(), false, false},
      {"rec.ini.Live01", TolRecordHeader() + "\n[query]\n", true, false},
      {"rec.ini.Their1", TolRecordHeader(), false, true},
      {"other.ini.Ab12Cd", TolRecordHeader(), false, false},
  };
  std::vector<int> vHeld;
  std::vector<std::string> vStay;
  for (const auto& s : aStay) {
    std::string strPath = strDir + "/" + s.pszName;
    WriteFile(strPath, s.strText);
    if (s.fOthers && chown(strPath.c_str(), kOtherUid, kOtherUid) != 0) {
      unlink(strPath.c_str());
      continue;
    }
    if (s.fHeld) {
      int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(flock(fd, LOCK_EX), 0);
      vHeld.push_back(fd);
    }
    vStay.push_back(s.pszName);
  }
  // And copies as an older monitor, killed, left them: empty (killed before
  // its first write) or part of the way.
  WriteFile(strDir + "/rec.ini.e0E0e0", "");
  WriteFile(strDir + "/rec.ini.Half00", TolRecordHeader().substr(0, 10));
  WriteFile(strDir + "/rec.ini.Full00", TolRecordHeader() + "\n[okcancel]\ntitle = Go\n");

  ASSERT_EQ(Configure({"--record", strRec}), -1);
  vStay.push_back("rec.ini");
  std::sort(vStay.begin(), vStay.end());
  EXPECT_EQ(DirNames(strDir), vStay);
  EXPECT_EQ(ReadFile(strRec), TolRecordHeader());
  for (int fd : vHeld) close(fd);
}

TEST_F(OwnFiles, TheChosenRunLogIsOnlyARegularFileOfTheUsersOwn) {
  for (const TARGETCASE& c : aTargetCases) {
    SCOPED_TRACE(c.pszWhat);
    std::string strDir = FreshDir("logfile");
    std::string strLog = strDir + "/run.log";
    MADE m = MakeTarget(c.target, strLog);
    if (!m.fMade) {
      ASSERT_FALSE(m.strSkip.empty()) << "could not make the target";
      std::printf("[  SKIPPED ] %s: %s\n", c.pszWhat, m.strSkip.c_str());
      continue;
    }
    size_t iFirst = LoggedLines().size();
    ReopenRunLog(strLog);
    LogThroughEndpoint(std::string("a line for ") + c.pszWhat);
    TolFlushRunLog(TRUE);
    std::string strSaid = "The run log " + strLog + " could not be opened: ";
    std::vector<std::string> vSaid = LinesStartingWith(iFirst, strSaid);
    if (!c.pszReason) {
      EXPECT_EQ(TolRunLogPath(), strLog);
      EXPECT_TRUE(vSaid.empty()) << vSaid[0];
      std::string strText = ReadFile(strLog);
      EXPECT_NE(strText.find(std::string("a line for ") + c.pszWhat + "\r\n"), std::string::npos);
      EXPECT_EQ(strText.rfind(c.target == T_OWN ? kOldText : "a line", 0), 0u) << strText;
      continue;
    }
    EXPECT_STREQ(TolRunLogPath(), "");
    ASSERT_EQ(vSaid.size(), 1u);
    EXPECT_EQ(vSaid[0], strSaid + c.pszReason + "; the log is kept in the Log page only.");
    TolCloseRunLog();
    EXPECT_TRUE(Same(c.target, m, strLog));
  }
}

// ---------------------------------------------------------------- the run-log folder

TEST_F(OwnFiles, ARunLogFolderThatIsNotPrivateIsSaidOnceAndTheRunGoesOnWithoutIt) {
  struct {
    const char* pszWhat;
    const char* pszReason;  // nullptr: the folder is used
    mode_t mode;
    bool fLink;
    bool fOthers;
  } aCases[] = {
      {"the user's, mode 700", nullptr, 0700, false, false},
      {"the user's, mode 755", nullptr, 0755, false, false},
      {"open to all, mode 777", "Other users may write to it (mode 777)", 0777, false, false},
      {"open to the group, mode 770", "Other users may write to it (mode 770)", 0770, false, false},
      {"a symbolic link to a folder of the user's", "Is a symbolic link", 0700, true, false},
      {"another user's", "Belongs to uid 65534", 0700, false, true},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszWhat);
    std::string strHome = FreshDir("statehome");
    std::string strFolder = strHome + "/tolvane";
    std::string strReal = c.fLink ? strHome + "/real" : strFolder;
    ASSERT_EQ(mkdir(strReal.c_str(), 0700), 0);
    ASSERT_EQ(chmod(strReal.c_str(), c.mode), 0);
    if (c.fLink) {
      ASSERT_EQ(symlink(strReal.c_str(), strFolder.c_str()), 0);
    }
    if (c.fOthers && chown(strReal.c_str(), kOtherUid, kOtherUid) != 0) {
      std::printf("[  SKIPPED ] %s: needs root\n", c.pszWhat);
      continue;
    }
    setenv("XDG_STATE_HOME", strHome.c_str(), 1);
    size_t iFirst = LoggedLines().size();
    ReopenRunLog("");
    for (int i = 0; i < 3; i++) LogThroughEndpoint("folder line " + std::to_string(i));
    TolFlushRunLog(TRUE);
    std::string strSaid = "The run log folder " + strFolder + " is not used: ";
    std::vector<std::string> vSaid = LinesStartingWith(iFirst, strSaid);
    if (!c.pszReason) {
      EXPECT_TRUE(vSaid.empty()) << vSaid[0];
      EXPECT_EQ(std::string(TolRunLogPath()).rfind(strFolder + "/tolvane-", 0), 0u);
      continue;
    }
    ASSERT_EQ(vSaid.size(), 1u);
    EXPECT_EQ(vSaid[0], strSaid + c.pszReason + "; the log is kept in the Log page only.");
    EXPECT_TRUE(PumpUntil([&] { return LogViewText().find(vSaid[0]) != std::string::npos; }));
    EXPECT_STREQ(TolRunLogPath(), "");
    EXPECT_TRUE(DirNames(strReal).empty()) << DirNames(strReal)[0];
    LogThroughEndpoint("served after " + std::string(c.pszWhat));
    EXPECT_EQ(LoggedLines().back(), "served after " + std::string(c.pszWhat));
  }
}

// Names that sort after this run's (a clock once ahead, a restored image,
// planted files) and times older and newer than it: this run's file stays,
// and of the others the newest by modification time.
TEST_F(OwnFiles, PruningKeepsThisRunsLogAndTheNewestByModificationTime) {
  std::string strHome = FreshDir("prune");
  std::string strFolder = strHome + "/tolvane";
  ASSERT_EQ(mkdir(strFolder.c_str(), 0700), 0);
  time_t tNow = time(nullptr);
  struct PLANTED {
    std::string strName;
    time_t tModified;
  };
  std::vector<PLANTED> vPlanted;
  for (int i = 0; i < 30; i++) {
    char szName[64];
    // Even ones: names from 2099, modified long ago; odd ones: names from
    // 2001, modified in the last hours, and two of them an hour ahead.
    bool fFuture = i % 2 == 0;
    std::snprintf(szName, sizeof szName, "tolvane-%s%02d-120000.log", fFuture ? "209901" : "200101",
                  i + 1);
    time_t t = fFuture ? tNow - 86400 * (400 + i) : tNow - 60 * (60 - i);
    if (i == 29 || i == 27) t = tNow + 3600;
    vPlanted.push_back({szName, t});
  }
  for (const PLANTED& p : vPlanted) {
    std::string strPath = strFolder + "/" + p.strName;
    WriteFile(strPath, "old run\r\n");
    struct timespec ats[2] = {{p.tModified, 0}, {p.tModified, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, strPath.c_str(), ats, 0), 0);
  }
  setenv("XDG_STATE_HOME", strHome.c_str(), 1);
  ReopenRunLog("");
  std::string strCurrent = TolRunLogPath();
  ASSERT_EQ(strCurrent.rfind(strFolder + "/", 0), 0u);
  LogThroughEndpoint("this run's line");
  TolFlushRunLog(TRUE);

  std::sort(vPlanted.begin(), vPlanted.end(),
            [](const PLANTED& a, const PLANTED& b) { return a.tModified > b.tModified; });
  std::vector<std::string> vExpected;
  for (size_t i = 0; i + 1 < (size_t)TOL_RUNLOG_KEEP; i++) vExpected.push_back(vPlanted[i].strName);
  vExpected.push_back(strCurrent.substr(strFolder.size() + 1));
  std::sort(vExpected.begin(), vExpected.end());
  EXPECT_EQ(DirNames(strFolder), vExpected);
  EXPECT_NE(ReadFile(strCurrent).find("this run's line\r\n"), std::string::npos);
}

// ---------------------------------------------------------------- modes

std::string ModeOf(const std::string& strPath) {
  struct stat st;
  if (lstat(strPath.c_str(), &st) != 0) return "missing";
  char sz[16];
  std::snprintf(sz, sizeof sz, "%03o", (unsigned)(st.st_mode & 07777));
  return sz;
}

TEST_F(OwnFiles, WhatTheMonitorMakesHasItsOwnModesWhateverTheUmask) {
  const char* pszSource = std::getenv("TOLVANE_SOURCE_DIR");
  ASSERT_NE(pszSource, nullptr);
  for (mode_t umaskTried : {(mode_t)0000, (mode_t)0002, (mode_t)0077}) {
    SCOPED_TRACE("umask " + std::to_string(umaskTried));
    std::string strBase = FreshDir("umask");
    mode_t umaskWas = umask(umaskTried);

    setenv("XDG_STATE_HOME", (strBase + "/state").c_str(), 1);
    ReopenRunLog("");
    std::string strRunLog = TolRunLogPath();
    ReopenRunLog(strBase + "/chosen.log");
    ASSERT_EQ(Configure({"--record", strBase + "/rec.ini"}), -1);
    LoadLogFile((strBase + "/cd-log.txt").c_str());
    setenv("XDG_DATA_HOME", (strBase + "/data").c_str(), 1);
    char szCopy[TOL_PATHMAX], szWhy[TOL_PATHMAX + 64];
    BOOL fCopied = TolUserKitDir((std::string(pszSource) + "/kit").c_str(), szCopy, sizeof szCopy,
                                 szWhy, sizeof szWhy);
    setenv("XDG_DATA_HOME", (HarnessDirs_().strRoot + "/data").c_str(), 1);
    bool fSaved = SaveLogViewAs(strBase + "/saved.log");
    // The window's place, in the toolkit's settings under XDG_CONFIG_HOME.
    std::string strConfig = HarnessDirs_().strRoot + "/config";
    std::system(("rm -rf '" + strConfig + "'").c_str());
    BOOL fStored = WinStoreWindowPos("Tolvane Own Files Test", "Display Parameters", hwndFrame);
    umask(umaskWas);
    ASSERT_TRUE(fStored);
    EXPECT_EQ(ModeOf(strConfig), "700");
    EXPECT_EQ(ModeOf(strConfig + "/Tolvane Own Files Test.conf"), "600");
    ASSERT_TRUE(fCopied) << szWhy;
    ASSERT_TRUE(fSaved);
    // A saved log goes where the user chose: never wider than 0644, and as
    // narrow as a umask that withholds reading asks.
    EXPECT_EQ(ModeOf(strBase + "/saved.log"), umaskTried & 044 ? "600" : "644");

    EXPECT_EQ(ModeOf(strBase + "/state"), "700");
    EXPECT_EQ(ModeOf(strBase + "/state/tolvane"), "700");
    EXPECT_EQ(ModeOf(strRunLog), "600") << strRunLog;
    EXPECT_EQ(ModeOf(strBase + "/chosen.log"), "600");
    EXPECT_EQ(ModeOf(strBase + "/rec.ini"), "600");
    EXPECT_EQ(ModeOf(strBase + "/cd-log.txt"), "644");
    EXPECT_EQ(ModeOf(strBase + "/data"), "700");
    EXPECT_EQ(ModeOf(strBase + "/data/tolvane"), "700");
    std::string strKit = szCopy;
    EXPECT_EQ(strKit, strBase + "/data/tolvane/kit");
    EXPECT_EQ(ModeOf(strKit), "700");
    std::string strCmd = "find '" + strKit + "' -type d ! -perm 700 -o -type f ! -perm 644";
    FILE* pf = popen(strCmd.c_str(), "r");
    ASSERT_NE(pf, nullptr);
    char szLine[4096];
    std::string strOdd;
    while (std::fgets(szLine, sizeof szLine, pf)) strOdd += szLine;
    pclose(pf);
    EXPECT_EQ(strOdd, "") << "in the kit's copy, of another mode";
    EXPECT_EQ(ModeOf(strKit + "/tolbatch.cmd"), "644");
  }
}

// ---------------------------------------------------------------- standard output

TEST(HeadlessOutput, ControlBytesButTheTabAreShownAsEscapes) {
  struct {
    const char* pszWhat;
    std::string strLine;
    std::string strShown;
  } aCases[] = {
      {"plain text", "Copying the files ...", "Copying the files ..."},
      {"a tab", "a\tb", "a\tb"},
      {"line breaks", "two\nlines\r\nand\rmore", "two lines  and more"},
      {"the window title (OSC 0)", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
      {"the clipboard (OSC 52)", "\x1b]52;c;cm0gLXJmIH4=\x1b\\", "\\x1b]52;c;cm0gLXJmIH4=\\x1b\\"},
      {"clearing the screen (CSI 2J)", "\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},
      {"bell and backspace", "ok\x07\b\b\bno", "ok\\x07\\x08\\x08\\x08no"},
      {"DEL", "a\x7f", "a\\x7f"},
      {"a C1 CSI byte in Latin-1 text",
       "\x9b"
       "2J caf\xe9",
       "\\x9b2J caf\xe9"},
      {"a C1 CSI in UTF-8 text",
       "\xc2\x9b"
       "2J caf\xc3\xa9",
       "\\xc2\\x9b2J caf\xc3\xa9"},
      {"UTF-8 letters stay", "\xc2\xa0\xc3\xa4\xe2\x82\xac", "\xc2\xa0\xc3\xa4\xe2\x82\xac"},
      {"Latin-1 letters stay", "\xa0\xe4\xff", "\xa0\xe4\xff"},
      {"a backslash stays", "C:\\apps\\x1b", "C:\\apps\\x1b"},
  };
  for (const auto& c : aCases)
    EXPECT_EQ(TolShownLogLine(c.strLine.c_str()), c.strShown) << c.pszWhat;
}

// Through the real endpoint: standard output gets the escapes, the run log
// file the bytes as they came.
TEST_F(OwnFiles, AHeadlessRunShowsControlsOnStandardOutputAndTheRunLogKeepsTheBytes) {
  std::string strLog = FreshDir("headless") + "/run.log";
  ReopenRunLog(strLog);
  ASSERT_EQ(Configure({"--headless"}), -1);
  const std::string strLine =
      "title \x1b]0;owned\x07 csi \x9b"
      "2J bell\x07";
  testing::internal::CaptureStdout();
  LogThroughEndpoint(strLine);
  std::string strOut = testing::internal::GetCapturedStdout();
  TolFlushRunLog(TRUE);
  EXPECT_EQ(strOut, "title \\x1b]0;owned\\x07 csi \\x9b2J bell\\x07\n");
  EXPECT_EQ(ReadFile(strLog), strLine + "\r\n");
}

}  // namespace
