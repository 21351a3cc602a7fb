// The Application page of a monitor started with "/n": no INIT, "Ready",
// and the page waits for the script side until the user asks for a list.
#include <gtest/gtest.h>

#include <string>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../platform/pm.h"
#include "support/harness.h"

namespace {

// Records each call; an INIT would leave "init.txt" behind.
const char szApplicationEd[] =
    "/* test double of the catalogue script */\n"
    "parse arg sVerb .\n"
    "sDir = value('TOLVANE_PROGRAM_DIR',,'ENVIRONMENT')\n"
    "if sVerb = 'INIT' then call lineout sDir'/init.txt', 'INIT'\n"
    "call TolSend '!apped S'sVerb\n"
    "return 0\n";

std::string Text(ULONG id) { return ItemText(hwndApplication, id); }

BOOL Enabled(ULONG id) { return WinIsWindowEnabled(WinWindowFromID(hwndApplication, id)); }

TEST(ApplicationPageNoInit, ReadyWithoutInitUntilAListArrives) {
  const HarnessDirs& d = HarnessPrepare();
  WriteFile(d.strProgram + "/ApplicationEd.cmd", szApplicationEd);
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  ASSERT_NE(hwndApplication.load(), 0u);
  EXPECT_EQ(TopTabText(), "Application");
  EXPECT_EQ(Text(IDC_APPSTATUS), "Ready");
  Pump(1000);
  EXPECT_EQ(Text(IDC_APPSTATUS), "Ready");
  EXPECT_TRUE(ReadFile(d.strProgram + "/init.txt").empty());
  EXPECT_FALSE(Enabled(IDC_APPINSTALL));
  EXPECT_TRUE(Enabled(IDC_APPREFRESH));
  // The list is not drawn until a list arrives.
  HWND hwndList = WinWindowFromID(hwndApplication, IDC_APPLIST);
  EXPECT_FALSE(WinIsWindowVisible(hwndList));

  // Refresh runs the script; its list enables Install again.
  ASSERT_TRUE(WinTestClick(hwndApplication, IDC_APPREFRESH));
  EXPECT_TRUE(PumpUntil([] { return Text(IDC_APPSTATUS) == "REFRESH"; }, 8000));
  EXPECT_FALSE(Enabled(IDC_APPREFRESH));
  EXPECT_FALSE(Enabled(IDC_APPINSTALL));
  SendMessage("!apped LOne\nTwo");
  EXPECT_TRUE(PumpUntil([] { return Enabled(IDC_APPINSTALL) && Enabled(IDC_APPREFRESH); }));
  EXPECT_EQ(Text(IDC_APPCOUNT), "2 items");
  EXPECT_TRUE(WinIsWindowVisible(hwndList));
  EXPECT_TRUE(WinTestIsShown(hwndList));
}

}  // namespace
