// The List page on the real widgets: header fields, the description panel,
// closing without an answer, and a second request turning to the open page.
#include <gtest/gtest.h>

#include "../displaymonitor/tolid.h"
#include "listpages.h"

namespace {

class ListPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor()); }

  void TearDown() override {
    if (hwndList) WinPostMsg(hwndList, WM_COMMAND, MPFROMSHORT(IDC_LISTCLOSE), 0);
    if (hwndChecklist) WinPostMsg(hwndChecklist, WM_COMMAND, MPFROMSHORT(IDC_CHECKOK), 0);
    PumpUntil([] { return !hwndList && !hwndChecklist; });
    DrainAnswer();
  }

  static HWND Open(const std::string& strArg, LONG nItems) {
    SendMessage("!listpanel " + strArg);
    EXPECT_TRUE(
        PumpUntil([&] { return hwndList && ItemCount(hwndList, IDC_LISTLIST) == nItems; }));
    Pump(30);
    return hwndList;
  }

  static void Close(HWND hwnd) {
    ASSERT_TRUE(WinTestClick(hwnd, IDC_LISTCLOSE));
    ASSERT_TRUE(PumpUntil([] { return !hwndList; }));
  }
};

TEST_F(ListPage, ShowsItsHeaderFieldsAndClosesWithoutAnAnswer) {
  ULONG ulPrev = TopPageId();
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

  ProcessReturnCode("earlier");
  Close(hwnd);
  EXPECT_EQ(TopPageId(), ulPrev);
  char sz[64] = "";
  ASSERT_TRUE(TolQueryPendingReply(sz, sizeof sz));
  EXPECT_STREQ(sz, "dc=earlier");  // the page answered nothing over it
}

TEST_F(ListPage, MessageStaysWithoutItemsAndCallbackTextWithoutPageIsIgnored) {
  SendMessage("!listcallback Nobody listens.");
  Pump(50);
  EXPECT_FALSE(hwndList);
  HWND hwnd = Open("Empty\nNothing to pick.\nsel.cmd\nent.cmd\nGo\nWait", 0);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(DlgText(hwnd, IDC_LISTDESCRIPTION), "Nothing to pick.");
  // Without a selection neither the button nor Enter does anything.
  ASSERT_TRUE(WinTestClick(hwnd, IDC_LISTBUTTONTWO));
  Pump(50);
  EXPECT_EQ(DlgText(hwnd, IDC_LISTDESCRIPTION), "Nothing to pick.");
}

TEST_F(ListPage, EmptyFieldsAreSkippedAndMissingOnesLeftEmpty) {
  // An empty message moves every later field up by one.
  HWND hwnd = Open("Shifted\n\nsel.cmd\nent.cmd\nButton\nWait\nOne\nTwo", 1);
  ASSERT_TRUE(hwnd);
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
  SendMessage("!checklist Front\nI\nP\nx");
  ASSERT_TRUE(PumpUntil([] { return hwndChecklist.load() != 0; }));
  Pump(30);
  ASSERT_EQ(TopTabText(), "Front");
  SendMessage("!listpanel Again\nm2\ns.cmd\ne.cmd\nOther\nno\nC");
  ASSERT_TRUE(PumpUntil([] { return TopPageId() == ulListPageId; }));
  EXPECT_EQ(hwndList, hwnd);
  EXPECT_EQ(TopTabText(), "Browse");
  EXPECT_EQ(ItemTexts(hwnd, IDC_LISTLIST), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(DlgText(hwnd, IDC_LISTBUTTONTWO), "Edit");
}

}  // namespace
