// A large stored log loads in the background: the monitor serves pages from
// the start, lines logged meanwhile come after the stored log in their
// order, and Save As waits until the whole log is there.
#include <gtest/gtest.h>

#include <string>

#include "../displaymonitor/log/logstore.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../platform/pm.h"
#include "support/harness.h"

namespace {

TEST(StoredLogInTheBackground, PagesAreServedWhileItLoadsAndNewLinesFollowIt) {
  // Large enough that the start-up's own turns of the main loop cannot
  // take it all: the view takes a stored log at hundreds of MB a second.
  std::string strStored;
  for (int i = 0; strStored.size() < (96u << 20); i++)
    strStored += "stored line " + std::to_string(i) + " of an earlier installation run\r\n";
  WriteFile(HarnessDirs_().strProgram + "/cd-log.txt", strStored);
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  ASSERT_TRUE(LogLoading()) << "the stored log was in the view before the main loop ran";
  EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(hwndLog, IDC_LOGSAVEAS)));

  // A page asked for at once is shown while the stored log is still coming.
  SendMessage("!message Early\nServed while the log loads");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage.load() != 0; }, 20000));
  EXPECT_TRUE(LogLoading()) << "the page waited for the whole stored log";
  // Lines logged meanwhile wait behind it.
  for (int i = 0; i < 3; i++) SendMessage("new line " + std::to_string(i));
  EXPECT_TRUE(LogLoading());

  ASSERT_TRUE(PumpUntil([] { return !LogLoading(); }, 120000));
  EXPECT_TRUE(WinIsWindowEnabled(WinWindowFromID(hwndLog, IDC_LOGSAVEAS)));
  Pump(50);
  std::string strView = LogViewText();
  ASSERT_GE(strView.size(), strStored.size());
  EXPECT_TRUE(strView.compare(0, strStored.size(), strStored) == 0);
  std::string strAfter = strView.substr(strStored.size());
  size_t i0 = strAfter.find("new line 0"), i1 = strAfter.find("new line 1"),
         i2 = strAfter.find("new line 2");
  ASSERT_NE(i0, std::string::npos) << strAfter;
  ASSERT_NE(i1, std::string::npos) << strAfter;
  ASSERT_NE(i2, std::string::npos) << strAfter;
  EXPECT_LT(i0, i1);
  EXPECT_LT(i1, i2);
  EXPECT_EQ(ReadFile(HarnessDirs_().strProgram + "/cd-log.txt"), strStored);
  WinPostMsg(hwndMessage, WM_COMMAND, MPFROMSHORT(IDC_OK), 0);
  PumpUntil([] { return !hwndMessage; });
  DrainAnswer();
}

}  // namespace
