// The user's copy of the installed sample kit: made whole or not at all,
// kept once made, and a clear reason when it cannot be made.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../displaymonitor/tolutil/identity.h"
#include "../platform/progdir.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

struct KitCopy {
  BOOL fOk = FALSE;
  std::string strDir, strWhy;
};

// An installed kit: read-only files in a read-only folder, as a package
// leaves them.
std::string MakeInstalledKit(const std::string& strRoot) {
  std::string strKit = strRoot + "/share/tolvane/kit";
  fs::create_directories(strKit + "/archives");
  WriteFile(strKit + "/tolbatch.cmd", "/* runs sequences */\n");
  WriteFile(strKit + "/archives/viewer.txt", "viewer\n");
  chmod((strKit + "/tolbatch.cmd").c_str(), 0444);
  chmod((strKit + "/archives").c_str(), 0555);
  return strKit;
}

KitCopy CopyKit(const std::string& strKit, const std::string& strDataHome) {
  setenv("XDG_DATA_HOME", strDataHome.c_str(), 1);
  char szDir[TOL_PATHMAX] = "", szWhy[TOL_PATHMAX + 64] = "";
  KitCopy r;
  r.fOk = TolUserKitDir(strKit.c_str(), szDir, sizeof szDir, szWhy, sizeof szWhy);
  r.strDir = szDir;
  r.strWhy = szWhy;
  return r;
}

std::string Fresh(const std::string& strName) {
  std::string str = HarnessDirs_().strRoot + "/progdir-" + strName;
  fs::remove_all(str);
  fs::create_directories(str);
  return str;
}

TEST(UserKit, FirstUseCopiesTheWholeKitAndMakesItWritable) {
  std::string strRoot = Fresh("first");
  KitCopy r = CopyKit(MakeInstalledKit(strRoot), strRoot + "/data");
  ASSERT_TRUE(r.fOk) << r.strWhy;
  EXPECT_EQ(r.strDir, strRoot + "/data/tolvane/kit");
  EXPECT_EQ(ReadFile(r.strDir + "/archives/viewer.txt"), "viewer\n");
  // The copy is the user's: files and folders take changes (by their
  // modes too, which count even where the tests run as root).
  for (const char* psz : {"/tolbatch.cmd", "/archives"})
    EXPECT_NE(fs::status(r.strDir + psz).permissions() & fs::perms::owner_write, fs::perms::none)
        << psz;
  std::ofstream(r.strDir + "/tolbatch.cmd", std::ios::app) << "/* changed */\n";
  EXPECT_EQ(ReadFile(r.strDir + "/tolbatch.cmd"), "/* runs sequences */\n/* changed */\n");
  std::ofstream(r.strDir + "/archives/new.txt") << "x";
  EXPECT_TRUE(fs::exists(r.strDir + "/archives/new.txt"));
  // Nothing of the copying is left beside it.
  int nEntries = 0;
  for (const auto& de : fs::directory_iterator(strRoot + "/data/tolvane")) {
    (void)de;
    nEntries++;
  }
  EXPECT_EQ(nEntries, 1);
}

TEST(UserKit, AnExistingCopyIsUsedAsItStands) {
  std::string strRoot = Fresh("kept");
  std::string strKit = MakeInstalledKit(strRoot);
  ASSERT_TRUE(CopyKit(strKit, strRoot + "/data").fOk);
  std::string strCopy = strRoot + "/data/tolvane/kit";
  WriteFile(strCopy + "/tolbatch.cmd", "/* the user's own */\n");
  fs::remove(strCopy + "/archives/viewer.txt");
  KitCopy r = CopyKit(strKit, strRoot + "/data");
  ASSERT_TRUE(r.fOk) << r.strWhy;
  EXPECT_EQ(ReadFile(strCopy + "/tolbatch.cmd"), "/* the user's own */\n");
  EXPECT_FALSE(fs::exists(strCopy + "/archives/viewer.txt"));
}

// Where no copy can be made: FALSE, a reason naming the place, and no half
// copy that a later start would take for the kit.
TEST(UserKit, RefusedCopiesLeaveNothingAndSayWhy) {
  std::string strRoot = Fresh("refused");
  std::string strKit = MakeInstalledKit(strRoot);
  WriteFile(strRoot + "/file", "not a folder\n");
  struct Case {
    const char* pszWhat;
    std::string strKit, strDataHome, strWhyHas;
  } aCases[] = {
      {"data home under a file", strKit, strRoot + "/file/data", strRoot + "/file"},
      {"no installed kit", strRoot + "/missing", strRoot + "/data2",
       "copying " + strRoot + "/missing"},
  };
  for (const Case& c : aCases) {
    KitCopy r = CopyKit(c.strKit, c.strDataHome);
    EXPECT_FALSE(r.fOk) << c.pszWhat;
    EXPECT_NE(r.strWhy.find(c.strWhyHas), std::string::npos) << c.pszWhat << ": " << r.strWhy;
    EXPECT_FALSE(fs::exists(c.strDataHome + "/tolvane/kit")) << c.pszWhat;
  }
  EXPECT_TRUE(fs::is_empty(strRoot + "/data2/tolvane"));
}

TEST(UserKit, WithoutXdgDataHomeTheCopyGoesUnderHome) {
  std::string strRoot = Fresh("home");
  std::string strKit = MakeInstalledKit(strRoot);
  std::string strHome = strRoot + "/home";
  fs::create_directories(strHome);
  const char* pszOldHome = std::getenv("HOME");
  std::string strOldHome = pszOldHome ? pszOldHome : "";
  setenv("HOME", strHome.c_str(), 1);
  // A relative XDG_DATA_HOME is not a place, by the base-directory rules.
  KitCopy r = CopyKit(strKit, "relative/data");
  setenv("HOME", strOldHome.c_str(), 1);
  ASSERT_TRUE(r.fOk) << r.strWhy;
  EXPECT_EQ(r.strDir, strHome + "/.local/share/tolvane/kit");
  EXPECT_TRUE(fs::exists(r.strDir + "/tolbatch.cmd"));
}

}  // namespace
