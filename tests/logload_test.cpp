// The Log page with a stored log larger than one loading chunk.
#include <gtest/gtest.h>

#include <string>

#include "../displaymonitor/log/logstore.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/post.h"
#include "../platform/pm.h"
#include "support/harness.h"

namespace {

void AddLines(std::string& s, int nFrom, int nTo) {
  for (int i = nFrom; i < nTo; i++) s += "line " + std::to_string(i) + " of the stored log\r\n";
}

// Numbered lines with the hard places of chunked loading on the chunk
// borders: a CR LF cut in two, a two-byte character cut in two, and a line
// in another code page.
struct StoredLog {
  std::string strFile;   // as stored
  std::string strShown;  // as the view gives it back: the same bytes
};

StoredLog MakeStoredLog() {
  StoredLog log;
  std::string& s = log.strFile;
  AddLines(s, 0, 1000);
  s.resize(32767, 'x');
  s += "\r\n";  // CR ends the first chunk, LF begins the second
  AddLines(s, 1000, 2000);
  s.resize(65535, 'y');
  s += "\xC3\xA9 cut\r\n";  // the two bytes of one character in two chunks
  AddLines(s, 2000, 2500);
  s += "caf\xE9 in Latin-1\r\n";  // shown as Latin-1, given back as it came
  AddLines(s, 2500, 4000);
  log.strShown = s;
  return log;
}

TEST(StoredLog, IsLoadedWholeAndInOrderFromTheProgramDirectory) {
  StoredLog log = MakeStoredLog();
  ASSERT_GT(log.strFile.size(), 3u * 32768);
  WriteFile(HarnessDirs_().strProgram + "/cd-log.txt", log.strFile);
  // A stored log where the process happens to be is not the monitor's.
  WriteFile(HarnessDirs_().strStart + "/cd-log.txt", "not this one\r\n");
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  // The stored log comes in the background while the main loop runs.
  ASSERT_TRUE(PumpUntil([] { return !LogLoading(); }, 20000));
  EXPECT_EQ(nLogSize, (LONG)log.strFile.size());
  std::string strView = LogViewText();
  ASSERT_GE(strView.size(), log.strShown.size());
  EXPECT_TRUE(strView.compare(0, log.strShown.size(), log.strShown) == 0);
  // What other pages logged while starting comes after the stored log.
  std::string strStartup = strView.substr(log.strShown.size());
  LONG nLines = LONGFROMMR(WinSendDlgItemMsg(hwndLog, IDC_LOGTEXT, MLM_QUERYLINECOUNT, 0, 0));
  LONG nStartupBreaks = 0;
  for (size_t i = strStartup.find("\r\n"); i != std::string::npos;
       i = strStartup.find("\r\n", i + 2))
    nStartupBreaks++;
  EXPECT_EQ(nLines, 4004 + nStartupBreaks);  // the stored log has 4003 breaks

  // New lines go after it; the first after start-up ends with a break.
  std::string strTail = strStartup.empty() ? "first new line\r\n\r\nsecond new line"
                                           : "\r\nfirst new line\r\nsecond new line";
  LogMessage("first new line");
  LogMessage("second new line");
  PumpUntil([&] { return LogViewText().size() >= strView.size() + strTail.size(); });
  EXPECT_EQ(LogViewText(), strView + strTail);
  EXPECT_EQ(ReadFile(HarnessDirs_().strProgram + "/cd-log.txt"), log.strFile);
}

}  // namespace
