// The Help page: version and build date, Open starting the manual viewer,
// and the picture button with its desktop folder and link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "../platform/wpobject.h"
#include "support/harness.h"

namespace {

// Splits text at newlines. A final newline adds no empty element and empty text gives an empty
// vector, so for a log with one line per run the size is the number of runs.
std::vector<std::string> Lines(const std::string& strText) {
  std::vector<std::string> v;
  std::stringstream ss(strText);
  for (std::string s; std::getline(ss, s);) v.push_back(s);
  return v;
}

// The file is made executable because the tests hand its path to the monitor as a program to
// start, not as an argument to a shell.
std::string WriteScript(const std::string& strName, const std::string& strBody) {
  std::string strPath = HarnessDirs_().strRoot + "/" + strName;
  WriteFile(strPath, "#!/bin/sh\n" + strBody);
  chmod(strPath.c_str(), 0755);
  return strPath;
}

// Gives 0 when the path cannot be read, so a caller can tell "missing" from a real number. Equal
// nonzero values before and after a click show that the file was kept, not replaced by another
// under the same name.
ino_t Inode(const std::string& strPath) {
  struct stat st;
  return stat(strPath.c_str(), &st) == 0 ? st.st_ino : 0;
}

class HelpPage : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor({"/n"})); }
  void SetUp() override {
    ASSERT_NE(hwndHelp.load(), 0u);
    WinTestAnswerMessageBoxes(TRUE);
    // Only a missing page is faked, and fStandIn remembers that. TearDown then clears just the
    // faked handle and leaves one set by the monitor alone.
    if (!hwndApplication) {
      hwndApplication = 1;  // the box needs the Application page
      fStandIn = true;
    }
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulHelpPageId), 0);
    Pump(20);
  }
  void TearDown() override {
    if (fStandIn) hwndApplication = 0;
  }
  std::string LastBox() {
    char sz[512] = "";
    WinTestLastMessageBox(sz, sizeof sz);
    return sz;
  }
  // The same call as in LastBox, used here for its running count. Boxes from earlier tests are
  // included, so a test takes the count first and compares against that, not against zero.
  ULONG Boxes() { return WinTestLastMessageBox(nullptr, 0); }
  bool fStandIn = false;
};

TEST_F(HelpPage, ShowsVersionAndBuildDate) {
  char sz[100];
  WinQueryDlgItemText(hwndHelp, IDC_HELPVERSION, sizeof sz, sz);
  EXPECT_STREQ(sz, "Tolvane Special version 0.67");
  WinQueryDlgItemText(hwndHelp, IDC_HELPBUILDDATE, sizeof sz, sz);
  // The day may be padded with a blank, as the compiler's __DATE__ does it: "Build Date: Jan  5
  // 2024" matches, and so does "Build Date: Jan 15 2024". regex_match must cover the whole text,
  // so nothing may follow the year.
  EXPECT_TRUE(std::regex_match(sz, std::regex("Build Date: [A-Z][a-z]{2} [ 1-3][0-9] [0-9]{4}")))
      << sz;
  EXPECT_TRUE(WinTestIsShown(WinWindowFromID(hwndHelp, IDC_HELPPICTURE)));
}

// The script writes its arguments, one per line, to a file named after its process ID and then
// renames it, so the poll on viewer-args.* cannot meet a half-written file. It then waits for
// "release", at most 200 times 0.05 seconds, so it ends by itself after about ten seconds even if
// the test stops early.
TEST_F(HelpPage, OpenStartsTheViewerWithTheManualWithoutWaiting) {
  std::string strDir = HarnessDirs_().strRoot;
  // The viewer stays until the test lets it go: the monitor must not wait.
  std::string strViewer = WriteScript(
      "viewer", "printf '%s\\n' \"$@\" > \"" + strDir +
                    "/viewer.$$\"\n"
                    "mv \"" +
                    strDir + "/viewer.$$\" \"" + strDir +
                    "/viewer-args.$$\"\n"
                    "i=0; while [ ! -e \"" +
                    strDir + "/release\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n");
  setenv("TOLVANE_VIEWER", strViewer.c_str(), 1);
  ULONG cBoxes = Boxes();
  WinTestClick(hwndHelp, IDC_HELPOPEN);
  WinTestClick(hwndHelp, IDC_HELPOPEN);  // each press starts a viewer
  std::vector<std::string> vArgs;
  // "release" does not exist yet, so both argument files turning up shows that the first viewer
  // did not hold up the second press. The vector is cleared on each poll because cat reads all
  // files from the start again.
  ASSERT_TRUE(PumpUntil([&] {
    vArgs.clear();
    FILE* pf = popen(("cat " + strDir + "/viewer-args.* 2>/dev/null").c_str(), "r");
    char sz[4096];
    while (pf && fgets(sz, sizeof sz, pf)) vArgs.push_back(std::string(sz, strcspn(sz, "\n")));
    if (pf) pclose(pf);
    return vArgs.size() >= 2;
  }));
  // Lets both viewers end before the checks, so that a failing one does not leave them looping.
  WriteFile(strDir + "/release", "");
  EXPECT_EQ(Boxes(), cBoxes);
  // Two viewers and two lines: each was given exactly one argument.
  ASSERT_EQ(vArgs.size(), 2u);
  EXPECT_EQ(vArgs[0], vArgs[1]);
  // Takes what follows the last slash. Without a slash, npos + 1 wraps to 0 and the whole argument
  // is compared.
  EXPECT_EQ(vArgs[0].substr(vArgs[0].rfind('/') + 1), "tolvane.html");
  // The argument has to be a plain path that can be opened, since the test reads the manual
  // through it.
  std::string strManual = ReadFile(vArgs[0]);
  EXPECT_NE(strManual.find("Tolvane Special"), std::string::npos);
  EXPECT_NE(strManual.find("WpLocate"), std::string::npos);
  unsetenv("TOLVANE_VIEWER");
}

TEST_F(HelpPage, OpenWithAMissingViewerShowsTheError) {
  setenv("TOLVANE_VIEWER", (HarnessDirs_().strRoot + "/no-such-viewer").c_str(), 1);
  ULONG cBoxes = Boxes();
  WinTestClick(hwndHelp, IDC_HELPOPEN);
  // The count is polled first, because LastBox would otherwise return the text of an older box.
  ASSERT_TRUE(PumpUntil([&] { return Boxes() > cBoxes; }));
  EXPECT_EQ(LastBox(), "Error 2 opening the user manual.");
  unsetenv("TOLVANE_VIEWER");
}

class PictureButton : public HelpPage {
 protected:
  // The log is removed so that starts from an earlier test do not count. The opener joins its
  // arguments into one line and appends it, so lines equal starts, and two openers running
  // together do not wipe out each other's line.
  void SetUp() override {
    HelpPage::SetUp();
    strOpened = HarnessDirs_().strRoot + "/opened";
    unlink(strOpened.c_str());
    std::string strOpener =
        WriteScript("opener", "printf '%s\\n' \"$*\" >> \"" + strOpened + "\"\n");
    setenv("TOLVANE_OPENER", strOpener.c_str(), 1);
    setenv("TOLVANE_HOMEPAGE", "https://home.example.net/tolvane?x=1", 1);
  }
  void TearDown() override {
    unsetenv("TOLVANE_OPENER");
    unsetenv("TOLVANE_HOMEPAGE");
    HelpPage::TearDown();
  }
  // Clicks the picture and waits until the opener has been started n times.
  std::vector<std::string> ClickAndWaitForOpens(size_t n) {
    WinTestClick(hwndHelp, IDC_HELPPICTURE);
    std::vector<std::string> v;
    // The result is not checked here: on a timeout the short list goes back and the caller's
    // comparison fails, showing what did arrive. Since the log only grows, callers remove it
    // before the next click.
    PumpUntil([&] { return (v = Lines(ReadFile(strOpened))).size() >= n; });
    Pump(100);  // and nothing more
    v = Lines(ReadFile(strOpened));
    std::sort(v.begin(), v.end());  // the openers run side by side
    return v;
  }
  std::string strOpened;
};

TEST_F(PictureButton, CreatesTheFolderAndLinkOnceAndReusesThem) {
  std::string strDesktop = getenv("XDG_DESKTOP_DIR");
  std::string strFolder = strDesktop + "/Fennick";
  std::string strLink = strFolder + "/Fennick website.desktop";
  // The first click can only prove creation if the object is unknown beforehand.
  ASSERT_EQ(WinQueryObject("<FK_HOME_PAGE>"), 0u);

  // First click: folder on the desktop (opened, as its setup asks), link in
  // it, the web site opened. (The lists are sorted: the path comes first.)
  std::vector<std::string> vOpened = ClickAndWaitForOpens(2);
  EXPECT_EQ(vOpened, (std::vector<std::string>{strFolder, "https://home.example.net/tolvane?x=1"}));
  std::string strEntry = ReadFile(strLink);
  // The newlines on both sides make this match a whole line, so a longer key that merely ends in
  // "Type" would not pass.
  EXPECT_NE(strEntry.find("\nType=Link\n"), std::string::npos) << strEntry;
  EXPECT_NE(strEntry.find("\nURL=https://home.example.net/tolvane?x=1\n"), std::string::npos);
  EXPECT_NE(strEntry.find("\nName=Fennick website\n"), std::string::npos);
  ino_t inoFolder = Inode(strFolder), inoLink = Inode(strLink);
  // A 0 here would let the later comparisons succeed with both files missing.
  ASSERT_NE(inoFolder, 0u);
  ASSERT_NE(inoLink, 0u);

  // Second click: nothing is created, the existing link is opened.
  unlink(strOpened.c_str());
  vOpened = ClickAndWaitForOpens(1);
  EXPECT_EQ(vOpened, std::vector<std::string>{"https://home.example.net/tolvane?x=1"});
  EXPECT_EQ(Inode(strLink), inoLink);

  // The link deleted, the folder kept: the folder is updated in place and a
  // new link made in it.
  unlink(strLink.c_str());
  unlink(strOpened.c_str());
  vOpened = ClickAndWaitForOpens(2);
  EXPECT_EQ(vOpened, (std::vector<std::string>{strFolder, "https://home.example.net/tolvane?x=1"}));
  EXPECT_EQ(Inode(strFolder), inoFolder);
  // Only existence is checked. A file system may give the new file the inode number just freed, so
  // a comparison with inoLink would prove nothing.
  EXPECT_NE(Inode(strLink), 0u);
  char szPath[4096];
  // The object ID has to lead to the new file, not just to a leftover record of the deleted one.
  ASSERT_TRUE(WinQueryObjectPath(WinQueryObject("<FK_HOME_PAGE>"), szPath, sizeof szPath));
  EXPECT_EQ(std::string(szPath), strLink);
}

TEST_F(PictureButton, AFailedCreationIsReportedAndOpensNothing) {
  // A fresh user with a desktop that cannot hold folders.
  std::string strOldData = getenv("XDG_DATA_HOME"), strOldDesktop = getenv("XDG_DESKTOP_DIR");
  std::string strRoot = HarnessDirs_().strRoot;
  // A regular file stands where the desktop folder should be, so no folder can be made below it.
  WriteFile(strRoot + "/desktop-file", "not a directory");
  setenv("XDG_DATA_HOME", (strRoot + "/data2").c_str(), 1);
  setenv("XDG_DESKTOP_DIR", (strRoot + "/desktop-file").c_str(), 1);
  ULONG cBoxes = Boxes();
  WinTestClick(hwndHelp, IDC_HELPPICTURE);
  PumpUntil([&] { return Boxes() > cBoxes; });
  Pump(100);
  // Exactly one more box: this fails when none came before the timeout as well as when a second
  // one followed during the extra pumping.
  EXPECT_EQ(Boxes(), cBoxes + 1);
  EXPECT_EQ(LastBox(), "Rats! The url object could not be created!");
  // SetUp removed the log and the opener creates it on its first start, so empty text means that
  // it was not started.
  EXPECT_EQ(ReadFile(strOpened), "");
  // The environment belongs to the whole process and later tests use it. The checks above are
  // EXPECTs, which do not return early, so these lines are reached even when one fails.
  setenv("XDG_DATA_HOME", strOldData.c_str(), 1);
  setenv("XDG_DESKTOP_DIR", strOldDesktop.c_str(), 1);
}

}  // namespace
