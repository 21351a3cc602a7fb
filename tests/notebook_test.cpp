// The notebook as a whole: the standing pages and their order, temporary
// pages in front of them, and turning back when a page is answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "support/harness.h"

class Notebook : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(HarnessStartMonitor({"/n"}));
    if (startUp.vTabs.empty()) {
      startUp.vTabs = TabTexts();
      startUp.strTopTab = TopTabText();
    }
  }
  // The notebook right after start-up, taken before any test turns a page.
  struct StartUp {
    std::vector<std::string> vTabs;
    std::string strTopTab;
  };
  static StartUp startUp;
};

Notebook::StartUp Notebook::startUp;

TEST_F(Notebook, StandingPagesInTheirOrderWithApplicationOnTop) {
  EXPECT_EQ(startUp.vTabs, (std::vector<std::string>{"Application", "Sequence", "Log", "Help"}));
  EXPECT_EQ(startUp.strTopTab, "Application");
}

TEST_F(Notebook, TemporaryPagesComeInFrontAndTurnBackToThePageSeenBefore) {
  ULONG ulLog = PageIdOf("Log");
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLog), 0);
  SendMessage("!message Note\nover the log");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  EXPECT_EQ(TabTexts().front(), "Note");
  EXPECT_EQ(TopTabText(), "Note");
  WinTestClick(hwndMessage, IDC_OK);
  EXPECT_EQ(WaitAnswer(), "OK");
  EXPECT_EQ(TopPageId(), ulLog);
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"Application", "Sequence", "Log", "Help"}));
}

TEST_F(Notebook, TwoTemporaryPagesSideBySideAndAnsweringOneRemovesOnlyIt) {
  SendMessage("!checklist Packages\nPick some\na\nb");
  ASSERT_TRUE(PumpUntil([] { return hwndChecklist != 0; }));
  SendMessage("!message Note\nin front of the checklist");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  std::vector<std::string> vTabs = TabTexts();
  ASSERT_GE(vTabs.size(), 2u);
  EXPECT_EQ(vTabs[0], "Note");
  EXPECT_EQ(vTabs[1], "Packages");

  // The checklist, remembered by the message page, is answered first.
  WinPostMsg(hwndChecklist, WM_COMMAND, MPFROMSHORT(IDC_CHECKOK), 0);
  ASSERT_TRUE(PumpUntil([] { return hwndChecklist == 0; }));
  EXPECT_TRUE(WaitAnswer().has_value());
  EXPECT_NE(hwndMessage, 0u) << "answering one page leaves the other";

  // Turning back to a page that is gone has no effect; the notebook picks one.
  WinTestClick(hwndMessage, IDC_OK);
  EXPECT_EQ(WaitAnswer(), "OK");
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"Application", "Sequence", "Log", "Help"}));
  EXPECT_NE(TopPageId(), 0u);
}

TEST_F(Notebook, ResizingTheWindowLaysOutTheOpenPages) {
  SendMessage("!message Note\nresize me");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  HWND hwndText = WinWindowFromID(hwndMessage, IDC_MESSAGETEXT);
  RECTL rclBefore, rclAfter;
  WinTestGeometry(hwndText, &rclBefore);
  SWP swp;
  WinQueryWindowPos(hwndFrame, &swp);
  WinSetWindowPos(hwndFrame, HWND_TOP, swp.x, swp.y, swp.cx + 120, swp.cy + 80, SWP_SIZE);
  Pump(100);
  WinTestGeometry(hwndText, &rclAfter);
  EXPECT_EQ(rclAfter.xRight - rclAfter.xLeft, rclBefore.xRight - rclBefore.xLeft + 120);
  EXPECT_EQ(rclAfter.yBottom - rclAfter.yTop, rclBefore.yBottom - rclBefore.yTop + 80);
  SendMessage("!msgquit");
  EXPECT_EQ(WaitAnswer(), "OK");
}
