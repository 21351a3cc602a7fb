// The List page on the real widgets: header fields, the description panel,
// closing without an answer, and a second request turning to the open page.
#include <gtest/gtest.h>

#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../platform/pm.h"
#include "listpages.h"

namespace {

// Drives the List page by sending the same text requests a script would send, then reads the
// controls back. Open sends !listpanel and pumps messages until the page and its items are there;
// a test then clicks, types or sends !listcallback text and polls the description panel, since
// replies arrive later through the message loop. The monitor is started once for the suite and
// shared, so TearDown closes what a test left open and drains the pending answer. Log lines are
// shared too, which is why tests compare counts with a baseline.
class ListPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor()); }

  void TearDown() override {
    if (hwndList) WinPostMsg(hwndList, WM_COMMAND, MPFROMSHORT(IDC_LISTCLOSE), 0);
    if (hwndChecklist) WinPostMsg(hwndChecklist, WM_COMMAND, MPFROMSHORT(IDC_CHECKOK), 0);
    PumpUntil([] { return !hwndList && !hwndChecklist; });
    DrainAnswer();
  }

  // nItems is the count after empty fields are skipped. A wrong count runs into the timeout but
  // fails without stopping, and the result may be 0, so callers assert the handle themselves.
  static HWND Open(const std::string& strArg, LONG nItems) {
    SendMessage("!listpanel " + strArg);
    EXPECT_TRUE(PumpUntil([&] { return hwndList && ItemCount(hwndList, IDC_LISTLIST) == nItems; }));
    Pump(30);
    return hwndList;
  }

  static void Close(HWND hwnd) {
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(WinTestClick(hwnd, IDC_LISTCLOSE));
    ASSERT_TRUE(PumpUntil([] { return !hwndList; }));
  }
};

TEST_F(ListPage, ShowsItsHeaderFieldsAndClosesWithoutAnAnswer) {
  ULONG ulPrev = TopPageId();
  // The fields are title, message, select script, Enter script, button label, wait word, then
  // items: eight fields make two items.
  HWND hwnd = Open("Settings\nPick a setting.\nsel.cmd\nent.cmd\nChange\nnone\nColour\nSize", 2);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(TopTabText(), "Settings");
  EXPECT_EQ(StatusLineText(ulListPageId), "Settings");
  EXPECT_EQ(DlgText(hwnd, IDC_LISTBUTTONTWO), "Change");
  EXPECT_EQ(ItemTexts(hwnd, IDC_LISTLIST), (std::vector<std::string>{"Colour", "Size"}));
  // The first item is selected at the start, and its description asked for.
  EXPECT_EQ(SelectedItems(hwnd, IDC_LISTLIST), (std::vector<LONG>{0}));
  EXPECT_EQ(DlgText(hwnd, IDC_LISTDESCRIPTION), "Processing, please wait.");
  SendMessage("!listcallback Colour of the window.");
  ASSERT_TRUE(
      PumpUntil([&] { return DlgText(hwnd, IDC_LISTDESCRIPTION) == "Colour of the window."; }));

  // Puts a reply in place before the close, so that any answer from closing would show up as a
  // different text below.
  ProcessReturnCode("earlier");
  Close(hwnd);
  EXPECT_EQ(TopPageId(), ulPrev);
  char sz[64] = "";
  ASSERT_TRUE(TolQueryPendingReply(sz, sizeof sz));
  EXPECT_STREQ(sz, "dc=earlier");  // the page answered nothing over it
}

TEST_F(ListPage, MessageStaysWithoutItemsAndCallbackTextWithoutPageIsIgnored) {
  SendMessage("!listcallback Nobody listens.");
  // Nothing signals that text was ignored, so this is a fixed wait instead of a poll.
  Pump(50);
  EXPECT_FALSE(hwndList);
  HWND hwnd = Open("Empty\nNothing to pick.\nsel.cmd\nent.cmd\nGo\nWait", 0);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(DlgText(hwnd, IDC_LISTDESCRIPTION), "Nothing to pick.");
  // Without a selection neither the button nor Enter does anything.
  ASSERT_TRUE(WinTestClick(hwnd, IDC_LISTBUTTONTWO));
  // A started script would have replaced the message with the "Processing" text by now.
  Pump(50);
  EXPECT_EQ(DlgText(hwnd, IDC_LISTDESCRIPTION), "Nothing to pick.");
}

TEST_F(ListPage, EmptyFieldsAreSkippedAndMissingOnesLeftEmpty) {
  // An empty message moves every later field up by one.
  HWND hwnd = Open("Shifted\n\nsel.cmd\nent.cmd\nButton\nWait\nOne\nTwo", 1);
  ASSERT_TRUE(hwnd);
  // With the empty field gone, sel.cmd is the message, ent.cmd and Button are the scripts, Wait is
  // the label, One the wait word and Two the only item.
  EXPECT_EQ(DlgText(hwnd, IDC_LISTBUTTONTWO), "Wait");
  EXPECT_EQ(ItemTexts(hwnd, IDC_LISTLIST), (std::vector<std::string>{"Two"}));
  Close(hwnd);

  hwnd = Open("Just a title", 0);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(TopTabText(), "Just a title");
  EXPECT_EQ(DlgText(hwnd, IDC_LISTDESCRIPTION), "");
  EXPECT_EQ(DlgText(hwnd, IDC_LISTBUTTONTWO), "");
  Close(hwnd);
}

TEST_F(ListPage, SecondRequestTurnsToTheOpenPageAndLeavesItAlone) {
  HWND hwnd = Open("Browse\nm\nsel.cmd\nent.cmd\nEdit\nno\nA\nB", 2);
  ASSERT_TRUE(hwnd);
  // Puts another page in front, so that turning back to the List page can be seen.
  SendMessage("!checklist Front\nI\nP\nx");
  ASSERT_TRUE(PumpUntil([] { return hwndChecklist.load() != 0; }));
  Pump(30);
  ASSERT_EQ(TopTabText(), "Front");
  const char* pszRefusal = "An attempt was made to add a List page when one already exists.";
  size_t nRefusals = LogCount(pszRefusal);
  SendMessage("!listpanel Again\nm2\ns.cmd\ne.cmd\nOther\nno\nC");
  ASSERT_TRUE(PumpUntil([] { return TopPageId() == ulListPageId; }));
  EXPECT_TRUE(PumpUntil([&] { return LogCount(pszRefusal) == nRefusals + 1; }));
  EXPECT_EQ(hwndList, hwnd);
  EXPECT_EQ(TopTabText(), "Browse");
  EXPECT_EQ(ItemTexts(hwnd, IDC_LISTLIST), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(DlgText(hwnd, IDC_LISTBUTTONTWO), "Edit");
}

}  // namespace

namespace {

// The brackets show exactly which argument arrived, spaces included.
const char szSelectScript[] =
    "parse arg sArg\n"
    "call TolSend '!listcallback Selected ['sArg']'\n";
const char szEnterScript[] =
    "parse arg sArg\n"
    "call TolSend '!listcallback Entered ['sArg']'\n";

TEST_F(ListPage, SelectAndEnterScriptsRunWithTheItem) {
  // Both scripts must exist before Open, because selecting the first item runs the select script
  // at once.
  WriteScript("lsel.cmd", szSelectScript);
  WriteScript("lent.cmd", szEnterScript);
  HWND hwnd = Open("Browse\nm\nlsel.cmd\nlent.cmd\nOpen\nno\nAlpha\nBeta two", 2);
  ASSERT_TRUE(hwnd);
  HWND hwndLb = WinWindowFromID(hwnd, IDC_LISTLIST);
  auto shows = [&](const char* psz) {
    return PumpUntil([&] { return DlgText(hwnd, IDC_LISTDESCRIPTION) == psz; });
  };
  EXPECT_TRUE(shows("Selected [Alpha]"));
  ASSERT_TRUE(WinTestClickItem(hwndLb, 1));
  EXPECT_TRUE(shows("Selected [Beta two]"));
  ASSERT_TRUE(WinTestClick(hwnd, IDC_LISTBUTTONTWO));
  EXPECT_TRUE(shows("Entered [ENTER Beta two]"));
  // On the selected item, a double click only enters.
  ASSERT_TRUE(WinTestDoubleClickItem(hwndLb, 1));
  // The panel already shows this Entered text from the button, so only the placeholder in between
  // proves a second run.
  EXPECT_TRUE(shows("Processing, please wait."));
  EXPECT_TRUE(shows("Entered [ENTER Beta two]"));
  ASSERT_TRUE(WinTestClickItem(hwndLb, 0));
  EXPECT_TRUE(shows("Selected [Alpha]"));
  WinSetFocus(HWND_DESKTOP, hwndLb);
  ASSERT_TRUE(WinTestKey(hwndLb, "Return"));
  EXPECT_TRUE(shows("Entered [ENTER Alpha]"));
  EXPECT_TRUE(hwndList);  // Enter in the list is the list's
}

TEST_F(ListPage, CloseStartsSetEdEndOnlyWhenAskedWithWait) {
  WriteScript("SetEdEnd.cmd", "call TolSend 'SetEdEnd.cmd ran'\n");
  WriteScript("quiet.cmd", "exit 0\n");
  size_t nRuns = LogCount("SetEdEnd.cmd ran");
  // The wait word is case-sensitive: "wait" starts nothing, "Wait" below does.
  HWND hwnd = Open("Lower\nm\nquiet.cmd\nquiet.cmd\nGo\nwait\nA", 1);
  ASSERT_TRUE(hwnd);
  Close(hwnd);
  hwnd = Open("Upper\nm\nquiet.cmd\nquiet.cmd\nGo\nWait\nA", 1);
  ASSERT_TRUE(hwnd);
  Close(hwnd);
  EXPECT_TRUE(PumpUntil([&] { return LogCount("SetEdEnd.cmd ran") == nRuns + 1; }));
  // Leaves time for an unwanted second run, which would make the count nRuns + 2.
  Pump(200);
  EXPECT_EQ(LogCount("SetEdEnd.cmd ran"), nRuns + 1);
}

}  // namespace

namespace {

TEST_F(ListPage, KitCallbacksDescribeAndNoteTheChoiceAndSetEdEndFinishes) {
  // Read from kit under TOLVANE_SOURCE_DIR, or under the current directory when that is unset.
  CopyFromKit("ListDescribe.cmd");
  CopyFromKit("SetEdEnd.cmd");
  CopyFromKit("describe.dat");
  HWND hwnd = Open("Kit\nm\nListDescribe.cmd\nListDescribe.cmd\nChoose\nWait\nColour\nSize", 2);
  ASSERT_TRUE(hwnd);
  // Waiting for the first description keeps its late reply from overwriting the one for the
  // choice.
  EXPECT_TRUE(PumpUntil([&] {
    return DlgText(hwnd, IDC_LISTDESCRIPTION) == "The colour of the window background.";
  }));
  ASSERT_TRUE(WinTestClick(hwnd, IDC_LISTBUTTONTWO));
  EXPECT_TRUE(WaitForLogLine("Chosen from the list: Colour"));
  EXPECT_TRUE(PumpUntil([&] {
    return DlgText(hwnd, IDC_LISTDESCRIPTION) ==
           "Colour is chosen.\nThe colour of the window background.";
  }));
  Close(hwnd);
  EXPECT_TRUE(WaitForLogLine("Settings editing finished."));
}

}  // namespace
