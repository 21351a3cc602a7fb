// The desktop-objects layer and the WpLocate program built on it, run as
// the scripts run it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../platform/wpobject.h"
#include "support/harness.h"

// Runs the built WpLocate as a child process and checks its exit code and both output streams, and
// calls the object functions of wpobject.h directly in the test process. RunWpLocate builds the
// child's environment and returns an Outcome; Desktop and PathOf supply the paths to compare with.
// The object tests share one desktop folder and whatever record of ids lies behind it, so each
// uses ids of its own, such as <TEST_TOOLS> or <TEST_LINK>.
extern char** environ;

namespace {

// What one run left behind. The rc stays -1 when the pipes could not be made or the child did not
// exit normally, a value no exit status can have.
struct Outcome {
  int rc = -1;
  std::string strOut, strErr;
};

// Reads until end of file or an error, then closes fd, so the caller must not use it again. End of
// file comes only once every copy of the pipe's write end is closed.
std::string ReadAll(int fd) {
  std::string s;
  char ach[4096];
  for (ssize_t n; (n = read(fd, ach, sizeof ach)) > 0;) s.append(ach, (size_t)n);
  close(fd);
  return s;
}

// Runs WpLocate with the arguments, in this environment plus the changes
// given (an empty value removes a variable).
Outcome RunWpLocate(const std::vector<std::string>& vArgs,
                    const std::map<std::string, std::string>& mEnv = {}) {
  const char* pszBin = std::getenv("TOLVANE_BINARY_DIR");
  std::string strExe = std::string(pszBin ? pszBin : ".") + "/WpLocate";
  std::vector<std::string> vEnv;
  for (char** pp = environ; *pp; pp++) {
    std::string s = *pp;
    // An inherited variable that mEnv also names is left out here, so the child never sees two
    // entries for one name. The name is the part before the first "=".
    if (!mEnv.count(s.substr(0, s.find('=')))) vEnv.push_back(s);
  }
  for (const auto& [k, v] : mEnv)
    if (!v.empty()) vEnv.push_back(k + "=" + v);
  int afdOut[2], afdErr[2];
  if (pipe(afdOut) != 0 || pipe(afdErr) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(afdOut[1], 1);
    dup2(afdErr[1], 2);
    std::vector<char*> argv{strExe.data()}, envp;
    // execve wants writable char pointers, and vArgs is const, so the arguments are copied. The
    // copies must outlive argv, which only points into them.
    std::vector<std::string> vKeep = vArgs;
    for (std::string& s : vKeep) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (std::string& s : vEnv) envp.push_back(s.data());
    envp.push_back(nullptr);
    execve(strExe.c_str(), argv.data(), envp.data());
    // Reached only when execve failed. _exit skips the exit handlers and stdio buffers copied from
    // the test process, which would otherwise run or be flushed twice.
    _exit(127);
  }
  // The parent gives up its write ends before reading; with them open, ReadAll would wait forever
  // for an end of file.
  close(afdOut[1]);
  close(afdErr[1]);
  Outcome r;
  r.strErr = ReadAll(afdErr[0]);
  r.strOut = ReadAll(afdOut[0]);
  int iStatus = 0;
  waitpid(pid, &iStatus, 0);
  r.rc = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
  return r;
}

// XDG_DESKTOP_DIR must be set in the test process, since a std::string cannot be made from a null
// pointer.
std::string Desktop() { return std::getenv("XDG_DESKTOP_DIR"); }

// An object without a path gives an empty string, so a comparison with an expected path fails with
// a readable message.
std::string PathOf(HOBJECT h) {
  char sz[4096];
  return WinQueryObjectPath(h, sz, sizeof sz) ? sz : "";
}

TEST(WpLocate, WithoutAnArgumentPrintsTheUsage) {
  Outcome r = RunWpLocate({});
  EXPECT_EQ(r.strOut, "usage: WpLocate <object id>\n");
  EXPECT_EQ(r.strErr, "");
}

TEST(WpLocate, PrintsTheDesktopAndLooksUpTheFirstArgumentOnly) {
  Outcome r = RunWpLocate({"<WP_DESKTOP>"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.strOut, Desktop() + "\n");
  r = RunWpLocate({"<WP_DESKTOP>", "<NO_SUCH_OBJECT>", "more"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.strOut, Desktop() + "\n");
  r = RunWpLocate({"<NO_SUCH_OBJECT>", "<WP_DESKTOP>"});
  EXPECT_NE(r.rc, 0);
  EXPECT_EQ(r.strOut, "");
}

// The last two ids show that the angle brackets belong to the id and that upper and lower case
// differ.
TEST(WpLocate, AnUnknownIdPrintsNothingAndNamesItOnStandardError) {
  for (const char* pszId : {"<NO_SUCH_OBJECT>", "", "WP_DESKTOP", "<WP_desktop>"}) {
    Outcome r = RunWpLocate({pszId});
    EXPECT_NE(r.rc, 0) << pszId;
    EXPECT_EQ(r.strOut, "") << pszId;
    EXPECT_NE(r.strErr.find(pszId), std::string::npos) << r.strErr;
  }
}

TEST(WpLocate, FindsTheDesktopTheWayTheDesktopNamesIt) {
  std::string strHome = HarnessDirs_().strRoot + "/home2";
  std::string strConfig = HarnessDirs_().strRoot + "/config2";
  std::string strElsewhere = HarnessDirs_().strRoot + "/elsewhere";
  // The cases go down in precedence: an absolute XDG_DESKTOP_DIR wins, with its trailing slash
  // dropped; next comes the entry in user-dirs.dirs, with $HOME replaced; last is Desktop under
  // HOME. A relative path from either source is passed over, so "relative/desk" ends at
  // home2/Desktop.
  struct Case {
    std::string strDesktopEnv, strUserDirs, strExpected;
  } aCases[] = {
      {strElsewhere + "/srv/desk/", "", strElsewhere + "/srv/desk"},
      {"", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", strHome + "/Schreibtisch"},
      {"",
       "# a comment\nXDG_DOWNLOAD_DIR=\"$HOME/dl\"\n  XDG_DESKTOP_DIR=\"" + strElsewhere +
           "/data/desk\"\n",
       strElsewhere + "/data/desk"},
      {"", "XDG_DESKTOP_DIR=\"relative/desk\"\n", strHome + "/Desktop"},
      {"", "", strHome + "/Desktop"},
      {"relative", "", strHome + "/Desktop"},
  };
  for (const Case& c : aCases) {
    // The file of the previous case must go first, or a case without user-dirs text would still
    // find the old entry.
    unlink((strConfig + "/user-dirs.dirs").c_str());
    if (!c.strUserDirs.empty()) WriteFile(strConfig + "/user-dirs.dirs", c.strUserDirs);
    Outcome r = RunWpLocate(
        {"<WP_DESKTOP>"},
        {{"XDG_DESKTOP_DIR", c.strDesktopEnv}, {"HOME", strHome}, {"XDG_CONFIG_HOME", strConfig}});
    EXPECT_EQ(r.strOut, c.strExpected + "\n") << c.strDesktopEnv << " / " << c.strUserDirs;
    // The path printed is a folder that exists: it is made when missing.
    struct stat st;
    EXPECT_TRUE(stat(c.strExpected.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) << c.strExpected;
  }
  // Where it cannot be made, WpLocate says so and fails.
  std::string strFile = HarnessDirs_().strRoot + "/a-file";
  // A regular file stands where a parent folder is needed, so making the folder fails whatever
  // rights the test runs with.
  WriteFile(strFile, "x");
  Outcome r = RunWpLocate({"<WP_DESKTOP>"}, {{"XDG_DESKTOP_DIR", strFile + "/Desktop"},
                                             {"HOME", strHome},
                                             {"XDG_CONFIG_HOME", strConfig}});
  EXPECT_NE(r.rc, 0);
  EXPECT_EQ(r.strOut, "");
  EXPECT_NE(r.strErr.find("<WP_DESKTOP>"), std::string::npos) << r.strErr;
}

TEST(DesktopObjects, CreatedObjectsAreFoundByIdInOtherProcesses) {
  HOBJECT h = WinCreateObject("WPFolder", "Tools/Extras", "OBJECTID=<TEST_TOOLS>", "<WP_DESKTOP>",
                              CO_UPDATEIFEXISTS);
  ASSERT_NE(h, 0u);
  // The slash in the title becomes a hyphen in the folder name, so "Tools/Extras" makes one folder
  // and not two nested ones.
  std::string strFolder = Desktop() + "/Tools-Extras";
  EXPECT_EQ(PathOf(h), strFolder);
  struct stat st;
  ASSERT_EQ(stat(strFolder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  Outcome r = RunWpLocate({"<TEST_TOOLS>"});
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.strOut, strFolder + "\n");

  // An object whose file the user removed is no longer known.
  rmdir(strFolder.c_str());
  // Asked both in this process and in a new one, so the answer cannot hang on what either
  // remembers.
  EXPECT_EQ(WinQueryObject("<TEST_TOOLS>"), 0u);
  EXPECT_EQ(RunWpLocate({"<TEST_TOOLS>"}).strOut, "");
}

TEST(DesktopObjects, UpdateIfExistsKeepsIdAndPlaceReplaceMovesFailRefuses) {
  HOBJECT hA =
      WinCreateObject("WPFolder", "Place A", "OBJECTID=<TEST_A>", "<WP_DESKTOP>", CO_FAILIFEXISTS);
  HOBJECT hB =
      WinCreateObject("WPFolder", "Place B", "OBJECTID=<TEST_B>", "<WP_DESKTOP>", CO_FAILIFEXISTS);
  ASSERT_NE(hA, 0u);
  ASSERT_NE(hB, 0u);
  HOBJECT hLink =
      WinCreateObject("WPUrl", "Site", "OBJECTID=<TEST_LINK>;URL=https://one.example.net/",
                      "<TEST_A>", CO_UPDATEIFEXISTS);
  ASSERT_NE(hLink, 0u);
  std::string strLink = PathOf(hA) + "/Site.desktop";
  EXPECT_EQ(PathOf(hLink), strLink);

  // Updating in another place with another address: same file, new address.
  HOBJECT hAgain =
      WinCreateObject("WPUrl", "Site renamed", "OBJECTID=<TEST_LINK>;URL=https://two.example.net/",
                      "<TEST_B>", CO_UPDATEIFEXISTS);
  // The new title changes only the Name entry: the file is still Site.desktop in Place A, although
  // the call named Place B.
  EXPECT_EQ(PathOf(hAgain), strLink);
  std::string strEntry = ReadFile(strLink);
  EXPECT_NE(strEntry.find("\nURL=https://two.example.net/\n"), std::string::npos) << strEntry;
  EXPECT_NE(strEntry.find("\nName=Site renamed\n"), std::string::npos) << strEntry;

  EXPECT_EQ(WinCreateObject("WPUrl", "Site", "OBJECTID=<TEST_LINK>;URL=https://x.example.net/",
                            "<TEST_B>", CO_FAILIFEXISTS),
            0u);
  // Replacing does follow the location given: the link turns up in Place B, nothing is left to
  // read at the old path, and the id leads to the new one.
  HOBJECT hMoved =
      WinCreateObject("WPUrl", "Site", "OBJECTID=<TEST_LINK>;URL=https://three.example.net/",
                      "<TEST_B>", CO_REPLACEIFEXISTS);
  EXPECT_EQ(PathOf(hMoved), PathOf(hB) + "/Site.desktop");
  EXPECT_EQ(ReadFile(strLink), "");
  EXPECT_EQ(PathOf(WinQueryObject("<TEST_LINK>")), PathOf(hB) + "/Site.desktop");
}

// Each case spoils one thing: an address that reads as an option, a line break in the address or
// title that would add a line to the entry file, no address, a title of "..", an unknown location,
// an id without brackets, and a class that is not accepted.
TEST(DesktopObjects, RefusesWhatWouldNotBeASafeLink) {
  struct Case {
    const char* pszClass;
    const char* pszTitle;
    const char* pszSetup;
    const char* pszLocation;
  } aCases[] = {
      {"WPUrl", "Bad", "OBJECTID=<TEST_BAD>;URL=--help", "<WP_DESKTOP>"},
      {"WPUrl", "Bad", "OBJECTID=<TEST_BAD>;URL=https://x.example.net/\nType=Application",
       "<WP_DESKTOP>"},
      {"WPUrl", "Bad\nExec=x", "OBJECTID=<TEST_BAD>;URL=https://x.example.net/", "<WP_DESKTOP>"},
      {"WPUrl", "Bad", "OBJECTID=<TEST_BAD>", "<WP_DESKTOP>"},
      {"WPUrl", "..", "OBJECTID=<TEST_BAD>;URL=https://x.example.net/", "<WP_DESKTOP>"},
      {"WPFolder", "Bad", "OBJECTID=<TEST_BAD>", "<NO_SUCH_FOLDER>"},
      {"WPFolder", "Bad", "OBJECTID=NOBRACKETS", "<WP_DESKTOP>"},
      {"WPProgram", "Bad", "OBJECTID=<TEST_BAD>", "<WP_DESKTOP>"},
  };
  for (const Case& c : aCases)
    EXPECT_EQ(WinCreateObject(c.pszClass, c.pszTitle, c.pszSetup, c.pszLocation, CO_UPDATEIFEXISTS),
              0u)
        << c.pszTitle << " " << c.pszSetup;
  // The refused calls that carried this id must not have registered it either, so one query after
  // the loop covers them together.
  EXPECT_EQ(WinQueryObject("<TEST_BAD>"), 0u);
}

}  // namespace
