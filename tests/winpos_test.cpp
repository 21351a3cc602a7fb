// The window position: saved when the user closes the window, not on "!quit".
#include <gtest/gtest.h>

#include <string>

#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/tolutil/identity.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "support/harness.h"

static std::string SettingsFile() {
  return HarnessDirs_().strRoot + "/config/Tolvane Special.conf";
}

TEST(WindowPosition, SavedOnCloseButNotOnQuit) {
  ASSERT_TRUE(HarnessStartMonitor());
  WinSetWindowPos(hwndFrame, HWND_TOP, 40, 30, 700, 480, SWP_MOVE | SWP_SIZE);
  Pump(50);

  SendMessage("!quit");
  Pump(100);
  EXPECT_EQ(ReadFile(SettingsFile()).find("Display%20Parameters"), std::string::npos)
      << "!quit ends without saving";

  WinTestCloseWindow(hwndFrame);
  ASSERT_TRUE(PumpUntil([] { return hwndNotebook == 0; }));
  EXPECT_NE(ReadFile(SettingsFile()).find("Display%20Parameters"), std::string::npos);
  EXPECT_EQ(PipeHandle.load(), 0u) << "closing the window stops the pipe first";

  // What was saved brings the frame back to where the user left it.
  WinSetWindowPos(hwndFrame, HWND_TOP, 200, 200, 300, 300, SWP_MOVE | SWP_SIZE);
  ASSERT_TRUE(WinRestoreWindowPos(TOL_APPNAME, TOL_WINPOS_KEY, hwndFrame));
  SWP swp;
  WinQueryWindowPos(hwndFrame, &swp);
  EXPECT_EQ(swp.cx, 700);
  EXPECT_EQ(swp.cy, 480);
}
