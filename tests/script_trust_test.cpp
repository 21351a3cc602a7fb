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

#include "../displaymonitor/tolrexx.h"
#include "../displaymonitor/tolscript.h"
#include "../displaymonitor/tolutil/identity.h"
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

// A program directory below a folder of another user's is refused, and the
// log names that folder; the search goes on to the program directory.
TEST(ScriptTrust, AnAncestorOfAnotherUsersIsNamedInTheRefusal) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  if (!CanChown()) GTEST_SKIP() << "cannot give a file to uid " << uidOther << " (not root)";
  WriteFile(StartPath("upper/lower/kit/Deep.cmd"), "return 'start'\n");
  WriteFile(ProgramPath("upper/lower/kit/Deep.cmd"), "return 'program'\n");
  Chown(StartPath("upper"), uidOther);
  char szBuf[32] = "";
  TolRexx("upper/lower/kit/Deep.cmd", "", szBuf, sizeof szBuf);
  EXPECT_STREQ(szBuf, "program");
  EXPECT_TRUE(WaitForLogLine("Script " + StartPath("upper/lower/kit/Deep.cmd") +
                             " refused: the directory " + StartPath("upper") +
                             " on its path belongs to uid 65534"));
  Chown(StartPath("upper"), 0);
}

// The interpreter runs the text that was read, under the file's name: the
// script's source is the file it was found as, its lines are its own, and
// what it does is what the same file would do from disk, down to a file
// with nothing in it.
TEST(ScriptTrust, TheTextReadRunsUnderTheFilesName) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  WriteFile(StartPath("Source.cmd"),
            "/* the first line */\nparse source . how name\n"
            "return how name sourceline() sourceline(1)\n");
  char szBuf[256] = "";
  EXPECT_EQ(TolRexx("Source.cmd", "", szBuf, sizeof szBuf), 0);
  EXPECT_EQ(std::string(szBuf), "COMMAND " + StartPath("Source.cmd") + " 3 /* the first line */");
  struct Case {
    const char* pszRow;
    std::string strText;
    LONG lReturn;
    const char* pszResult;  // the buffer afterwards; "kept" when nothing ran
  } aCases[] = {
      {"empty", "", 0, ""},
      {"blanks", " \t\r\n\n", 0, ""},
      {"comments", "/* one /* nested */ */\n/**/", 0, ""},
      {"separators", ";\n,\n", 0, ""},
      {"shebang", "#!/usr/bin/regina\n", 0, ""},
      {"eof mark", "/* end */\x1a", 0, ""},
      {"open comment", "/* never closed\n", 0, "kept"},
      {"a clause after a comment", "/* c */ return 7\n", 7, "7"},
      {"shebang and a clause", "#!/usr/bin/regina\nreturn 8\n", 8, "8"},
      {"crlf", "/* x */\r\nreturn 9\r\n", 9, "9"},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszRow);
    WriteFile(StartPath("Text.cmd"), c.strText);
    char szResult[32] = "kept";
    EXPECT_EQ(TolRexx("Text.cmd", "", szResult, sizeof szResult), c.lReturn);
    EXPECT_STREQ(szResult, c.pszResult);
  }
}

// The interpreter would take a program from memory only up to a NUL byte;
// a file that holds one is not run cut short.
TEST(ScriptTrust, AFileWithANulByteIsNotRunCutShort) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  WriteFile(StartPath("Nul.cmd"), std::string("return 'before'\0return 'after'\n", 30));
  WriteFile(ProgramPath("Nul.cmd"), "return 'program'\n");
  char szBuf[32] = "";
  TolRexx("Nul.cmd", "", szBuf, sizeof szBuf);
  EXPECT_STREQ(szBuf, "program");
  EXPECT_TRUE(WaitForLogLine("Script " + StartPath("Nul.cmd") + " refused: it holds a NUL byte"));
}

namespace {

// The judgement made as uidAs in a child process: the reason, empty when
// the file is taken, and the text read.
struct Judgement {
  bool fTrusted = false;
  std::string strReason;
  std::string strText;
};

Judgement JudgeAs(uid_t uidAs, const std::string& strPath) {
  Judgement j;
  int fdReport = -1;
  pid_t pid = ForkReporting(&fdReport, [&](int fdWrite) {
    if (setresgid(uidAs, uidAs, uidAs) != 0 || setresuid(uidAs, uidAs, uidAs) != 0) _exit(2);
    std::string strReason, strText;
    BOOL fTrusted = TolReadScript(strPath.c_str(), &strText, &strReason);
    std::string strReport = fTrusted ? strText : strReason;
    if (write(fdWrite, strReport.data(), strReport.size()) < 0) _exit(3);
    _exit(fTrusted ? 0 : 1);
  });
  if (pid < 0) return j;
  std::string strReport;
  char ach[256];
  ssize_t cb;
  while ((cb = read(fdReport, ach, sizeof ach)) > 0) strReport.append(ach, (size_t)cb);
  close(fdReport);
  int iStatus = 0;
  if (waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus)) return j;
  j.fTrusted = WEXITSTATUS(iStatus) == 0;
  (j.fTrusted ? j.strText : j.strReason) = strReport;
  if (WEXITSTATUS(iStatus) > 1) j.strReason = "the child failed";
  return j;
}

// A private tree under /tmp for judgements as uidOther: its top belongs to
// that user, since an entry of root's in the shared /tmp is not the user's
// own and would refuse everything below it.
std::string MakeTree() {
  char szTemplate[] = "/tmp/tolvane-trust-XXXXXX";
  if (!mkdtemp(szTemplate)) return "";
  chmod(szTemplate, 0755);
  if (lchown(szTemplate, uidOther, (gid_t)-1) != 0) return "";
  return szTemplate;
}

void MakeDir(const std::string& strPath, mode_t mode, uid_t uid) {
  mkdir(strPath.c_str(), 0700);
  chmod(strPath.c_str(), mode);  // mkdir's mode passes the umask
  Chown(strPath, uid);
}

std::string WithRoot(std::string str, const std::string& strRoot) {
  for (size_t iAt; (iAt = str.find('@')) != std::string::npos;) str.replace(iAt, 1, strRoot);
  return str;
}

}  // namespace

// The judgement as a user who is not root: root's files are trusted where
// only root could have put them, not in a shared directory.
TEST(ScriptTrust, JudgedAsASecondUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as uid " << uidOther;
  const std::string strRoot = MakeTree();
  ASSERT_FALSE(strRoot.empty());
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
    Judgement j = JudgeAs(uidOther, strRoot + "/" + c.pszFile);
    std::string strWant = WithRoot(c.pszReason, strRoot);
    EXPECT_EQ(j.fTrusted, strWant.empty()) << c.pszFile;
    EXPECT_EQ(j.strReason, strWant) << c.pszFile;
    if (j.fTrusted) {
      EXPECT_EQ(j.strText, "return 1\n") << c.pszFile;
    }
  }
  std::filesystem::remove_all(strRoot);
}

// Every directory on the way from "/" is judged, not only the file's own:
// whoever may rename or replace an ancestor may swap in a tree of their
// own. Judged as uidOther; uidOther - 1 is the stranger.
TEST(ScriptTrust, EveryAncestorIsJudged) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as uid " << uidOther;
  const std::string strRoot = MakeTree();
  ASSERT_FALSE(strRoot.empty());
  const uid_t uidStranger = uidOther - 1;
  struct Dir {
    const char* pszPath;
    mode_t mode;
    uid_t uid;
  } aDirs[] = {
      {"theirs", 0755, uidStranger},
      {"theirs/mine", 0755, uidOther},
      {"theirs/mine/kit", 0755, 0},
      {"groupw", 0775, uidOther},
      {"groupw/kit", 0755, uidOther},
      {"otherw", 0757, 0},
      {"otherw/a", 0755, uidOther},
      {"otherw/a/kit", 0755, uidOther},
      {"sticky", 01777, 0},
      {"sticky/mine", 0755, uidOther},
      {"sticky/mine/kit", 0755, uidOther},
      {"sticky/roots", 0755, 0},
      {"sticky/roots/kit", 0755, uidOther},
      {"sticky/strangers", 0755, uidStranger},
      {"sticky/strangers/kit", 0755, uidOther},
      {"good", 0755, 0},
      {"good/kit", 0755, uidOther},
      {"good/kit/deep", 0755, uidOther},
  };
  for (const Dir& d : aDirs) MakeDir(strRoot + "/" + d.pszPath, d.mode, d.uid);
  for (const char* pszKit :
       {"theirs/mine/kit", "groupw/kit", "otherw/a/kit", "sticky/mine/kit", "sticky/roots/kit",
        "sticky/strangers/kit", "good/kit", "good/kit/deep"}) {
    const std::string strFile = strRoot + "/" + pszKit + "/Probe.cmd";
    WriteFile(strFile, "return 'probe'\n");
    Chown(strFile, uidOther);
  }
  // Links on the way: one of the user's own into a good tree, one into a
  // stranger's tree, one that belongs to the stranger.
  symlink("good/kit", (strRoot + "/tokit").c_str());
  Chown(strRoot + "/tokit", uidOther);
  symlink("theirs/mine", (strRoot + "/totheirs").c_str());
  Chown(strRoot + "/totheirs", uidOther);
  symlink("good/kit", (strRoot + "/strangelink").c_str());
  Chown(strRoot + "/strangelink", uidStranger);
  symlink(strRoot.c_str(), (strRoot + "/good/kit/up").c_str());
  Chown(strRoot + "/good/kit/up", uidOther);
  struct Case {
    const char* pszFile;
    const char* pszReason;  // empty when trusted
  } aCases[] = {
      {"good/kit/Probe.cmd", ""},
      {"good/kit/deep/Probe.cmd", ""},
      {"theirs/mine/kit/Probe.cmd", "the directory @/theirs on its path belongs to uid 65533"},
      {"groupw/kit/Probe.cmd", "the directory @/groupw on its path is writable by group or others"},
      {"otherw/a/kit/Probe.cmd",
       "the directory @/otherw on its path is writable by group or others"},
      {"sticky/mine/kit/Probe.cmd", ""},
      {"sticky/roots/kit/Probe.cmd",
       "the directory @/sticky/roots on its path lies in the shared directory @/sticky and "
       "belongs to uid 0"},
      {"sticky/strangers/kit/Probe.cmd",
       "the directory @/sticky/strangers on its path lies in the shared directory @/sticky and "
       "belongs to uid 65533"},
      {"tokit/Probe.cmd", ""},
      {"tokit/deep/../deep/Probe.cmd", ""},
      {"good/kit/up/good/kit/Probe.cmd", ""},
      {"good/kit/up/theirs/mine/kit/Probe.cmd",
       "the directory @/theirs on its path belongs to uid 65533"},
      {"totheirs/kit/Probe.cmd", "the directory @/theirs on its path belongs to uid 65533"},
      {"strangelink/Probe.cmd", "the link @/strangelink on its path belongs to uid 65533"},
      {"good/kit/../../theirs/mine/kit/Probe.cmd",
       "the directory @/theirs on its path belongs to uid 65533"},
  };
  for (const Case& c : aCases) {
    Judgement j = JudgeAs(uidOther, strRoot + "/" + c.pszFile);
    std::string strWant = WithRoot(c.pszReason, strRoot);
    EXPECT_EQ(j.fTrusted, strWant.empty()) << c.pszFile;
    EXPECT_EQ(j.strReason, strWant) << c.pszFile;
    if (j.fTrusted) {
      EXPECT_EQ(j.strText, "return 'probe'\n") << c.pszFile;
    }
  }
  std::filesystem::remove_all(strRoot);
}
