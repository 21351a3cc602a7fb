// The Two Panel page on the real widgets: fields, item states and their
// drawing, toggling, the answers, and the description panel.
#include <gtest/gtest.h>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "listpages.h"
#include "support/layout.h"

namespace {

// The fruit list's texts as the list shows them: the "!" of "!Pear" is taken off and becomes the
// unchecked state, while the ";" of the heading stays part of the text.
const std::vector<std::string> vFruitItems = {"Apple", "Pear", ";Tropical", "Mango"};

// The tests share one monitor and drive it from outside: a "!twopanel" request opens the page,
// simulated clicks and keys work its controls, and the answer or the log shows the result. The
// page's handle is a global that is zero while no page exists, so it serves both to wait for the
// page and to see that it has closed.
class TwoPanelPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor()); }

  // Also runs after a failed assertion, when pages may still be open. The posted commands take
  // effect only as messages are pumped, hence the wait. The answers they cause are drained last,
  // or the next test would take a stale one for its own.
  void TearDown() override {
    if (hwndTwoPanel) WinPostMsg(hwndTwoPanel, WM_COMMAND, MPFROMSHORT(IDC_TPCANCEL), 0);
    if (hwndChecklist) WinPostMsg(hwndChecklist, WM_COMMAND, MPFROMSHORT(IDC_CHECKOK), 0);
    PumpUntil([] { return !hwndTwoPanel && !hwndChecklist; });
    DrainAnswer();
  }

  // Waits for the page and for its items, as the handle can be set before the list is filled.
  // nItems counts headings but not the title, message and callback fields. When the wait fails the
  // handle is still returned, possibly zero, so callers assert it.
  static HWND Open(const std::string& strArg, LONG nItems) {
    SendMessage("!twopanel " + strArg);
    EXPECT_TRUE(
        PumpUntil([&] { return hwndTwoPanel && ItemCount(hwndTwoPanel, IDC_TPLIST) == nItems; }));
    Pump(30);
    return hwndTwoPanel;
  }

  static HWND OpenFruit() {
    return Open("Fruit\nPick some\ndescribe.cmd\nApple\n!Pear\n;Tropical\nMango", 4);
  }

  static HWND ListOf(HWND hwnd) { return WinWindowFromID(hwnd, IDC_TPLIST); }

  // The fallback text differs from "", which is a real answer of this page (Cancel gives it).
  static std::string Press(HWND hwnd, ULONG id) {
    EXPECT_TRUE(WinTestClick(hwnd, id));
    return WaitAnswer().value_or("<no answer>");
  }
};

TEST_F(TwoPanelPage, FruitRequestShowsItsFieldsAndAnswersEveryItemWithItsState) {
  // Remembered because closing the page must bring back the page that was on top before.
  ULONG ulPrev = TopPageId();
  HWND hwnd = OpenFruit();
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(TopTabText(), "Fruit");
  EXPECT_EQ(StatusLineText(ulTwoPanelPageId), "Fruit");
  EXPECT_EQ(DlgText(hwnd, IDC_TPMESSAGE), "Pick some");
  EXPECT_EQ(ItemTexts(hwnd, IDC_TPLIST), vFruitItems);
  // The first item is selected at the start and its description asked for.
  EXPECT_EQ(SelectedItems(hwnd, IDC_TPLIST), (std::vector<LONG>{0}));
  EXPECT_EQ(DlgText(hwnd, IDC_TPDESCRIPTION), "Processing, please wait.");
  // The answer joins the items with "#" in list order: a checked item is bare, an unchecked one
  // has its "!" again and the heading keeps its ";".
  EXPECT_EQ(Press(hwnd, IDC_TPOK), "Apple#!Pear#;Tropical#Mango");
  EXPECT_FALSE(hwndTwoPanel);
  EXPECT_EQ(TopPageId(), ulPrev);
}

// Pear starts unchecked, so one double click on item 1 turns "!Pear" into "Pear" and two bring
// "!Pear" back. Item 2 is the heading, and its case expects the answer of an untouched page.
TEST_F(TwoPanelPage, DoubleClickOrEnterTogglesItemsButNotHeadings) {
  struct Case {
    std::vector<LONG> vDoubleClicked;
    const char* pszAnswer;
  } aCases[] = {
      {{1}, "Apple#Pear#;Tropical#Mango"},
      {{0, 3}, "!Apple#!Pear#;Tropical#!Mango"},
      {{1, 1}, "Apple#!Pear#;Tropical#Mango"},
      {{2}, "Apple#!Pear#;Tropical#Mango"},
  };
  for (const Case& c : aCases) {
    HWND hwnd = OpenFruit();
    ASSERT_TRUE(hwnd);
    for (LONG i : c.vDoubleClicked) {
      ASSERT_TRUE(WinTestDoubleClickItem(ListOf(hwnd), i));
      Pump(30);
    }
    EXPECT_EQ(Press(hwnd, IDC_TPOK), c.pszAnswer);
  }

  HWND hwnd = OpenFruit();
  ASSERT_TRUE(hwnd);
  // The single click only selects Mango; the "!" in the answer below comes from Return alone.
  ASSERT_TRUE(WinTestClickItem(ListOf(hwnd), 3));
  WinSetFocus(HWND_DESKTOP, ListOf(hwnd));
  ASSERT_TRUE(WinTestKey(ListOf(hwnd), "Return"));
  Pump(30);
  EXPECT_TRUE(hwndTwoPanel);  // Enter in the list is the list's, not OK's
  EXPECT_EQ(Press(hwnd, IDC_TPOK), "Apple#!Pear#;Tropical#!Mango");
}

TEST_F(TwoPanelPage, HeadingsAskForNoDescription) {
  HWND hwnd = Open("Fruit\nPick some\ndescribe.cmd\n;Heading\nApple", 2);
  ASSERT_TRUE(hwnd);
  // A heading selected at the start leaves the template's text.
  EXPECT_EQ(DlgText(hwnd, IDC_TPDESCRIPTION), "Select an item from the list");
  // Puts a known text in the panel, so that a request for the heading's description would show by
  // replacing it with the "Processing" text.
  SendMessage("!tpcallback A described apple.");
  ASSERT_TRUE(PumpUntil([&] { return DlgText(hwnd, IDC_TPDESCRIPTION) == "A described apple."; }));
  ASSERT_TRUE(WinTestDoubleClickItem(ListOf(hwnd), 0));
  Pump(50);
  EXPECT_EQ(DlgText(hwnd, IDC_TPDESCRIPTION), "A described apple.");
  ASSERT_TRUE(WinTestClickItem(ListOf(hwnd), 1));
  EXPECT_EQ(DlgText(hwnd, IDC_TPDESCRIPTION), "Processing, please wait.");
}

TEST_F(TwoPanelPage, CancelAndAnEmptyListAnswerTheEmptyText) {
  HWND hwnd = OpenFruit();
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(Press(hwnd, IDC_TPCANCEL), "");
  EXPECT_FALSE(hwndTwoPanel);

  hwnd = OpenFruit();  // Esc is Cancel
  ASSERT_TRUE(hwnd);
  ASSERT_TRUE(WinTestKey(hwnd, "Escape"));
  EXPECT_EQ(WaitAnswer().value_or("<none>"), "");
  EXPECT_TRUE(PumpUntil([] { return !hwndTwoPanel; }));

  hwnd = Open("Nothing\nNo items\ndescribe.cmd", 0);
  ASSERT_TRUE(hwnd);
  // OK on a list without items gives the same empty answer as Cancel, so a script cannot tell the
  // two apart by it.
  EXPECT_EQ(Press(hwnd, IDC_TPOK), "");
}

TEST_F(TwoPanelPage, EmptyFieldsAreSkippedAndMissingOnesLeftEmpty) {
  // Two line feeds in a row: the callback's name becomes the message and the
  // first item the callback.
  HWND hwnd = Open("Shifted\n\ndescribe.cmd\nApple\nPear\n\n!Plum", 2);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(DlgText(hwnd, IDC_TPMESSAGE), "describe.cmd");
  EXPECT_EQ(ItemTexts(hwnd, IDC_TPLIST), (std::vector<std::string>{"Pear", "Plum"}));
  EXPECT_EQ(Press(hwnd, IDC_TPOK), "Pear#!Plum");

  hwnd = Open("Only a title", 0);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(TopTabText(), "Only a title");
  EXPECT_EQ(DlgText(hwnd, IDC_TPMESSAGE), "");
  EXPECT_EQ(Press(hwnd, IDC_TPOK), "");
}

TEST_F(TwoPanelPage, AnswerCarriesTheScriptsBytes) {
  // The first item holds a lone 0xE9, which is not valid UTF-8, and the second holds proper UTF-8.
  // Both must come back byte for byte, so a conversion on the way through the widgets must not
  // lose or change either.
  HWND hwnd = Open("Bytes\nm\nd.cmd\ncaf\xe9\n!\xc3\xa9t\xc3\xa9", 2);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(Press(hwnd, IDC_TPOK), "caf\xe9#!\xc3\xa9t\xc3\xa9");
}

TEST_F(TwoPanelPage, SecondRequestIsRefusedWithoutTurningToThePage) {
  HWND hwnd = OpenFruit();
  ASSERT_TRUE(hwnd);
  // Another page is brought to the front first; without it, a refused request that wrongly turned
  // to the Two Panel page would go unnoticed.
  SendMessage("!checklist Front\nI\nP\nx");
  ASSERT_TRUE(PumpUntil([] { return hwndChecklist.load() != 0; }));
  Pump(30);
  const char* pszRefusal = "An attempt was made to add a TwoPanel page when one already exists.";
  // The log is shared by the tests of this monitor, so the refusal is counted against its number
  // before the request.
  size_t nRefusals = LogCount(pszRefusal);
  SendMessage("!twopanel Again\nm\nd.cmd\nOther");
  EXPECT_TRUE(PumpUntil([&] { return LogCount(pszRefusal) == nRefusals + 1; }));
  EXPECT_EQ(TopTabText(), "Front");
  // The same handle and the same items show that the refused request neither replaced nor refilled
  // the first page.
  EXPECT_EQ(hwndTwoPanel, hwnd);
  EXPECT_EQ(ItemTexts(hwnd, IDC_TPLIST), vFruitItems);
}

TEST_F(TwoPanelPage, CallbackTextReplacesTheDescriptionOnlyWhileThePageExists) {
  SendMessage("!tpcallback Nobody listens.");
  // Nothing signals that the text was dropped, so the test can only give the monitor time and then
  // see that no page has appeared.
  Pump(50);
  EXPECT_FALSE(hwndTwoPanel);
  HWND hwnd = OpenFruit();
  ASSERT_TRUE(hwnd);
  SendMessage("!tpcallback Crisp and sweet.\nGrows on trees.");
  ASSERT_TRUE(PumpUntil(
      [&] { return DlgText(hwnd, IDC_TPDESCRIPTION) == "Crisp and sweet.\nGrows on trees."; }));
}

TEST_F(TwoPanelPage, ItemsShowTheirStateHeadingsInBlueWithoutBox) {
  HWND hwnd = OpenFruit();
  ASSERT_TRUE(hwnd);
  HWND hwndLb = ListOf(hwnd);
  // One picture serves the four rows, whose rectangles are used as coordinates in it. It does not
  // follow later changes, so the toggle at the end needs a new one.
  QImage img = Grab(hwndLb);
  ASSERT_FALSE(img.isNull());
  ItemLook aLook[4];
  Mark aMark[4];
  for (LONG i = 0; i < 4; i++) {
    RECTL rcl{};
    ASSERT_TRUE(WinTestItemRect(hwndLb, i, &rcl));
    // Each row is as high as the page's font plus 4, headings included.
    EXPECT_EQ(rcl.yBottom - rcl.yTop, WinTestFontHeight(hwnd) + 4);
    aLook[i] = LookAtItem(img, rcl);
    aMark[i] = MarkOf(img, rcl);
  }
  // Apple: checked and selected, without highlight.
  EXPECT_EQ(aMark[0], Mark::Ticked);
  EXPECT_TRUE(aLook[0].fWhiteBack && aLook[0].fDarkText);
  // Pear: unchecked.
  EXPECT_EQ(aMark[1], Mark::Unticked);
  // The heading: no box, blue text.
  EXPECT_EQ(aMark[2], Mark::None);
  EXPECT_FALSE(aLook[2].fBox);
  EXPECT_FALSE(aLook[2].fCross);
  EXPECT_TRUE(aLook[2].fBlueText);
  EXPECT_FALSE(aLook[2].fDarkText);
  EXPECT_EQ(aMark[3], Mark::Ticked);
  EXPECT_FALSE(aLook[3].fBlueText);

  // A toggle is drawn at once.
  ASSERT_TRUE(WinTestDoubleClickItem(hwndLb, 1));
  Pump(30);
  RECTL rcl{};
  ASSERT_TRUE(WinTestItemRect(hwndLb, 1, &rcl));
  EXPECT_EQ(MarkOf(Grab(hwndLb), rcl), Mark::Ticked);
}

}  // namespace

namespace {

// The callback really runs, with the item's text, for every selection of an
// item that is not a heading; what it sends back is shown.
TEST_F(TwoPanelPage, CallbackScriptDescribesEverySelectedItemButNoHeading) {
  // The script first logs the item it was given, then sends the description back. The log line
  // shows how often it ran and with which text, the panel shows that its reply arrived.
  WriteScript("fruitinfo.cmd",
              "parse arg sItem\n"
              "call TolSend 'fruitinfo.cmd ran for ['sItem']'\n"
              "call TolSend '!tpcallback About' sItem'.'\n");
  // The brackets make the match exact: a run for "!Pear" is not counted as one for "Pear".
  auto ran = [](const char* pszItem) {
    return LogCount(std::string("fruitinfo.cmd ran for [") + pszItem + "]");
  };
  // Counts from before the page opens; the checks below look at the increase, since the log may
  // hold earlier runs.
  size_t nHeading = ran(";Tropical"), nPear = ran("Pear"), nMango = ran("Mango");
  HWND hwnd = Open("Fruit\nPick some\nfruitinfo.cmd\nApple\n!Pear\n;Tropical\nMango", 4);
  ASSERT_TRUE(hwnd);
  HWND hwndLb = ListOf(hwnd);
  ASSERT_TRUE(PumpUntil([&] { return DlgText(hwnd, IDC_TPDESCRIPTION) == "About Apple."; }));
  ASSERT_TRUE(WinTestClickItem(hwndLb, 1));  // unchecked: its text without the "!"
  ASSERT_TRUE(PumpUntil([&] { return DlgText(hwnd, IDC_TPDESCRIPTION) == "About Pear."; }));
  ASSERT_TRUE(WinTestDoubleClickItem(hwndLb, 2));
  Pump(100);
  EXPECT_EQ(DlgText(hwnd, IDC_TPDESCRIPTION), "About Pear.");
  ASSERT_TRUE(WinTestClickItem(hwndLb, 3));
  ASSERT_TRUE(PumpUntil([&] { return DlgText(hwnd, IDC_TPDESCRIPTION) == "About Mango."; }));
  ASSERT_TRUE(PumpUntil([&] { return ran("Mango") == nMango + 1; }));
  // Leaves time for a surplus run to reach the log before the exact counts are compared.
  Pump(100);
  EXPECT_EQ(ran(";Tropical"), nHeading);
  EXPECT_EQ(ran("Pear"), nPear + 1);
  EXPECT_EQ(ran("!Pear"), 0u);

  // A toggle selects the item anew, so it is described again.
  ASSERT_TRUE(WinTestDoubleClickItem(hwndLb, 3));
  EXPECT_TRUE(PumpUntil([&] { return ran("Mango") == nMango + 2; }));
  // Mango was checked at the start, so its one toggle leaves it unchecked.
  EXPECT_EQ(Press(hwnd, IDC_TPOK), "Apple#!Pear#;Tropical#!Mango");
}

}  // namespace

namespace {

TEST_F(TwoPanelPage, KitCallbackAnswersFromItsDescriptions) {
  // Both kit files are put in place before the page opens, because the first item's description is
  // asked for at once.
  CopyFromKit("TPDescribe.cmd");
  CopyFromKit("describe.dat");
  HWND hwnd = Open("Kit\nPick\nTPDescribe.cmd\nViewer\n!Unknown thing", 2);
  ASSERT_TRUE(hwnd);
  EXPECT_TRUE(PumpUntil([&] {
    return DlgText(hwnd, IDC_TPDESCRIPTION) ==
           "A small picture viewer for the desktop.\n"
           "It opens the usual picture files and shows them one after another.";
  }));
  ASSERT_TRUE(WinTestClickItem(ListOf(hwnd), 1));
  // The name in the reply has no "!", so the callback got the bare text of an unchecked item.
  EXPECT_TRUE(PumpUntil([&] {
    return DlgText(hwnd, IDC_TPDESCRIPTION) == "No description of \"Unknown thing\" is at hand.";
  }));
}

}  // namespace

namespace {

// The list and the description side by side take the spare room, the
// message above them, the buttons in a row at the bottom.
TEST_F(TwoPanelPage, ResizingLaysOutListMessageAndDescription) {
  HWND hwndTP = OpenFruit();
  // A List page is opened beside the Two Panel page so that each frame size checks the layout of
  // both.
  SendMessage("!listpanel L\nm\nquiet.cmd\nquiet.cmd\nGo\nno");
  ASSERT_TRUE(PumpUntil([] { return hwndList.load() != 0; }));
  HWND hwndL = hwndList;
  ASSERT_TRUE(hwndTP);
  // The frames are 900 by 675 and then 640 by 480, so the pages must also shrink from a layout
  // already made.
  for (LONG cxFrame : {900L, 640L}) {
    WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, cxFrame, cxFrame * 3 / 4, SWP_SIZE);
    Pump(100);
    SCOPED_TRACE(cxFrame);
    ExpectLaidOut(hwndTP, {IDC_TPMESSAGE, IDC_TPLIST, IDC_TPDESCRIPTION, IDC_TPOK, IDC_TPCANCEL});
    PageBox page = PageSize(hwndTP), msg = BoxOf(hwndTP, IDC_TPMESSAGE);
    PageBox list = BoxOf(hwndTP, IDC_TPLIST), desc = BoxOf(hwndTP, IDC_TPDESCRIPTION);
    PageBox ok = BoxOf(hwndTP, IDC_TPOK);
    // The message's left edge is taken as the margin, and the other outer edges are measured
    // against it instead of a fixed number.
    LONG m = msg.x;
    EXPECT_EQ(msg.y, m);
    EXPECT_EQ(msg.cx, page.cx - 2 * m);
    EXPECT_EQ(desc.y, list.y);
    EXPECT_EQ(desc.cy, list.cy);
    EXPECT_EQ(page.cx - desc.Right(), m);
    EXPECT_GT(list.cx, page.cx / 3) << "the list shares the width";
    EXPECT_EQ(page.cy - ok.Bottom(), m);
    // The gap between list and buttons is less than a button's height, so spare height has gone to
    // the list and not to empty space.
    EXPECT_LT(ok.y - list.Bottom(), ok.cy);

    ExpectLaidOut(hwndL, {IDC_LISTLIST, IDC_LISTDESCRIPTION, IDC_LISTCLOSE, IDC_LISTBUTTONTWO});
    page = PageSize(hwndL);
    list = BoxOf(hwndL, IDC_LISTLIST);
    desc = BoxOf(hwndL, IDC_LISTDESCRIPTION);
    ok = BoxOf(hwndL, IDC_LISTCLOSE);
    EXPECT_EQ(list.y, list.x);
    EXPECT_EQ(page.cx - desc.Right(), list.x);
    EXPECT_EQ(page.cy - ok.Bottom(), list.x);
    EXPECT_LT(ok.y - list.Bottom(), ok.cy);
  }
  // TearDown closes only the Two Panel and Checklist pages, so this one must be closed here or it
  // would stay open for later tests.
  WinPostMsg(hwndL, WM_COMMAND, MPFROMSHORT(IDC_LISTCLOSE), 0);
  PumpUntil([] { return !hwndList; });
}

}  // namespace

namespace {

TEST_F(TwoPanelPage, ItemsAreAsWideAsTheLongestTextSoTheListScrollsToIt) {
  std::string strLong(150, 'w');
  HWND hwnd = Open("Wide\nm\nd.cmd\nShort\n" + strLong, 2);
  ASSERT_TRUE(hwnd);
  HWND hwndLb = ListOf(hwnd);
  RECTL rclShort{}, rclList{};
  ASSERT_TRUE(WinTestItemRect(hwndLb, 0, &rclShort));
  ASSERT_TRUE(WinTestGeometry(hwndLb, &rclList));
  // Measured on the row of "Short": it can be over three times the list's visible width only if
  // its width comes from the 150 letters in the other row.
  EXPECT_GT(rclShort.xRight - rclShort.xLeft, 3 * (rclList.xRight - rclList.xLeft));
}

}  // namespace
