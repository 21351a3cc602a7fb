// The Application page on its real widgets: the "!apped" sub-commands sent
// through the real endpoint, the buttons, the list and the category boxes,
// and the scripts the page starts (run by the real interpreter).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "support/harness.h"
#include "support/layout.h"

namespace {

// Every call of ApplicationEd.cmd shows up in the status text, so a test
// sees which verb ran with which argument. INIT also tells the setting that
// SetSetting.cmd stored last, which shows that it ran before INIT.
const char szApplicationEd[] =
    "/* test double of the catalogue script */\n"
    "parse arg sVerb ' ' sRest\n"
    "sFile = value('TOLVANE_PROGRAM_DIR',,'ENVIRONMENT')'/settings.txt'\n"
    "sLast = ''\n"
    "do while lines(sFile) > 0\n"
    "  sLast = linein(sFile)\n"
    "end\n"
    "call stream sFile, 'c', 'close'\n"
    "select\n"
    "  when sVerb = 'INIT' then call Send '!apped S'strip('INIT' sLast)\n"
    "  when sVerb = 'SELECT' | sVerb = 'INSTALL' then\n"
    "    call Send '!apped S'sVerb length(sRest) sRest\n"
    "  otherwise call Send '!apped S'sVerb\n"
    "end\n"
    "return 0\n"
    "/* INIT at start-up may come before the endpoint is up */\n"
    "Send: procedure\n"
    "  do 50 while TolSend(arg(1)) = 1\n"
    "    'sleep 0.1'\n"
    "  end\n"
    "  return\n";

const char szSetSetting[] =
    "/* test double: records each setting */\n"
    "parse arg sSetting\n"
    "sFile = value('TOLVANE_PROGRAM_DIR',,'ENVIRONMENT')'/settings.txt'\n"
    "call lineout sFile, sSetting\n"
    "call lineout sFile\n"
    "return 0\n";

HWND Ctl(ULONG id) { return WinWindowFromID(hwndApplication, id); }

std::string Text(ULONG id) { return ItemText(hwndApplication, id); }

std::vector<std::string> Items() { return ListItems(Ctl(IDC_APPLIST)); }

LONG Selection() {
  return LONGFROMMR(WinSendMsg(Ctl(IDC_APPLIST), LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
}

LONG Checked(ULONG id) { return LONGFROMMR(WinSendMsg(Ctl(id), BM_QUERYCHECK, 0, 0)); }

const ULONG aidBoxes[5] = {IDC_APPLOCAL, IDC_APPWEB, IDC_APPUPTODATE, IDC_APPUPDATEAVAIL,
                           IDC_APPNOTINSTALLED};

int EnabledBoxes() {
  int n = 0;
  for (ULONG id : aidBoxes) n += WinIsWindowEnabled(Ctl(id)) ? 1 : 0;
  return n;
}

void Apped(const std::string& strText) {
  SendMessage("!apped " + strText);
  Pump(30);
}

// Sets the status text to a mark and waits until it is shown, so that a
// later script answer is told apart from an earlier one.
void MarkStatus(const std::string& strMark) {
  SendMessage("!apped S" + strMark);
  PumpUntil([&] { return Text(IDC_APPSTATUS) == strMark; });
}

bool StatusBecomes(const std::string& strWanted, ULONG ulMs = 8000) {
  return PumpUntil([&] { return Text(IDC_APPSTATUS) == strWanted; }, ulMs);
}

class ApplicationPage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const HarnessDirs& d = HarnessDirs_();
    WriteFile(d.strProgram + "/ApplicationEd.cmd", szApplicationEd);
    WriteFile(d.strProgram + "/SetSetting.cmd", szSetSetting);
    ASSERT_TRUE(HarnessStartMonitor());
    RecordStartUp();
  }
  // What the page showed right after start-up, taken before any test
  // changes it, so that the start-up test holds in any test order.
  struct StartUp {
    std::vector<std::string> vTabs;
    std::string strTopTab, strStatusLine, strCount, strDescription;
    bool fInstallEnabled = true;
    bool fInitRan = false;
  };
  static StartUp startUp;
  static void RecordStartUp() {
    startUp.vTabs = TabTexts();
    startUp.strTopTab = TopTabText();
    startUp.strStatusLine = StatusLineText(ulApplicationId);
    startUp.fInstallEnabled = WinIsWindowEnabled(Ctl(IDC_APPINSTALL));
    startUp.strCount = Text(IDC_APPCOUNT);
    startUp.strDescription = Text(IDC_APPDESCRIPTION);
    startUp.fInitRan = StatusBecomes("INIT");
  }
  void SetUp() override {
    ASSERT_NE(hwndApplication.load(), 0u);
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulApplicationId), 0);
  }
};

ApplicationPage::StartUp ApplicationPage::startUp;

TEST_F(ApplicationPage, FirstTabOnTopAndInitRunAtStartUp) {
  ASSERT_FALSE(startUp.vTabs.empty());
  EXPECT_EQ(startUp.vTabs.front(), "Application");
  EXPECT_EQ(startUp.strTopTab, "Application");
  EXPECT_EQ(startUp.strStatusLine, "Application");
  // Until the first "L" the Install button stays disabled.
  EXPECT_FALSE(startUp.fInstallEnabled);
  EXPECT_EQ(startUp.strCount, "0 items");
  EXPECT_EQ(startUp.strDescription, "Welcome to Tolvane Special!");
  EXPECT_TRUE(startUp.fInitRan);
}

TEST_F(ApplicationPage, SecondInsertOnlyTurnsToThePage) {
  HWND hwndBefore = hwndApplication;
  size_t nTabs = TabTexts().size();
  SendMessage("!message Note\nSomething");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage.load() != 0; }));
  EXPECT_EQ(TopTabText(), "Note");
  EXPECT_TRUE(InsertApplicationPage());
  EXPECT_EQ(TopTabText(), "Application");
  EXPECT_EQ(hwndApplication.load(), hwndBefore);
  EXPECT_EQ(TabTexts().size(), nTabs + 1);
  WinSendMsg(hwndMessage.load(), WM_COMMAND, MPFROMSHORT(IDC_OK), 0);
  DrainAnswer();
}

TEST_F(ApplicationPage, ListIsUniqueSortedAndCounted) {
  struct Case {
    const char* pszNames;
    std::vector<std::string> vItems;
    const char* pszCount;
  } aCases[] = {
      {"Foo\nfoo\nBar", {"Bar", "Foo"}, "2 items"},
      {"Single", {"Single"}, "1 items"},
      {"", {}, "0 items"},
      {"\n\nzeta\n\nAlpha\nALPHA\n", {"Alpha", "zeta"}, "2 items"},
  };
  for (const Case& c : aCases) {
    Apped(std::string("L") + c.pszNames);
    EXPECT_EQ(Items(), c.vItems) << c.pszNames;
    EXPECT_EQ(Text(IDC_APPCOUNT), c.pszCount) << c.pszNames;
    EXPECT_TRUE(WinIsWindowEnabled(Ctl(IDC_APPINSTALL)));
    EXPECT_TRUE(WinIsWindowEnabled(Ctl(IDC_APPREFRESH)));
  }
}

TEST_F(ApplicationPage, ListKeepsTheSelectionAndSelectsItAgain) {
  Apped("L");  // nothing selected from before, so that the click below selects
  ASSERT_EQ(Selection(), LIT_NONE);
  Apped("LFoo\nBar\nBaz");
  MarkStatus("mark");
  ASSERT_TRUE(WinTestClickItem(Ctl(IDC_APPLIST), 0));  // Bar
  EXPECT_EQ(Text(IDC_APPDESCRIPTION), "Processing, please wait.");
  EXPECT_TRUE(StatusBecomes("SELECT 3 Bar"));
  MarkStatus("mark");
  Apped("LQux\nbar\nBar\nFoo");
  EXPECT_EQ(Items(), (std::vector<std::string>{"bar", "Foo", "Qux"}));
  EXPECT_EQ(Selection(), 0);
  // The item's own text goes to the script, as the new list spells it.
  EXPECT_TRUE(StatusBecomes("SELECT 3 bar"));
  // A list without the selected name leaves nothing selected.
  MarkStatus("mark");
  Apped("LOther");
  EXPECT_EQ(Selection(), LIT_NONE);
  Pump(300);
  EXPECT_EQ(Text(IDC_APPSTATUS), "mark");
}

TEST_F(ApplicationPage, ClearKeepsTheCounter) {
  Apped("LA\nB\nC");
  EXPECT_EQ(Text(IDC_APPCOUNT), "3 items");
  Apped("C");
  EXPECT_TRUE(Items().empty());
  EXPECT_EQ(Text(IDC_APPCOUNT), "3 items");
}

TEST_F(ApplicationPage, ReplaceInsertsWhetherOrNotTheOldNameIsThere) {
  Apped("LAlpha\nGamma");
  Apped("Ralpha\nBeta");
  EXPECT_EQ(Items(), (std::vector<std::string>{"Beta", "Gamma"}));
  Apped("RNowhere\nDelta");
  EXPECT_EQ(Items(), (std::vector<std::string>{"Beta", "Delta", "Gamma"}));
  EXPECT_EQ(Text(IDC_APPCOUNT), "3 items");
  // No test for duplicates: a second "Beta" appears.
  Apped("RNowhere\nBeta");
  EXPECT_EQ(Items(), (std::vector<std::string>{"Beta", "Beta", "Delta", "Gamma"}));
  EXPECT_EQ(Text(IDC_APPCOUNT), "4 items");
}

TEST_F(ApplicationPage, PickSelectsAKnownNameOnly) {
  Apped("LOne\nTwo");
  MarkStatus("mark");
  Apped("PThree");
  Pump(300);
  EXPECT_EQ(Selection(), LIT_NONE);
  EXPECT_EQ(Text(IDC_APPSTATUS), "mark");
  Apped("Ptwo");
  EXPECT_EQ(Selection(), 1);
  EXPECT_TRUE(StatusBecomes("SELECT 3 Two"));
}

TEST_F(ApplicationPage, StatusAndDescription) {
  struct Step {
    const char* pszCommand;
    ULONG id;
    const char* pszShown;
  } aSteps[] = {
      {"SStatus: 12 applications", IDC_APPSTATUS, "Status: 12 applications"},
      {"DFirst line\nsecond line", IDC_APPDESCRIPTION, "First line\nsecond line"},
      {"DShorter", IDC_APPDESCRIPTION, "Shorter"},
      // Unknown letters and lower case are ignored.
      {"Xsomething", IDC_APPSTATUS, "Status: 12 applications"},
      {"sLower", IDC_APPSTATUS, "Status: 12 applications"},
  };
  for (const Step& s : aSteps) {
    Apped(s.pszCommand);
    EXPECT_EQ(Text(s.id), s.pszShown) << s.pszCommand;
  }
}

TEST_F(ApplicationPage, BitsInTheCatalogueOrder) {
  // Digits: Local, Web, Update Available, Not Installed, Up to Date.
  struct Case {
    const char* pszBits;
    LONG aChecks[5];  // Local, Web, Up to Date, Update Available, Not Installed
  } aCases[] = {
      {"00000", {0, 0, 0, 0, 0}},
      {"10110", {1, 0, 0, 1, 1}},
      {"00001", {0, 0, 1, 0, 0}},
      {"01000", {0, 1, 0, 0, 0}},
      // A short or odd text keeps what it does not name: only Local changes
      // here, and only Local and Update Available in the next one.
      {"1", {1, 1, 0, 0, 0}},
      {"0x1?", {0, 1, 0, 1, 0}},
      {"11111", {1, 1, 1, 1, 1}},
  };
  for (const Case& c : aCases) {
    Apped(std::string("B") + c.pszBits);
    for (int i = 0; i < 5; i++)
      EXPECT_EQ(Checked(aidBoxes[i]), c.aChecks[i]) << c.pszBits << " #" << i;
    EXPECT_EQ(EnabledBoxes(), 5) << c.pszBits;
  }
}

TEST_F(ApplicationPage, UncheckingWebStoresTheSettingThenRunsInit) {
  Apped("B11111");
  MarkStatus("mark");
  ASSERT_TRUE(WinTestClick(hwndApplication, IDC_APPWEB));
  // The setting script has run by now, on this thread.
  EXPECT_EQ(Checked(IDC_APPWEB), 0);
  EXPECT_EQ(EnabledBoxes(), 0);
  std::string strSettings = ReadFile(HarnessDirs_().strProgram + "/settings.txt");
  EXPECT_NE(strSettings.find("showWebApps=0\n"), std::string::npos) << strSettings;
  EXPECT_TRUE(StatusBecomes("INIT showWebApps=0"));
  Pump(300);
  EXPECT_EQ(EnabledBoxes(), 0);
  Apped("B10111");
  EXPECT_EQ(EnabledBoxes(), 5);
  ASSERT_TRUE(WinTestClick(hwndApplication, IDC_APPUPTODATE));
  EXPECT_TRUE(StatusBecomes("INIT showUptoDate=0"));
  Apped("B10110");
}

TEST_F(ApplicationPage, InstallNeedsASelection) {
  Apped("LFoo\nBar");
  Apped("DKeep me");
  MarkStatus("mark");
  ASSERT_EQ(Selection(), LIT_NONE);
  ASSERT_TRUE(WinTestClick(hwndApplication, IDC_APPINSTALL));
  ASSERT_TRUE(WinTestKey(Ctl(IDC_APPLIST), "Return"));
  Pump(300);
  EXPECT_EQ(Text(IDC_APPDESCRIPTION), "Keep me");
  EXPECT_EQ(Text(IDC_APPSTATUS), "mark");

  Apped("PFoo");
  ASSERT_TRUE(StatusBecomes("SELECT 3 Foo"));
  ASSERT_TRUE(WinTestClick(hwndApplication, IDC_APPINSTALL));
  EXPECT_TRUE(StatusBecomes("INSTALL 3 Foo"));
  EXPECT_EQ(Text(IDC_APPDESCRIPTION), "Processing, please wait.");
  MarkStatus("mark");
  ASSERT_TRUE(WinTestDoubleClickItem(Ctl(IDC_APPLIST), 0));  // Bar
  EXPECT_TRUE(StatusBecomes("INSTALL 3 Bar"));
  MarkStatus("mark");
  ASSERT_TRUE(WinTestKey(Ctl(IDC_APPLIST), "Return"));
  EXPECT_TRUE(StatusBecomes("INSTALL 3 Bar"));
}

TEST_F(ApplicationPage, LongNamesArePassedWhole) {
  std::string strLong(300, 'n');
  strLong[0] = 'L';  // the list sorts it first
  strLong += "end";
  Apped("LZed\n" + strLong);
  ASSERT_EQ(Items().size(), 2u);
  MarkStatus("mark");
  ASSERT_TRUE(WinTestClickItem(Ctl(IDC_APPLIST), 0));
  EXPECT_TRUE(StatusBecomes("SELECT 303 " + strLong));
  // And it is found again whole when the list is sent anew.
  MarkStatus("mark");
  Apped("LZed\n" + strLong);
  EXPECT_EQ(Selection(), 0);
  EXPECT_TRUE(StatusBecomes("SELECT 303 " + strLong));
}

TEST_F(ApplicationPage, RefreshDisablesUntilTheNextList) {
  Apped("LFoo");
  MarkStatus("mark");
  ASSERT_TRUE(WinTestClick(hwndApplication, IDC_APPREFRESH));
  EXPECT_TRUE(StatusBecomes("REFRESH"));
  EXPECT_FALSE(WinIsWindowEnabled(Ctl(IDC_APPINSTALL)));
  EXPECT_FALSE(WinIsWindowEnabled(Ctl(IDC_APPREFRESH)));
  Apped("LFoo\nBar");
  EXPECT_TRUE(WinIsWindowEnabled(Ctl(IDC_APPINSTALL)));
  EXPECT_TRUE(WinIsWindowEnabled(Ctl(IDC_APPREFRESH)));
}

TEST_F(ApplicationPage, SettingsTurnsToAnOpenListPage) {
  MarkStatus("mark");
  ASSERT_TRUE(WinTestClick(hwndApplication, IDC_APPSETTINGS));
  EXPECT_TRUE(StatusBecomes("EDIT"));

  SendMessage("!listpanel Settings\nPick one\nnone.cmd\nnone.cmd\nEdit\nNo\nFirst\nSecond");
  ASSERT_TRUE(PumpUntil([] { return hwndList.load() != 0; }));
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulApplicationId), 0);
  ASSERT_EQ(TopTabText(), "Application");
  MarkStatus("mark");
  ASSERT_TRUE(WinTestClick(hwndApplication, IDC_APPSETTINGS));
  Pump(300);
  EXPECT_EQ(TopPageId(), ulListPageId);
  EXPECT_EQ(Text(IDC_APPSTATUS), "mark");
  WinTestClick(hwndList, 602);  // Close
  PumpUntil([] { return hwndList.load() == 0; });
}

// The list and the description side by side at the top share the spare
// room; the check boxes, the buttons and the message follow in rows at
// the bottom, each control as wide as its text.
TEST_F(ApplicationPage, LayoutFollowsThePageSize) {
  HWND hwndDlg = hwndApplication;
  // The list is hidden from start-up until its first catalogue comes, which
  // this program's catalogue script never sends.
  Apped("LFirst\nSecond");
  // A status of its own: the one a test before may have left is the
  // script's text, of any length, and cut by design where it has no room.
  MarkStatus("Ready");
  for (LONG cx : {700L, 1000L}) {
    WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, cx, 600, SWP_SIZE);
    Pump(100);
    SCOPED_TRACE(cx);
    ExpectLaidOut(hwndDlg, {IDC_APPLIST, IDC_APPDESCRIPTION, IDC_APPCATEGORIES, IDC_APPLOCAL,
                            IDC_APPWEB, IDC_APPUPTODATE, IDC_APPUPDATEAVAIL, IDC_APPNOTINSTALLED,
                            IDC_APPINSTALL, IDC_APPREFRESH, IDC_APPSETTINGS, IDC_APPCOUNT,
                            IDC_APPSTATUS, IDC_APPMESSAGELABEL, IDC_APPMESSAGE});
    PageBox page = PageSize(hwndDlg), list = BoxOf(hwndDlg, IDC_APPLIST);
    PageBox desc = BoxOf(hwndDlg, IDC_APPDESCRIPTION), group = BoxOf(hwndDlg, IDC_APPCATEGORIES);
    LONG m = list.x;
    EXPECT_EQ(list.y, m);
    EXPECT_EQ(desc.y, list.y);
    EXPECT_EQ(desc.cy, list.cy);
    EXPECT_EQ(page.cx - desc.Right(), m);
    EXPECT_GT(desc.cx, list.cx) << "in the template's proportion";
    EXPECT_GT(list.cx, page.cx / 3);
    EXPECT_LT(group.y - list.Bottom(), BoxOf(hwndDlg, IDC_APPINSTALL).cy);
    EXPECT_EQ(page.cy - BoxOf(hwndDlg, IDC_APPMESSAGE).Bottom(), m);
  }
}

// The window cannot be made so small that the page is squeezed: made as
// small as it goes, every control still shows its whole text within the
// page, in reading order; 760x520, the window's first size, is larger.
TEST_F(ApplicationPage, TheWindowKeepsTheRoomThePageNeeds) {
  HWND hwndDlg = hwndApplication;
  Apped("LFirst\nSecond");
  MarkStatus("Ready");  // not a long one an earlier test left
  WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 760, 520, SWP_SIZE);
  Pump(100);
  SWP swp{};
  WinQueryWindowPos(hwndFrame, &swp);
  EXPECT_EQ(swp.cx, 760);
  EXPECT_EQ(swp.cy, 520);
  WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 120, 90, SWP_SIZE);
  Pump(100);
  WinQueryWindowPos(hwndFrame, &swp);
  EXPECT_GT(swp.cx, 120);
  EXPECT_GT(swp.cy, 90);
  EXPECT_LT(swp.cx, 760) << "the least room is less than the first size";
  EXPECT_LT(swp.cy, 520);
  ExpectLaidOut(hwndDlg, {IDC_APPLIST, IDC_APPDESCRIPTION, IDC_APPCATEGORIES, IDC_APPLOCAL,
                          IDC_APPWEB, IDC_APPUPTODATE, IDC_APPUPDATEAVAIL, IDC_APPNOTINSTALLED,
                          IDC_APPINSTALL, IDC_APPREFRESH, IDC_APPSETTINGS, IDC_APPCOUNT,
                          IDC_APPSTATUS, IDC_APPMESSAGELABEL, IDC_APPMESSAGE});
  WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 760, 520, SWP_SIZE);
  Pump(100);
}

}  // namespace
