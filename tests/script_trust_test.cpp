// Scripts that another user could have planted or changed are not run: the
// real lookup with the real interpreter, files and directories given other
// owners and modes, and the judgement made as a second uid.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "../displaymonitor/tolscript.h"
#include "support/child.h"
#include "support/harness.h"

namespace {

// The second user; "nobody" on Debian.
const uid_t uidOther = 65534;

std::string StartPath(const std::string& strName) {
  return HarnessDirs_().strStart + "/" + strName;
}
std::string ProgramPath(const std::string& strName) {
  return HarnessDirs_().strProgram + "/" + strName;
}

bool LoggedAfter(size_t iFirst, const std::string& strLine) {
  for (const std::string& s : LoggedSince(iFirst))
    if (s == strLine) return true;
  return false;
}

// Giving a file to another user needs the right to do so.
bool CanChown() {
  static const bool fCan = [] {
    std::string strProbe = HarnessDirs_().strRoot + "/chown-probe";
    WriteFile(strProbe, "");
    bool f = chown(strProbe.c_str(), uidOther, (gid_t)-1) == 0;
    unlink(strProbe.c_str());
    return f;
  }();
  return fCan;
}

void Chown(const std::string& strPath, uid_t uid) {
  ASSERT_EQ(lchown(strPath.c_str(), uid, (gid_t)-1), 0) << strPath << ": " << std::strerror(errno);
}

}  // namespace

// The attack as it was made: another user's script in a shared start
// directory, found before the installer's own.
TEST(ScriptTrust, APlantedScriptInTheStartDirectoryIsPassedOver) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  WriteFile(ProgramPath("ApplicationEd.cmd"), "return 'installer' arg(1)\n");
  WriteFile(StartPath("applicationed.cmd"), "return 'planted' arg(1)\n");
  WriteFile(ProgramPath("evar.cmd"), "return '/installer/dir'\n");
  WriteFile(StartPath("evar.cmd"), "return '/planted/dir'\n");
  chmod(HarnessDirs_().strStart.c_str(), 0777);
  size_t iFirst = LoggedLines().size();
  char szBuf[64] = "";
  TolRexx("ApplicationEd.cmd", "INIT", szBuf, sizeof szBuf);
  EXPECT_STREQ(szBuf, "installer INIT");
  char szDir[TOL_PATHMAX] = "";
  TolRexx("evar.cmd", "x", szDir, sizeof szDir);
  EXPECT_STREQ(szDir, "/installer/dir");
  chmod(HarnessDirs_().strStart.c_str(), 0700);
  const std::string strWhy =
      " refused: its directory " + HarnessDirs_().strStart + " is writable by group or others";
  EXPECT_TRUE(PumpUntil(
      [&] { return LoggedAfter(iFirst, "Script " + StartPath("applicationed.cmd") + strWhy); }));
  EXPECT_TRUE(
      PumpUntil([&] { return LoggedAfter(iFirst, "Script " + StartPath("evar.cmd") + strWhy); }));
  unlink(StartPath("applicationed.cmd").c_str());
  unlink(StartPath("evar.cmd").c_str());
}

// Every case puts a script at the same relative name under the start
// directory (looked at first) and under the program directory; the result
// tells which of the two ran.
TEST(ScriptTrust, EachKindOfUntrustedFileIsRefusedAndTheSearchGoesOn) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  struct Case {
    const char* pszRow;
    bool fNeedsChown;
    std::function<void(const std::string& strDir, const std::string& strFile)> fnPrepare;
    const char* pszRan;     // "start" or "program"
    std::string strReason;  // the reason logged for the start directory's file, or empty
  } aCases[] = {
      {"own", false, [](const std::string&, const std::string&) {}, "start", ""},
      {"groupwrite", false,
       [](const std::string&, const std::string& f) { chmod(f.c_str(), 0664); }, "program",
       "it is writable by group or others"},
      {"otherwrite", false,
       [](const std::string&, const std::string& f) { chmod(f.c_str(), 0646); }, "program",
       "it is writable by group or others"},
      {"otheruser", true, [](const std::string&, const std::string& f) { Chown(f, uidOther); },
       "program", "it belongs to uid 65534"},
      {"opendir", false, [](const std::string& d, const std::string&) { chmod(d.c_str(), 0777); },
       "program", "its directory @ is writable by group or others"},
      {"groupdir", false, [](const std::string& d, const std::string&) { chmod(d.c_str(), 0775); },
       "program", "its directory @ is writable by group or others"},
      {"stickydir", false,
       [](const std::string& d, const std::string&) { chmod(d.c_str(), 01777); }, "start", ""},
      {"stickyother", true,
       [](const std::string& d, const std::string& f) {
         chmod(d.c_str(), 01777);
         Chown(f, uidOther);
       },
       "program", "it belongs to uid 65534"},
      {"otherdir", true, [](const std::string& d, const std::string&) { Chown(d, uidOther); },
       "program", "its directory @ belongs to uid 65534"},
      {"goodlink", false,
       [](const std::string& d, const std::string& f) {
         std::rename(f.c_str(), (d + "/target.cmd").c_str());
         symlink("target.cmd", f.c_str());
       },
       "start", ""},
      {"linktoopen", false,
       [](const std::string& d, const std::string& f) {
         std::rename(f.c_str(), (d + "/target.cmd").c_str());
         chmod((d + "/target.cmd").c_str(), 0666);
         symlink("target.cmd", f.c_str());
       },
       "program", "the file it leads to, @/target.cmd, is writable by group or others"},
      {"linktoother", true,
       [](const std::string& d, const std::string& f) {
         std::rename(f.c_str(), (d + "/target.cmd").c_str());
         Chown(d + "/target.cmd", uidOther);
         symlink("target.cmd", f.c_str());
       },
       "program", "the file it leads to, @/target.cmd, belongs to uid 65534"},
      {"otherlink", true,
       [](const std::string& d, const std::string& f) {
         std::rename(f.c_str(), (d + "/target.cmd").c_str());
         symlink("target.cmd", f.c_str());
         Chown(f, uidOther);
       },
       "program", "the link belongs to uid 65534"},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszRow);
    if (c.fNeedsChown && !CanChown()) {
      std::printf("[  SKIPPED ] row %s: this user cannot give a file to uid %lu (not root)\n",
                  c.pszRow, (unsigned long)uidOther);
      continue;
    }
    const std::string strName = std::string(c.pszRow) + "/Probe.cmd";
    const std::string strDir = StartPath(c.pszRow);
    const std::string strFile = StartPath(strName);
    WriteFile(strFile, "return 'start'\n");
    WriteFile(ProgramPath(strName), "return 'program'\n");
    chmod(strFile.c_str(), 0644);
    c.fnPrepare(strDir, strFile);
    // Lines logged before this row (by an earlier test too) reach the main
    // loop first, so that only this row's lines are looked at.
    Pump(50);
    size_t iFirst = LoggedLines().size();
    char szBuf[32] = "";
    TolRexx(strName.c_str(), "", szBuf, sizeof szBuf);
    EXPECT_STREQ(szBuf, c.pszRan);
    if (!c.strReason.empty()) {
      std::string strReason = c.strReason;
      size_t iAt = strReason.find('@');
      if (iAt != std::string::npos) strReason.replace(iAt, 1, strDir);
      const std::string strLine = "Script " + strFile + " refused: " + strReason;
      EXPECT_TRUE(PumpUntil([&] { return LoggedAfter(iFirst, strLine); })) << strLine;
    } else {
      Pump(50);
      for (const std::string& s : LoggedSince(iFirst))
        EXPECT_EQ(s.find("refused"), std::string::npos) << s;
    }
    chmod(strDir.c_str(), 0755);
  }
}

// Within one directory, a refused spelling is passed over for another one.
TEST(ScriptTrust, ARefusedSpellingGivesWayToAnotherInTheSameDirectory) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  WriteFile(StartPath("case/Twin.cmd"), "return 'exact'\n");
  WriteFile(StartPath("case/twin.cmd"), "return 'other spelling'\n");
  chmod(StartPath("case/Twin.cmd").c_str(), 0666);
  char szBuf[32] = "";
  TolRexx("case/Twin.cmd", "", szBuf, sizeof szBuf);
  EXPECT_STREQ(szBuf, "other spelling");
  EXPECT_TRUE(WaitForLogLine("Script " + StartPath("case/Twin.cmd") +
                             " refused: it is writable by group or others"));
}

// Nothing acceptable anywhere: the script does not run and the caller hears
// of it as of a missing script; the buffer keeps its text.
TEST(ScriptTrust, NoTrustedCopyMeansNoRun) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  WriteFile(StartPath("Alone.cmd"),
            "call lineout '" + StartPath("ran.txt") + "', 'ran'\nreturn 'ran'\n");
  chmod(StartPath("Alone.cmd").c_str(), 0646);
  char szBuf[16] = "kept";
  EXPECT_EQ(TolRexx("Alone.cmd", "", szBuf, sizeof szBuf), 0);
  EXPECT_STREQ(szBuf, "kept");
  EXPECT_TRUE(WaitForLogLine("RexxStart error for Alone.cmd: return code = -3"));
  EXPECT_EQ(access(StartPath("ran.txt").c_str(), F_OK), -1);
  // An absolute name is judged the same way.
  EXPECT_EQ(TolRexx(StartPath("Alone.cmd").c_str(), "", szBuf, sizeof szBuf), 0);
  EXPECT_STREQ(szBuf, "kept");
  EXPECT_EQ(access(StartPath("ran.txt").c_str(), F_OK), -1);
}

// The judgement as a user who is not root: root's files are trusted where
// only root could have put them, not in a shared directory.
TEST(ScriptTrust, JudgedAsASecondUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as uid " << uidOther;
  char szTemplate[] = "/tmp/tolvane-trust-XXXXXX";
  ASSERT_NE(mkdtemp(szTemplate), nullptr);
  const std::string strRoot = szTemplate;
  chmod(strRoot.c_str(), 0755);
  mkdir((strRoot + "/rootdir").c_str(), 0755);
  mkdir((strRoot + "/shared").c_str(), 0700);
  chmod((strRoot + "/shared").c_str(), 01777);  // mkdir's mode passes the umask
  mkdir((strRoot + "/theirs").c_str(), 0755);
  WriteFile(strRoot + "/rootdir/root.cmd", "return 1\n");
  WriteFile(strRoot + "/shared/root.cmd", "return 1\n");
  WriteFile(strRoot + "/shared/mine.cmd", "return 1\n");
  WriteFile(strRoot + "/shared/stranger.cmd", "return 1\n");
  WriteFile(strRoot + "/theirs/mine.cmd", "return 1\n");
  Chown(strRoot + "/shared/mine.cmd", uidOther);
  Chown(strRoot + "/shared/stranger.cmd", uidOther - 1);
  Chown(strRoot + "/theirs", uidOther - 1);
  Chown(strRoot + "/theirs/mine.cmd", uidOther);
  struct Case {
    const char* pszFile;
    const char* pszReason;  // empty when trusted
  } aCases[] = {
      {"rootdir/root.cmd", ""},
      {"shared/mine.cmd", ""},
      {"shared/root.cmd", "it lies in the shared directory @/shared and belongs to uid 0"},
      {"shared/stranger.cmd", "it belongs to uid 65533"},
      {"theirs/mine.cmd", "its directory @/theirs belongs to uid 65533"},
  };
  for (const Case& c : aCases) {
    const std::string strPath = strRoot + "/" + c.pszFile;
    int fdReport = -1;
    pid_t pid = ForkReporting(&fdReport, [&](int fdWrite) {
      if (setresgid(uidOther, uidOther, uidOther) != 0 ||
          setresuid(uidOther, uidOther, uidOther) != 0)
        _exit(2);
      std::string strReason;
      BOOL fTrusted = TolJudgeScript(strPath.c_str(), &strReason);
      if (write(fdWrite, strReason.data(), strReason.size()) < 0) _exit(3);
      _exit(fTrusted ? 0 : 1);
    });
    ASSERT_GE(pid, 0);
    std::string strReason;
    char ach[256];
    ssize_t cb;
    while ((cb = read(fdReport, ach, sizeof ach)) > 0) strReason.append(ach, (size_t)cb);
    close(fdReport);
    int iStatus = 0;
    ASSERT_EQ(waitpid(pid, &iStatus, 0), pid);
    ASSERT_TRUE(WIFEXITED(iStatus));
    std::string strWant = c.pszReason;
    size_t iAt = strWant.find('@');
    if (iAt != std::string::npos) strWant.replace(iAt, 1, strRoot);
    EXPECT_EQ(WEXITSTATUS(iStatus), strWant.empty() ? 0 : 1) << c.pszFile;
    EXPECT_EQ(strReason, strWant) << c.pszFile;
  }
  std::filesystem::remove_all(strRoot);
}
