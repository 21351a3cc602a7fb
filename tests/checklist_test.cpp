// The Checklist and Radiolist pages on the real widgets: markers, posted
// items and selections, the buttons, the answers and the owner drawing.
#include <gtest/gtest.h>

#include <functional>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/fields.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "listpages.h"
#include "support/layout.h"

namespace {

// Puts the line break before each field but the first, so {"T", "I", "a"} becomes "T\nI\na". An
// empty string stays as an empty field, and an empty vector gives the empty text.
std::string Fields(const std::vector<std::string>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); i++) s += (i ? "\n" : "") + v[i];
  return s;
}

// The page handles are globals and the monitor is started once for the whole suite, so tests share
// both. A page left open by one test would make the next request of its kind be refused, which is
// why TearDown closes whatever is still there.
class ListPages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor()); }

  // Runs after a failed ASSERT too, when a page may still be open. The OK clicks are only posted,
  // so the pages close while PumpUntil runs. Draining comes last, because an answer sent by this
  // closing would otherwise be taken for the answer of the next test.
  void TearDown() override {
    if (hwndChecklist) WinPostMsg(hwndChecklist, WM_COMMAND, MPFROMSHORT(IDC_CHECKOK), 0);
    if (hwndRadiolist) WinPostMsg(hwndRadiolist, WM_COMMAND, MPFROMSHORT(IDC_RADIOOK), 0);
    PumpUntil([] { return !hwndChecklist && !hwndRadiolist; });
    DrainAnswer();
  }

  // Requests a page and waits until its items have come in.
  static HWND Open(const char* pszCommand, const std::atomic<HWND>& hwndPage, ULONG idList,
                   const std::vector<std::string>& vFields) {
    SendMessage(std::string(pszCommand) + " " + Fields(vFields));
    // The first three fields are title, instructions and prompt, and the rest are items: eight
    // fields make five items. With three or fewer the list is expected to stay empty.
    LONG nItems = vFields.size() > 3 ? (LONG)vFields.size() - 3 : 0;
    // The handle is a reference to the global atomic, so every round of the wait reads it anew. It
    // is tested before the count, so the list is not asked before the page exists.
    EXPECT_TRUE(PumpUntil([&] { return hwndPage && ItemCount(hwndPage, idList) == nItems; }));
    // The selections are posted as well and the last one can arrive after the last item, so a
    // matching count alone does not mean that the ticks are in place.
    Pump(30);
    // A wait that ran out has only recorded a failure, and the handle may then be 0. The tests
    // therefore assert on the result before they use it.
    return hwndPage;
  }

  static HWND OpenChecklist(const std::vector<std::string>& vFields) {
    return Open("!checklist", hwndChecklist, IDC_CHECKLIST, vFields);
  }
  static HWND OpenRadiolist(const std::vector<std::string>& vFields) {
    return Open("!radiolist", hwndRadiolist, IDC_RADIOLIST, vFields);
  }

  // The fallback text keeps a missing answer apart from an empty one, which is a valid answer when
  // nothing is ticked.
  static std::string Press(HWND hwnd, ULONG id) {
    EXPECT_TRUE(WinTestClick(hwnd, id));
    return WaitAnswer().value_or("<no answer>");
  }
};

// In a checklist a leading "!" means unticked and is not part of the text: of "a", "!b", "c" the
// list shows a, b, c with positions 0 and 2 ticked.
TEST_F(ListPages, ChecklistShowsMarkersTextsAndAnswersTheTicked) {
  size_t nTabsBefore = TabTexts().size();
  HWND hwnd = OpenChecklist({"Pick fruit", "Tick what you like.", "Catalog 7", "a", "!b", "c"});
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(TopTabText(), "Pick fruit");
  EXPECT_EQ(StatusLineText(ulChecklistPageId), "Pick fruit");
  EXPECT_EQ(DlgText(hwnd, IDC_CHECKINSTRUCTIONS), "Tick what you like.");
  EXPECT_EQ(DlgText(hwnd, IDC_CHECKPROMPT), "Catalog 7");
  EXPECT_EQ(ItemTexts(hwnd, IDC_CHECKLIST), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SelectedItems(hwnd, IDC_CHECKLIST), (std::vector<LONG>{0, 2}));
  EXPECT_EQ(Press(hwnd, IDC_CHECKOK), "a;c");
  // Nothing is pumped between the answer and this check, so the page must already be gone when
  // WaitAnswer returns.
  EXPECT_FALSE(hwndChecklist);
  EXPECT_EQ(TabTexts().size(), nTabsBefore);
}

// Each case starts from a and c ticked and b unticked, so the expected answers show whether a
// button sets all the items or a click flips just one.
TEST_F(ListPages, ChecklistButtonsAndClicksDecideTheAnswer) {
  struct Case {
    std::vector<ULONG> vButtons;  // pressed before OK
    std::vector<LONG> vClicked;   // items clicked before OK
    const char* pszAnswer;
  } aCases[] = {
      {{IDC_CHECKNONE}, {}, ""},
      {{IDC_CHECKALL}, {}, "a;b;c"},
      {{IDC_CHECKNONE, IDC_CHECKALL}, {}, "a;b;c"},
      {{}, {1}, "a;b;c"},  // a click ticks the unticked
      {{}, {0, 2}, ""},    // and unticks the ticked
      {{IDC_CHECKNONE}, {2}, "c"},
  };
  // Every case opens its own page. That works only because the OK at the end of the case before
  // has closed the previous one.
  for (const Case& c : aCases) {
    HWND hwnd = OpenChecklist({"T", "I", "P", "a", "!b", "c"});
    ASSERT_TRUE(hwnd);
    // Buttons go before clicks. In the last case None clears a and c, and the click on position 2
    // then ticks c alone, giving "c".
    for (ULONG id : c.vButtons) {
      ASSERT_TRUE(WinTestClick(hwnd, id));
      Pump(30);
    }
    for (LONG i : c.vClicked)
      ASSERT_TRUE(WinTestClickItem(WinWindowFromID(hwnd, IDC_CHECKLIST), i));
    EXPECT_EQ(Press(hwnd, IDC_CHECKOK), c.pszAnswer) << c.pszAnswer;
  }
}

// The ticks belong to the items: they move with them when items are put in
// or taken out before them, a query walks on from the position it is given,
// and the space bar ticks or unticks the item with the focus.
TEST_F(ListPages, ChecklistTicksFollowTheirItems) {
  // fnChange gets the handle of the list box, not of the page, and vItems and vSelected are what
  // the list must hold afterwards.
  struct Case {
    const char* pszWhat;
    std::function<void(HWND)> fnChange;
    std::vector<std::string> vItems;
    std::vector<LONG> vSelected;
  } aCases[] = {
      {"insert at the front",
       [](HWND h) { WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP("x")); },
       {"x", "a", "b", "c", "d", "e"},
       {1, 3, 5}},
      {"insert in the middle, ticked",
       [](HWND h) {
         // x goes between b and c, which pushes c from 2 to 3 and e from 4 to 5. The tick sent
         // next for position 2 must therefore land on x, and c must keep its own.
         WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(2), MPFROMP("x"));
         WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
       },
       {"a", "b", "x", "c", "d", "e"},
       {0, 2, 3, 5}},
      {"insert at the end",
       [](HWND h) { WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("x")); },
       {"a", "b", "c", "d", "e", "x"},
       {0, 2, 4}},
      {"delete a ticked one",
       [](HWND h) { WinSendMsg(h, LM_DELETEITEM, MPFROMSHORT(2), 0); },
       {"a", "b", "d", "e"},
       {0, 3}},
      {"delete an unticked one",
       [](HWND h) { WinSendMsg(h, LM_DELETEITEM, MPFROMSHORT(1), 0); },
       {"a", "c", "d", "e"},
       {0, 1, 3}},
      {"untick the first, tick the last twice",
       [](HWND h) {
         WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(FALSE));
         // LM_SELECTITEM sets a state and does not flip it, so sending TRUE twice leaves d ticked.
         // From {0, 2, 4}, with a unticked and d ticked, the result is {2, 3, 4}.
         WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE));
         WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(3), MPFROMSHORT(TRUE));
       },
       {"a", "b", "c", "d", "e"},
       {2, 3, 4}},
      {"none, then delete all and fill anew",
       [](HWND h) {
         // LIT_NONE with FALSE clears every tick at once. After the refill only q is ticked, so no
         // tick of the deleted items may come back on p or q.
         WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
         WinSendMsg(h, LM_DELETEALL, 0, 0);
         WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("p"));
         WinSendMsg(h, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("q"));
         WinSendMsg(h, LM_SELECTITEM, MPFROMSHORT(1), MPFROMSHORT(TRUE));
       },
       {"p", "q"},
       {1}},
      {"the space bar on the focused item",
       [](HWND h) {
         ASSERT_TRUE(WinTestClickItem(h, 1));  // ticks b and gives it the focus
         ASSERT_TRUE(WinTestKey(h, "Space"));  // and unticks it
         // Moves the focus from b to c and must leave the ticks alone. The second space then
         // unticks c, so {0, 2, 4} ends as {0, 4}.
         ASSERT_TRUE(WinTestKey(h, "Down"));
         ASSERT_TRUE(WinTestKey(h, "Space"));  // unticks c
       },
       {"a", "b", "c", "d", "e"},
       {0, 4}},
  };
  for (const Case& c : aCases) {
    // Starts with a, c and e ticked, positions 0, 2 and 4, and every case's vSelected is worked
    // out from there.
    HWND hwnd = OpenChecklist({"T", "I", "P", "a", "!b", "c", "!d", "e"});
    ASSERT_TRUE(hwnd);
    HWND hwndLb = WinWindowFromID(hwnd, IDC_CHECKLIST);
    c.fnChange(hwndLb);
    EXPECT_EQ(ItemTexts(hwnd, IDC_CHECKLIST), c.vItems) << c.pszWhat;
    EXPECT_EQ(SelectedItems(hwnd, IDC_CHECKLIST), c.vSelected) << c.pszWhat;
    // Asked from a ticked position, the query gives the next one after it.
    for (size_t k = 0; k + 1 < c.vSelected.size(); k++)
      EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndLb, LM_QUERYSELECTION, MPFROMSHORT(c.vSelected[k]), 0)),
                c.vSelected[k + 1])
          << c.pszWhat;
    // The query looks only behind the position it is given. From the last item there is nothing
    // left, so it gives LIT_NONE even where that last item is ticked itself.
    EXPECT_EQ(LONGFROMMR(
                  WinSendMsg(hwndLb, LM_QUERYSELECTION, MPFROMSHORT((LONG)c.vItems.size() - 1), 0)),
              LIT_NONE)
        << c.pszWhat;
    // Ends the page and takes its answer before the next case asks for a page, as a request made
    // while one is open is refused.
    WinTestClick(hwnd, IDC_CHECKOK);
    WaitAnswer();
  }
}

// With nothing ticked the answer is empty, so a single ticked item with an empty text has to
// answer ";" to be told apart from that.
TEST_F(ListPages, ChecklistAnswersTheItemsBytesAndMarksEmptySelections) {
  struct Case {
    std::vector<std::string> vItems;
    const char* pszAnswer;
  } aCases[] = {
      {{"", "!x"}, ";"},                 // a ticked empty text alone
      {{"!x", "!y"}, ""},                // nothing ticked
      {{"!!b", "b!", "a;z"}, "b!;a;z"},  // ";" inside a text is not escaped
      {{"caf\xe9", "\xc3\xa9t\xc3\xa9"}, "caf\xe9;\xc3\xa9t\xc3\xa9"},  // Latin-1 and UTF-8
  };
  for (const Case& c : aCases) {
    std::vector<std::string> v = {"T", "I", "P"};
    v.insert(v.end(), c.vItems.begin(), c.vItems.end());
    HWND hwnd = OpenChecklist(v);
    ASSERT_TRUE(hwnd);
    // Only the first "!" is the marker: "!!b" is an unticked item with the text "!b". In "b!" the
    // mark stands at the end and belongs to the text, so that item is ticked.
    if (c.vItems[0] == "!!b") {
      EXPECT_EQ(ItemTexts(hwnd, IDC_CHECKLIST)[0], "!b");
    }
    EXPECT_EQ(Press(hwnd, IDC_CHECKOK), c.pszAnswer);
  }
}

TEST_F(ListPages, ChecklistKeepsEveryItemOfALongRequest) {
  std::vector<std::string> v = {"Many", "I", "P"};
  std::string strExpected;
  for (int i = 0; i < 150; i++) {
    v.push_back("item" + std::to_string(i));
    // v.back() is the item just added, so the expected answer grows in step with the request and
    // has a ";" before every item but the first.
    strExpected += (i ? ";" : "") + v.back();
  }
  HWND hwnd = OpenChecklist(v);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(ItemCount(hwnd, IDC_CHECKLIST), 150);
  EXPECT_EQ(Press(hwnd, IDC_CHECKOK), strExpected);

  // An answer far beyond 1023 characters comes back whole.
  std::string strLong(700, 'x');
  // Three texts of 701 characters and two separators make an answer of 2105 characters.
  hwnd = OpenChecklist({"Long", "I", "P", strLong + "1", strLong + "2", strLong + "3"});
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(Press(hwnd, IDC_CHECKOK), strLong + "1;" + strLong + "2;" + strLong + "3");
}

// The title runs to the first line break, so its spaces do not split it into fields.
TEST_F(ListPages, MissingFieldsLeaveLinesEmptyAndTheListEmpty) {
  SendMessage("!checklist Only a title");
  // Waits for the page alone, since no item is going to come in.
  ASSERT_TRUE(PumpUntil([] { return hwndChecklist.load() != 0; }));
  HWND hwnd = hwndChecklist;
  Pump(30);
  EXPECT_EQ(TopTabText(), "Only a title");
  EXPECT_EQ(DlgText(hwnd, IDC_CHECKINSTRUCTIONS), "");
  EXPECT_EQ(DlgText(hwnd, IDC_CHECKPROMPT), "");
  EXPECT_EQ(ItemCount(hwnd, IDC_CHECKLIST), 0);
  EXPECT_EQ(Press(hwnd, IDC_CHECKOK), "");
}

// The checklist stays open through the whole test and is closed by TearDown. Its answer is not
// checked, as the double click may have changed the ticks.
TEST_F(ListPages, OnlyOKEndsAPageAndASecondRequestOfTheSameKindIsRefused) {
  size_t nTabsBefore = TabTexts().size();
  HWND hwndC = OpenChecklist({"First", "I", "P", "a", "b"});
  ASSERT_TRUE(hwndC);
  ASSERT_TRUE(WinTestKey(hwndC, "Escape"));
  ASSERT_TRUE(WinTestDoubleClickItem(WinWindowFromID(hwndC, IDC_CHECKLIST), 0));
  WinPostMsg(hwndC, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), 0);
  // The close request is only posted, so it needs time to be handled before the unchanged handle
  // proves anything.
  Pump(100);
  ASSERT_EQ(hwndChecklist, hwndC);

  const char* pszRefusal = "An attempt was made to add a checklist page when one already exists.";
  // The log may already hold the same line from earlier, so the test waits for one more than
  // before and not for a fixed number.
  size_t nRefusals = LogCount(pszRefusal);
  SendMessage("!checklist Second\nI\nP\nx");
  EXPECT_TRUE(PumpUntil([&] { return LogCount(pszRefusal) == nRefusals + 1; }));
  EXPECT_EQ(hwndChecklist, hwndC);
  EXPECT_EQ(ItemTexts(hwndC, IDC_CHECKLIST), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(TabTexts().size(), nTabsBefore + 1);

  // A radiolist beside it gets a page of its own, in front.
  HWND hwndR = OpenRadiolist({"Radio", "I", "P", "r"});
  ASSERT_TRUE(hwndR);
  EXPECT_EQ(TabTexts().size(), nTabsBefore + 2);
  EXPECT_EQ(TopTabText(), "Radio");
  const char* pszRadioRefusal =
      "An attempt was made to add a radiolist page when one already exists.";
  size_t nRadioRefusals = LogCount(pszRadioRefusal);
  SendMessage("!radiolist Radio 2\nI\nP\nq");
  EXPECT_TRUE(PumpUntil([&] { return LogCount(pszRadioRefusal) == nRadioRefusals + 1; }));
  EXPECT_EQ(hwndRadiolist, hwndR);
  // Ending the radiolist must give its own answer and leave the checklist's page open, which the
  // next check confirms.
  EXPECT_EQ(Press(hwndR, IDC_RADIOOK), "r");
  EXPECT_EQ(hwndChecklist, hwndC);
}

// The marker works the other way round here: a leading "!" selects the item. Of "x", "!y", "!z"
// the later mark wins and position 2 is selected. With no mark at all the first item is, so a list
// with items always has a selection.
TEST_F(ListPages, RadiolistSelectsTheLastMarkedOrTheFirstItem) {
  struct Case {
    std::vector<std::string> vItems;
    std::vector<std::string> vShown;
    LONG iSelected;
    const char* pszAnswer;
  } aCases[] = {
      {{"x", "!y", "!z"}, {"x", "y", "z"}, 2, "z"},
      {{"x", "y"}, {"x", "y"}, 0, "x"},
      {{"v", "!!w"}, {"v", "!w"}, 1, "w"},  // shown as !w, answered as w
      {{"!"}, {""}, 0, ""},
  };
  for (const Case& c : aCases) {
    std::vector<std::string> v = {"R", "Choose.", "P"};
    v.insert(v.end(), c.vItems.begin(), c.vItems.end());
    HWND hwnd = OpenRadiolist(v);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(ItemTexts(hwnd, IDC_RADIOLIST), c.vShown);
    EXPECT_EQ(SelectedItems(hwnd, IDC_RADIOLIST), (std::vector<LONG>{c.iSelected}));
    EXPECT_EQ(Press(hwnd, IDC_RADIOOK), c.pszAnswer);
  }
}

// y starts out selected, so finding exactly {0} after the click shows that the old selection was
// dropped and not added to.
TEST_F(ListPages, RadiolistClickMovesTheOneSelectionAndAnEmptyListAnswersEmpty) {
  HWND hwnd = OpenRadiolist({"R", "I", "P", "x", "!y", "z"});
  ASSERT_TRUE(hwnd);
  ASSERT_TRUE(WinTestClickItem(WinWindowFromID(hwnd, IDC_RADIOLIST), 0));
  EXPECT_EQ(SelectedItems(hwnd, IDC_RADIOLIST), (std::vector<LONG>{0}));
  EXPECT_EQ(Press(hwnd, IDC_RADIOOK), "x");

  // The first page was ended by its OK, so this request gets a new one. With no items there is no
  // selection, and the answer is the empty text.
  hwnd = OpenRadiolist({"R", "I", "P"});
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(Press(hwnd, IDC_RADIOOK), "");
}

TEST_F(ListPages, ItemsAreAsHighAsTheFontAndShowTheirTickWithoutHighlight) {
  HWND hwnd = OpenChecklist({"Look", "I", "P", "ticked", "!unticked"});
  ASSERT_TRUE(hwnd);
  HWND hwndLb = WinWindowFromID(hwnd, IDC_CHECKLIST);
  RECTL rcl0{}, rcl1{};
  ASSERT_TRUE(WinTestItemRect(hwndLb, 0, &rcl0));
  ASSERT_TRUE(WinTestItemRect(hwndLb, 1, &rcl1));
  // Subtracting the top from the bottom gives a positive height, so y grows downwards in these
  // rectangles. Each item is four units higher than the font.
  EXPECT_EQ(rcl0.yBottom - rcl0.yTop, WinTestFontHeight(hwnd) + 4);
  // The second item starts exactly where the first ends, without gap or overlap.
  EXPECT_EQ(rcl1.yTop, rcl0.yBottom);

  // The picture is taken of the list box itself, so the item rectangles are used on it as they
  // are.
  QImage img = Grab(hwndLb);
  ASSERT_FALSE(img.isNull());
  ItemLook look0 = LookAtItem(img, rcl0);
  ItemLook look1 = LookAtItem(img, rcl1);
  EXPECT_EQ(MarkOf(img, rcl0), Mark::Ticked);
  EXPECT_TRUE(look0.fWhiteBack);  // selected, yet not highlighted
  EXPECT_TRUE(look0.fDarkText);
  EXPECT_EQ(MarkOf(img, rcl1), Mark::Unticked);
  EXPECT_TRUE(look1.fWhiteBack);

  // The same for the one selection of a radiolist.
  HWND hwndR = OpenRadiolist({"Look", "I", "P", "a", "!b"});
  ASSERT_TRUE(hwndR);
  HWND hwndRLb = WinWindowFromID(hwndR, IDC_RADIOLIST);
  ASSERT_TRUE(WinTestItemRect(hwndRLb, 0, &rcl0));
  ASSERT_TRUE(WinTestItemRect(hwndRLb, 1, &rcl1));
  // The picture and both rectangles are reused for the radiolist, so all three have to be fetched
  // again before anything is compared.
  img = Grab(hwndRLb);
  EXPECT_FALSE(LookAtItem(img, rcl0).fCross);
  EXPECT_TRUE(LookAtItem(img, rcl0).fBox);
  EXPECT_TRUE(LookAtItem(img, rcl1).fCross);
  EXPECT_TRUE(LookAtItem(img, rcl1).fWhiteBack);
  EXPECT_EQ(MarkOf(img, rcl0), Mark::None);  // a round mark, no check box
  EXPECT_EQ(MarkOf(img, rcl1), Mark::None);
}

}  // namespace

namespace {

// The instructions at the top, the list under them taking the spare room,
// the buttons in a row at the bottom, at any size.
TEST_F(ListPages, ResizingLaysOutTheListAndTheInstructions) {
  // Both pages are open during the resizing, so the one whose tab is not in front has to be laid
  // out as well.
  HWND hwndC = OpenChecklist({"C", "Instructions", "P", "a"});
  HWND hwndR = OpenRadiolist({"R", "Instructions", "P", "a"});
  ASSERT_TRUE(hwndC && hwndR);
  // The height is three quarters of the width, so the frame becomes 900 by 675 and then 640 by
  // 480.
  for (LONG cxFrame : {900L, 640L}) {
    WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, cxFrame, cxFrame * 3 / 4, SWP_SIZE);
    Pump(100);
    SCOPED_TRACE(cxFrame);
    struct Page {
      HWND hwnd;
      std::vector<ULONG> aidOrder;  // instructions, list, buttons ..., last
    } aPages[] = {
        {hwndC,
         {IDC_CHECKINSTRUCTIONS, IDC_CHECKLIST, IDC_CHECKOK, IDC_CHECKALL, IDC_CHECKNONE,
          IDC_CHECKPROMPT}},
        {hwndR, {IDC_RADIOINSTRUCTIONS, IDC_RADIOLIST, IDC_RADIOOK, IDC_RADIOPROMPT}},
    };
    for (const Page& p : aPages) {
      ExpectLaidOut(p.hwnd, p.aidOrder);
      PageBox page = PageSize(p.hwnd), text = BoxOf(p.hwnd, p.aidOrder[0]);
      PageBox list = BoxOf(p.hwnd, p.aidOrder[1]), ok = BoxOf(p.hwnd, p.aidOrder[2]);
      // The left edge of the instructions serves as the margin, and the top, the right and the
      // bottom are measured against it. The test so holds for any margin, as long as it is the
      // same on all sides.
      LONG m = text.x;
      EXPECT_EQ(text.y, m);
      EXPECT_EQ(text.cx, page.cx - 2 * m);
      EXPECT_EQ(list.cx, page.cx - 2 * m);
      EXPECT_EQ(page.cy - ok.Bottom(), m) << "the buttons at the bottom";
      // The gaps above and below the list must be smaller than a button is high, which leaves the
      // exact spacing open but fails if spare room stays unused.
      EXPECT_LT(ok.y - list.Bottom(), ok.cy) << "the list takes the room down to them";
      EXPECT_LT(list.y - text.Bottom(), ok.cy);
    }
  }
}

}  // namespace

namespace {

// A list box addresses its items with 16-bit positions: what lies beyond is
// left out with a log line instead of landing at the wrong place.
TEST_F(ListPages, ItemsBeyondWhatAListCanAddressAreLeftOutWithALogLine) {
  // Each line break after the "P" starts one more empty item, which makes 40000. The list takes
  // 32767 of them, and 40000 - 32767 = 7233 are reported as left out. Open would wait for all
  // 40000 and so cannot be used here.
  SendMessage("!checklist Huge\nI\nP" + std::string(40000, '\n'));
  ASSERT_TRUE(PumpUntil(
      [] { return hwndChecklist && ItemCount(hwndChecklist, IDC_CHECKLIST) == TOL_LISTITEMMAX; },
      60000));
  EXPECT_TRUE(
      WaitForLogLine("The checklist page shows the first 32767 items; 7233 more were left out."));
  Pump(50);  // the last selection is posted after the last item
  EXPECT_EQ(SelectedItems(hwndChecklist, IDC_CHECKLIST).size(), (size_t)TOL_LISTITEMMAX);
  // A plain join of 32767 empty texts would have one separator less than there are items. One more
  // is expected, just as a lone ticked empty text answers ";".
  EXPECT_EQ(Press(hwndChecklist, IDC_CHECKOK), std::string(TOL_LISTITEMMAX, ';'));
}

}  // namespace
