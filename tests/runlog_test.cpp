// The run log inside a running monitor: the file every line of the Log page
// also goes to, its name and place, what makes the writer write, failures
// said once, and the rotation that keeps the newest runs.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "../displaymonitor/log/runlog.h"
#include "../displaymonitor/toldlg/pages.h"
#include "support/harness.h"

namespace {

time_t tStarted = 0;
std::string strStartPath;  // the file start-up chose

std::string FileText(const std::string& strPath) { return ReadFile(strPath); }

bool EndsWith(const std::string& s, const std::string& strTail) {
  return s.size() >= strTail.size() &&
         s.compare(s.size() - strTail.size(), strTail.size(), strTail) == 0;
}

std::vector<std::string> DirNames(const std::string& strDir) {
  std::vector<std::string> v;
  if (DIR* pd = opendir(strDir.c_str())) {
    while (dirent* pe = readdir(pd))
      if (pe->d_name[0] != '.') v.push_back(pe->d_name);
    closedir(pd);
  }
  std::sort(v.begin(), v.end());
  return v;
}

// Logs through the real endpoint, as a script does, and waits until the
// main loop has handed the line to the Log page.
void LogThroughEndpoint(const std::string& strLine) {
  size_t nBefore = LoggedLines().size();
  SendMessage(strLine);
  PumpUntil([&] { return LoggedLines().size() > nBefore; });
}

// Reopens the run log with another choice of file.
void ReopenRunLog(const std::string& strChoice) {
  TolCloseRunLog();
  TolSetRunLogFile(strChoice.c_str());
  TolOpenRunLog();
}

class RunLog : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    tStarted = time(nullptr);
    ASSERT_TRUE(HarnessStartMonitor({"/n"}));
    strStartPath = TolRunLogPath();
  }
  void TearDown() override { TolSetRunLogPeriod(0); }
};

TEST_F(RunLog, StartUpOpensAFileNamedByTheStartTimeInTheStateDirectory) {
  std::string strDir = HarnessDirs_().strRoot + "/state/tolvane";
  EXPECT_EQ(TolRunLogDir(), strDir);
  std::string strPath = strStartPath;
  ASSERT_EQ(strPath.rfind(strDir + "/tolvane-", 0), 0u) << strPath;
  ASSERT_TRUE(EndsWith(strPath, ".log")) << strPath;
  struct tm tmName = {};
  const char* pszStamp = strPath.c_str() + strDir.size() + sizeof "/tolvane-" - 1;
  ASSERT_NE(strptime(pszStamp, "%Y%m%d-%H%M%S", &tmName), nullptr) << strPath;
  tmName.tm_isdst = -1;
  time_t tName = mktime(&tmName);
  EXPECT_GE(tName, tStarted - 1);
  EXPECT_LE(tName, time(nullptr));
  struct stat st;
  ASSERT_EQ(stat(strPath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // a log may hold what users typed
}

TEST_F(RunLog, HoldsEveryLoggedLineInOrderEachEndedByCrLf) {
  ReopenRunLog(HarnessDirs_().strRoot + "/in-order.log");
  size_t iFirst = LoggedLines().size();
  for (int i = 0; i < 300; i++) LogThroughEndpoint("line " + std::to_string(i) + " of the run");
  TolFlushRunLog(TRUE);
  std::string strExpected;
  for (const std::string& strLine : LoggedSince(iFirst)) strExpected += strLine + "\r\n";
  EXPECT_EQ(FileText(TolRunLogPath()), strExpected);
}

TEST_F(RunLog, LineBreaksInsideALineAreWrittenAsCrLfAndOtherBytesAsTheyCame) {
  struct {
    const char* pszLine;
    const char* pszWritten;
  } aCases[] = {
      {"two\nparts", "two\r\nparts\r\n"},
      {"two\r\nparts", "two\r\nparts\r\n"},
      {"two\rparts", "two\r\nparts\r\n"},
      {"ends in a break\n", "ends in a break\r\n\r\n"},
      {"\r\n\r\n", "\r\n\r\n\r\n"},
      {"latin-1 \xE4\xF6 stays", "latin-1 \xE4\xF6 stays\r\n"},
      {"utf-8 \xC3\xA4 stays", "utf-8 \xC3\xA4 stays\r\n"},
      {"", "\r\n"},
  };
  for (const auto& c : aCases) {
    LogThroughEndpoint(c.pszLine);
    TolFlushRunLog(TRUE);
    EXPECT_TRUE(EndsWith(FileText(TolRunLogPath()), c.pszWritten)) << "line: " << c.pszLine;
  }
}

// With the writer's own period made long, only a page request and the
// close can have written the lines.
TEST_F(RunLog, HeldLinesAreWrittenOnAPageRequestAndAtTheClose) {
  std::string strPath = TolRunLogPath();
  TolFlushRunLog(TRUE);
  TolSetRunLogPeriod(60000);
  size_t cbBefore = FileText(strPath).size();
  LogThroughEndpoint("held one");
  LogThroughEndpoint("held two");
  Pump(300);
  EXPECT_EQ(FileText(strPath).size(), cbBefore) << "lines are written one by one";

  SendMessage("!message Run log\nA page request writes the held lines.");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage.load() != 0; }));
  EXPECT_TRUE(
      PumpUntil([&] { return EndsWith(FileText(strPath), "held one\r\nheld two\r\n"); }, 3000));
  SendMessage("!msgquit");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage.load() == 0; }));
  DrainAnswer();

  // A bound request is a page request too, whether or not its asker stays.
  LogThroughEndpoint("held before a bound request");
  Pump(300);
  EXPECT_EQ(FileText(strPath).find("held before a bound request"), std::string::npos);
  SendMessage("!bound !message Run log\nA bound request writes the held lines.");
  EXPECT_TRUE(PumpUntil(
      [&] {
        return FileText(strPath).find("held before a bound request\r\n") != std::string::npos;
      },
      3000));
  Pump(300);
  if (hwndMessage.load()) SendMessage("!msgquit");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage.load() == 0; }));
  DrainAnswer();

  TolFlushRunLog(TRUE);
  cbBefore = FileText(strPath).size();
  LogThroughEndpoint("held at the close");
  Pump(300);
  EXPECT_EQ(FileText(strPath).size(), cbBefore);
  ReopenRunLog(strPath);  // the close writes everything; the file goes on
  EXPECT_TRUE(EndsWith(FileText(strPath), "held at the close\r\n"));
  EXPECT_EQ(TolRunLogPath(), strPath);
}

TEST_F(RunLog, AFileThatCannotBeWrittenIsSaidOnceAndTheMonitorGoesOn) {
  std::string strRoot = HarnessDirs_().strRoot;
  std::string strPlain = strRoot + "/plain-file";
  WriteFile(strPlain, "not a directory");
  std::string strDir = strRoot + "/a-directory";
  mkdir(strDir.c_str(), 0700);
  struct {
    const char* pszWhat;
    std::string strChoice;     // --log-file, empty for the default place
    std::string strStateHome;  // $XDG_STATE_HOME
    std::string strNamed;      // the place the message names
    const char* pszReason;
    rlim_t cbMaxFile;  // the largest file the process may write, 0 for no limit
  } aCases[] = {
      {"a full disk", strRoot + "/limited.log", "", strRoot + "/limited.log", "File too large", 40},
      {"a device", "/dev/full", "", "/dev/full", "Is a device", 0},
      {"a directory", strDir, "", strDir, "Is a directory", 0},
      {"a file under a file", strPlain + "/run.log", "", strPlain + "/run.log", "Not a directory",
       0},
      {"a state directory under a file", "", strPlain, strPlain + "/tolvane/", "Not a directory",
       0},
  };
  std::string strStateHome = std::getenv("XDG_STATE_HOME");
  struct rlimit rlimWas;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &rlimWas), 0);
  // A write past the limit fails with EFBIG instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszWhat);
    size_t iFirst = LoggedLines().size();
    setenv("XDG_STATE_HOME", c.strStateHome.empty() ? strStateHome.c_str() : c.strStateHome.c_str(),
           1);
    ReopenRunLog(c.strChoice);
    struct rlimit rlimCase = rlimWas;
    if (c.cbMaxFile) rlimCase.rlim_cur = c.cbMaxFile;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &rlimCase), 0);
    for (int i = 0; i < 3; i++) {
      LogThroughEndpoint(std::string(c.pszWhat) + ", line " + std::to_string(i));
      TolFlushRunLog(TRUE);
    }
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &rlimWas), 0);
    Pump(100);
    std::string strSaid = "The run log " + c.strNamed + " could not be ";
    std::vector<std::string> vSaid;
    for (const std::string& strLine : LoggedSince(iFirst))
      if (strLine.rfind(strSaid, 0) == 0) vSaid.push_back(strLine);
    ASSERT_EQ(vSaid.size(), 1u);
    EXPECT_NE(vSaid[0].find(c.pszReason), std::string::npos) << vSaid[0];
    EXPECT_TRUE(PumpUntil([&] { return LogViewText().find(vSaid[0]) != std::string::npos; }));
    // The monitor goes on: the page still gets every line.
    LogThroughEndpoint("still served after " + std::string(c.pszWhat));
    std::string strLast = "still served after " + std::string(c.pszWhat);
    EXPECT_TRUE(PumpUntil([&] { return EndsWith(LogViewText(), strLast); }));
  }
  setenv("XDG_STATE_HOME", strStateHome.c_str(), 1);
  ReopenRunLog("");
  EXPECT_EQ(std::string(TolRunLogPath()).rfind(strStateHome + "/tolvane/", 0), 0u);
}

TEST_F(RunLog, EachRunStartsAFileAndTheNewestTwentyAreKept) {
  std::string strStateHome = std::getenv("XDG_STATE_HOME");
  std::string strHome = HarnessDirs_().strRoot + "/rotation";
  std::string strDir = strHome + "/tolvane";
  mkdir(strHome.c_str(), 0700);
  mkdir(strDir.c_str(), 0700);
  std::vector<std::string> vOld;
  for (int i = 0; i < 25; i++) {
    char szName[64];
    std::snprintf(szName, sizeof szName, "tolvane-202001%02d-120000.log", i + 1);
    vOld.push_back(szName);
  }
  vOld.insert(vOld.begin() + 3, "tolvane-20200103-120000_01.log");  // same second as [2]
  for (const std::string& strName : vOld) WriteFile(strDir + "/" + strName, "old run\r\n");
  const char* apszOthers[] = {"notes.txt", "tolvane-latest.log", "tolvane-2020-01-01.log",
                              "tolvane-20200101-120000.log.bak"};
  for (const char* psz : apszOthers) WriteFile(strDir + "/" + psz, "not a run log");

  setenv("XDG_STATE_HOME", strHome.c_str(), 1);
  ReopenRunLog("");
  std::string strFirst = TolRunLogPath();
  ReopenRunLog("");  // a second run in the same second gets a name of its own
  std::string strSecond = TolRunLogPath();
  setenv("XDG_STATE_HOME", strStateHome.c_str(), 1);
  ReopenRunLog("");

  ASSERT_NE(strFirst, strSecond);
  EXPECT_LT(strFirst, strSecond);  // names sort in the order the runs began
  std::vector<std::string> vExpected(vOld.end() - 18, vOld.end());
  vExpected.push_back(strFirst.substr(strDir.size() + 1));
  vExpected.push_back(strSecond.substr(strDir.size() + 1));
  for (const char* psz : apszOthers) vExpected.push_back(psz);
  std::sort(vExpected.begin(), vExpected.end());
  EXPECT_EQ(DirNames(strDir), vExpected);
}

}  // namespace
