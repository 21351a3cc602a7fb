// The private directory that the endpoint lives in: made when missing,
// taken when it is the user's own and closed to others, refused otherwise,
// whether it was there before the call or not.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "../platform/runtimedir.h"

TEST(PrivateDir, MadeTakenOrRefused) {
  char szTemplate[] = "/tmp/tolvane-privatedir-XXXXXX";
  ASSERT_NE(mkdtemp(szTemplate), nullptr);
  const std::string strRoot = szTemplate;
  struct Case {
    const char* pszName;
    std::function<void(const std::string&)> fnPrepare;  // what is at the path before
    bool fTaken;
    const char* pszWhy;  // part of the reason given when refused
  } aCases[] = {
      {"missing: made", [](const std::string&) {}, true, ""},
      {"own and closed", [](const std::string& s) { mkdir(s.c_str(), 0700); }, true, ""},
      {"open to the group",
       [](const std::string& s) {
         mkdir(s.c_str(), 0700);
         chmod(s.c_str(), 0750);
       },
       false, "open to other users (mode 750)"},
      {"a plain file",
       [](const std::string& s) {
         FILE* pf = std::fopen(s.c_str(), "w");
         if (pf) std::fclose(pf);
       },
       false, "is not a directory"},
      {"a link to an own closed directory",
       [&](const std::string& s) {
         std::string strTarget = s + ".target";
         mkdir(strTarget.c_str(), 0700);
         if (symlink(strTarget.c_str(), s.c_str()) != 0) std::abort();
       },
       false, "is not a directory"},
      {"its parent missing", [](const std::string&) {}, false, "No such file or directory"},
  };
  int i = 0;
  for (const Case& c : aCases) {
    std::string strDir = strRoot + "/case" + std::to_string(i++);
    if (std::string(c.pszName) == "its parent missing") strDir += "/gone/below";
    c.fnPrepare(strDir);
    char szWhy[512] = "";
    BOOL fTaken = TolMakePrivateDir(strDir.c_str(), szWhy, sizeof szWhy);
    EXPECT_EQ(fTaken, (BOOL)c.fTaken) << c.pszName << ": " << szWhy;
    EXPECT_NE(std::string(szWhy).find(c.pszWhy), std::string::npos) << c.pszName << ": " << szWhy;
    struct stat st;
    if (c.fTaken) {
      ASSERT_EQ(lstat(strDir.c_str(), &st), 0) << c.pszName;
      EXPECT_TRUE(S_ISDIR(st.st_mode)) << c.pszName;
      EXPECT_EQ(st.st_mode & 0777, 0700u) << c.pszName;
    }
  }
  std::string strRm = "rm -rf '" + strRoot + "'";
  EXPECT_EQ(std::system(strRm.c_str()), 0);
}
