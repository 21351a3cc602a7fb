// The kit's catalogue scripts behind the Application page, on a copy of the
// kit: the list as the category boxes filter it, descriptions, and the
// settings switched on the List page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../platform/pm.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

HWND Ctl(ULONG id) { return WinWindowFromID(hwndApplication, id); }

std::string Text(ULONG id) { return ItemText(hwndApplication, id); }

std::vector<std::string> Items() { return ListItems(Ctl(IDC_APPLIST)); }

// Walks the IDs from IDC_APPLOCAL to IDC_APPNOTINSTALLED, so the category boxes must keep
// consecutive numbers with no other control between them. Callers take 5 to mean that all are
// enabled.
int EnabledBoxes() {
  int n = 0;
  for (ULONG id = IDC_APPLOCAL; id <= IDC_APPNOTINSTALLED; id++)
    n += WinIsWindowEnabled(Ctl(id)) ? 1 : 0;
  return n;
}

// Waits up to ten seconds for exactly these items in this order. The boxes must be enabled too, as
// the sign that the script has finished with the last change and the next click will be accepted.
bool ListBecomes(const std::vector<std::string>& v) {
  return PumpUntil([&] { return Items() == v && EnabledBoxes() == 5; }, 10000);
}

std::string Settings() { return ReadFile(HarnessDirs_().strProgram + "/appsettings.txt"); }

const std::vector<std::string> vAll = {
    "Chess Tutor", "Color Mixer", "Disk Gauge", "Mail Sorter", "Net Notes",   "Pad Writer",
    "Photo Frame", "Quick Calc",  "Sky Clock",  "Tidy Files",  "Tune Player", "Weather Board"};
// What remains of vAll with the web applications switched off: 6 of the 12, in the same order.
const std::vector<std::string> vLocal = {"Color Mixer", "Disk Gauge", "Pad Writer",
                                         "Photo Frame", "Quick Calc", "Tidy Files"};

class KitCatalogue : public testing::Test {
 protected:
  // The kit must be in place before the monitor starts, because the first list is expected without
  // a request from a test. The tests share this one copy and its settings file, so a test that
  // switches a category off has to switch it on again.
  static void SetUpTestSuite() {
    ASSERT_TRUE(CopyKit());
    ASSERT_TRUE(HarnessStartMonitor());
  }
};

TEST_F(KitCatalogue, InitListsTheWholeCatalogue) {
  ASSERT_TRUE(ListBecomes(vAll));
  EXPECT_EQ(Text(IDC_APPCOUNT), "12 items");
  // Polled on its own, since the status text may arrive after the list is complete.
  EXPECT_TRUE(PumpUntil([] { return Text(IDC_APPSTATUS) == "Ready: 12 of 12"; }));
  for (ULONG id = IDC_APPLOCAL; id <= IDC_APPNOTINSTALLED; id++)
    EXPECT_EQ(LONGFROMMR(WinSendMsg(Ctl(id), BM_QUERYCHECK, 0, 0)), 1) << id;
  EXPECT_TRUE(WinIsWindowEnabled(Ctl(IDC_APPINSTALL)));
}

TEST_F(KitCatalogue, SelectionDescribesTheInstalledState) {
  struct Case {
    const char* pszName;
    const char* pszState;
  } aCases[] = {
      {"Tidy Files", "Installed: version 1.0; version 1.3 is available"},
      {"Pad Writer", "Not installed"},
      {"Weather Board", "Installed and up to date"},
  };
  for (const Case& c : aCases) {
    // The name follows the P directly, without a blank, as in "!apped PTidy Files".
    SendMessage(std::string("!apped P") + c.pszName);
    EXPECT_TRUE(PumpUntil([&] {
      return Text(IDC_APPDESCRIPTION).find(c.pszState) != std::string::npos;
    })) << c.pszName
        << ": " << Text(IDC_APPDESCRIPTION);
    // rfind with position 0 tries only the start of the text, so the description must begin with
    // the name. This also rules out a description left from the previous case.
    EXPECT_EQ(Text(IDC_APPDESCRIPTION).rfind(c.pszName, 0), 0u) << Text(IDC_APPDESCRIPTION);
  }
}

// The boxes add up. Web off leaves 6 of 12, not-installed off drops Pad Writer, Photo Frame and
// Quick Calc, and up-to-date off drops Color Mixer and Disk Gauge. Tidy Files stays because an
// update for it is available.
TEST_F(KitCatalogue, CategoryBoxesFilterTheList) {
  ASSERT_TRUE(ListBecomes(vAll));
  ASSERT_TRUE(WinTestClick(hwndApplication, IDC_APPWEB));
  EXPECT_TRUE(ListBecomes(vLocal));
  EXPECT_NE(Settings().find("showWebApps=0"), std::string::npos) << Settings();
  ASSERT_TRUE(WinTestClick(hwndApplication, IDC_APPNOTINSTALLED));
  EXPECT_TRUE(ListBecomes({"Color Mixer", "Disk Gauge", "Tidy Files"}));
  ASSERT_TRUE(WinTestClick(hwndApplication, IDC_APPUPTODATE));
  EXPECT_TRUE(ListBecomes({"Tidy Files"}));
  EXPECT_TRUE(PumpUntil([] { return Text(IDC_APPSTATUS) == "Ready: 1 of 12"; }));
  // Back to everything, one box at a time, each confirmed by the script.
  for (ULONG id : {IDC_APPWEB, IDC_APPNOTINSTALLED, IDC_APPUPTODATE}) {
    // The script of the previous click may still be running with boxes disabled, and a click on a
    // disabled box would be lost.
    ASSERT_TRUE(PumpUntil([] { return EnabledBoxes() == 5; }));
    ASSERT_TRUE(WinTestClick(hwndApplication, id));
  }
  EXPECT_TRUE(ListBecomes(vAll));
}

TEST_F(KitCatalogue, SettingsListPageSwitchesACategory) {
  ASSERT_TRUE(ListBecomes(vAll));
  ASSERT_TRUE(WinTestClick(hwndApplication, IDC_APPSETTINGS));
  ASSERT_TRUE(PumpUntil([] { return hwndList.load() != 0; }, 10000));
  EXPECT_EQ(TopTabText(), "Settings");
  HWND hwndItems = WinWindowFromID(hwndList, 604);
  // The double click below needs its item to exist, so the list must be filled first. Items count
  // from 0, which makes item 1 the second row.
  ASSERT_TRUE(
      PumpUntil([&] { return LONGFROMMR(WinSendMsg(hwndItems, LM_QUERYITEMCOUNT, 0, 0)) == 6; }));
  // Item 1 is "Web applications": a double click switches it off.
  ASSERT_TRUE(WinTestDoubleClickItem(hwndItems, 1));
  EXPECT_TRUE(ListBecomes(vLocal));
  // Read once without polling, because ListBecomes has already waited for the change to finish.
  // The switch on the List page must show in the Application page's box as well.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(Ctl(IDC_APPWEB), BM_QUERYCHECK, 0, 0)), 0);
  auto Description = [] {
    char sz[512] = "";
    WinQueryDlgItemText(hwndList, 601, sizeof sz, sz);
    return std::string(sz);
  };
  EXPECT_TRUE(PumpUntil([&] {
    return Description().rfind("Web applications are not listed", 0) == 0;
  })) << Description();
  // The same double click switches the category on again, which also restores the shared settings
  // for other tests.
  ASSERT_TRUE(WinTestDoubleClickItem(hwndItems, 1));
  EXPECT_TRUE(ListBecomes(vAll));
  WinTestClick(hwndList, 602);  // Close
  EXPECT_TRUE(PumpUntil([] { return hwndList.load() == 0; }));
}

}  // namespace
