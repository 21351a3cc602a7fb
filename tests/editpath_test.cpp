// The Edit Path page and the directory picker on the real widgets.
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

HWND List(HWND hwnd) { return WinWindowFromID(hwnd, IDC_EPLIST); }

std::vector<std::string> Entries(HWND hwnd) { return ListItems(List(hwnd)); }

// The list reports the selection in 16 bits; the cast to SHORT sign-extends it, so 0xFFFF comes
// back as -1 and compares equal to LIT_NONE.
LONG Selected(HWND hwnd) {
  return (SHORT)SHORT1FROMMR(WinSendMsg(List(hwnd), LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
}

using Strings = std::vector<std::string>;

// With null buffers only the running count of file dialogs is asked for. It carries over from
// earlier tests, so compare it with a value taken beforehand.
ULONG FileDialogs() { return WinTestLastFileDialog(nullptr, 0, nullptr, 0); }

// The monitor is started once and shared by the tests, and a second Edit Path page is refused
// while one is up. Each test must therefore leave no page, no unread answer and no changed global
// behind.
class EditPathPage : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor()); }
  void SetUp() override {
    DrainAnswer();
    // A null answer cancels the directory picker, so New inserts nothing until a test names a
    // path.
    WinTestAnswerFileDialogs(TRUE, nullptr);
    WinTestAnswerMessageBoxes(TRUE);
    hwndApplicationSaved = hwndApplication;
    if (!hwndApplication) hwndApplication = (HWND)0x7fff;
  }
  void TearDown() override {
    // A test that stopped at a failed ASSERT may leave its page open, which would make the next
    // request be refused. Discard sends an answer of its own, so the draining has to come after
    // it.
    if (hwndEditPath) Press(hwndEditPath, IDC_EPDISCARD);
    DrainAnswer();
    WinTestAnswerFileDialogs(FALSE, nullptr);
    hwndApplication = hwndApplicationSaved;
  }
  // If a page is still open the wait ends at once and returns that old page, so finish the
  // previous one first. A failure here is not fatal: the caller gets 0 and has to check for it.
  HWND Open(const std::string& strArg) {
    SendMessage("!editpath " + strArg);
    EXPECT_TRUE(PumpUntil([] { return hwndEditPath != 0; }));
    return hwndEditPath;
  }
  // A click on a button; its command comes through the main loop.
  void Press(HWND hwnd, ULONG id) {
    EXPECT_TRUE(WinTestClick(hwnd, id));
    Pump(60);
  }
  std::string Finish(HWND hwnd, ULONG id) {
    EXPECT_TRUE(WinTestClick(hwnd, id));
    std::optional<std::string> ans = WaitAnswer();
    EXPECT_TRUE(ans.has_value());
    EXPECT_TRUE(PumpUntil([] { return hwndEditPath == 0; }));
    return ans.value_or("<none>");
  }
  HWND hwndApplicationSaved = 0;
};

TEST_F(EditPathPage, EmptyPiecesAreSkippedAndSaveAndDiscardAnswer) {
  HWND hwnd = Open("Search path\n/a;;/b;\nEdit the directories the installer searches.");
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(TopTabText(), "Search path");
  EXPECT_EQ(StatusLineText(ulEditPathId), "Search path");
  char sz[256];
  WinQueryDlgItemText(hwnd, IDC_EPTEXT, sizeof sz, sz);
  EXPECT_STREQ(sz, "Edit the directories the installer searches.");
  // "/a;;/b;" splits into "/a", "", "/b" and ""; the two empty pieces are dropped. Save then
  // writes a semicolon after each entry, the last one included.
  EXPECT_EQ(Entries(hwnd), (Strings{"/a", "/b"}));
  EXPECT_EQ(Selected(hwnd), LIT_NONE);
  EXPECT_EQ(Finish(hwnd, IDC_EPSAVE), "/a;/b;");
  hwnd = Open("Search path\n/a;;/b;\n");
  ASSERT_NE(hwnd, 0u);
  // Discard returns the path as it was sent, with the double semicolon, and does not rebuild it
  // from the list.
  EXPECT_EQ(Finish(hwnd, IDC_EPDISCARD), "/a;;/b;");
}

TEST_F(EditPathPage, PathsThatGiveNoEntries) {
  struct Case {
    const char* pszArg;
    const char* pszDiscard;
  } aCases[] = {{"T\n;;;\n", ";;;"}, {"T\n\n", ""}, {"T", ""}};
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszArg);
    HWND hwnd = Open(c.pszArg);
    ASSERT_NE(hwnd, 0u);
    EXPECT_TRUE(Entries(hwnd).empty());
    // An empty list saves as the empty text: the reply is "dc=".
    EXPECT_EQ(Finish(hwnd, IDC_EPSAVE), "");
    hwnd = Open(c.pszArg);
    EXPECT_EQ(Finish(hwnd, IDC_EPDISCARD), c.pszDiscard);
  }
}

TEST_F(EditPathPage, PromoteAndDemoteMoveTheSelectedEntry) {
  HWND hwnd = Open("T\n/one;/two;/three\n");
  ASSERT_NE(hwnd, 0u);
  // Without a selection nothing changes.
  for (ULONG id : {IDC_EPPROMOTE, IDC_EPDEMOTE, IDC_EPNEW, IDC_EPDELETE}) Press(hwnd, id);
  EXPECT_EQ(Entries(hwnd), (Strings{"/one", "/two", "/three"}));
  // The first one cannot go up, the last one cannot go down.
  ASSERT_TRUE(WinTestClickItem(List(hwnd), 0));
  Press(hwnd, IDC_EPPROMOTE);
  EXPECT_EQ(Entries(hwnd), (Strings{"/one", "/two", "/three"}));
  EXPECT_EQ(Selected(hwnd), 0);
  ASSERT_TRUE(WinTestClickItem(List(hwnd), 2));
  Press(hwnd, IDC_EPDEMOTE);
  EXPECT_EQ(Entries(hwnd), (Strings{"/one", "/two", "/three"}));
  EXPECT_EQ(Selected(hwnd), 2);
  // A moved entry stays selected and can be moved again.
  Press(hwnd, IDC_EPPROMOTE);
  EXPECT_EQ(Entries(hwnd), (Strings{"/one", "/three", "/two"}));
  EXPECT_EQ(Selected(hwnd), 1);
  Press(hwnd, IDC_EPPROMOTE);
  EXPECT_EQ(Entries(hwnd), (Strings{"/three", "/one", "/two"}));
  EXPECT_EQ(Selected(hwnd), 0);
  Press(hwnd, IDC_EPDEMOTE);
  EXPECT_EQ(Entries(hwnd), (Strings{"/one", "/three", "/two"}));
  EXPECT_EQ(Selected(hwnd), 1);
  // Deletes "/three" at index 1. The selection goes with it and does not pass to a neighbour.
  Press(hwnd, IDC_EPDELETE);
  EXPECT_EQ(Entries(hwnd), (Strings{"/one", "/two"}));
  EXPECT_EQ(Selected(hwnd), LIT_NONE);
  EXPECT_EQ(Finish(hwnd, IDC_EPSAVE), "/one;/two;");
}

TEST_F(EditPathPage, NewInsertsInFrontAndTheNextPickStartsThere) {
  HWND hwnd = Open("T\n/usr/bin;/bin\n");
  ASSERT_NE(hwnd, 0u);
  ULONG cBefore = FileDialogs();
  ASSERT_TRUE(WinTestClickItem(List(hwnd), 1));
  // Cancelled: nothing is inserted.
  Press(hwnd, IDC_EPNEW);
  ASSERT_EQ(FileDialogs(), cBefore + 1);
  char szTitle[100], szStart[300];
  WinTestLastFileDialog(szTitle, sizeof szTitle, szStart, sizeof szStart);
  EXPECT_STREQ(szTitle, "Pick a Directory");
  EXPECT_EQ(Entries(hwnd), (Strings{"/usr/bin", "/bin"}));
  WinTestAnswerFileDialogs(TRUE, "/opt/tool/bin/");
  Press(hwnd, IDC_EPNEW);
  // The pick goes in front of the selected "/bin", loses its trailing slash and becomes the
  // selected entry.
  EXPECT_EQ(Entries(hwnd), (Strings{"/usr/bin", "/opt/tool/bin", "/bin"}));
  EXPECT_EQ(Selected(hwnd), 1);
  WinTestAnswerFileDialogs(TRUE, "/");
  ASSERT_TRUE(WinTestClickItem(List(hwnd), 0));
  Press(hwnd, IDC_EPNEW);
  WinTestLastFileDialog(szTitle, sizeof szTitle, szStart, sizeof szStart);
  // The picker starts at the last picked directory, not at the selected entry "/usr/bin".
  EXPECT_STREQ(szStart, "/opt/tool/bin/");
  // The root is "/", not the empty text.
  EXPECT_EQ(Entries(hwnd), (Strings{"/", "/usr/bin", "/opt/tool/bin", "/bin"}));
  EXPECT_EQ(Selected(hwnd), 0);
  EXPECT_EQ(Finish(hwnd, IDC_EPSAVE), "/;/usr/bin;/opt/tool/bin;/bin;");
}

TEST_F(EditPathPage, EntriesKeepTheScriptsBytes) {
  // The bytes E9 and F6 do not form valid UTF-8 here, and 01 is a control character. Promote
  // rewrites the entries in the list, so the bytes must survive that move as well as the way in
  // and out.
  HWND hwnd = Open("T\n/home/Caf\xe9;/b\xf6\x01x\n");
  ASSERT_NE(hwnd, 0u);
  ASSERT_TRUE(WinTestClickItem(List(hwnd), 1));
  Press(hwnd, IDC_EPPROMOTE);
  EXPECT_EQ(Finish(hwnd, IDC_EPSAVE), "/b\xf6\x01x;/home/Caf\xe9;");
}

TEST_F(EditPathPage, SaveTooLongForTheReplyKeepsThePage) {
  // Three long entries fill a request; one more picked entry would make
  // the answer longer than a reply can carry.
  std::string strEntry(19950, 'p');
  // Each entry has 19952 characters, so with their semicolons the three save as 59859. The pick
  // adds 201 and a semicolon, which makes 60061, above the 59996 named in the message box.
  std::string strPath = "/" + strEntry + "1;/" + strEntry + "2;/" + strEntry + "3";
  HWND hwnd = Open("T\n" + strPath + "\n");
  ASSERT_NE(hwnd, 0u);
  ASSERT_EQ(Entries(hwnd).size(), 3u);
  std::string strPick = "/" + std::string(200, 'q');
  WinTestAnswerFileDialogs(TRUE, strPick.c_str());
  ASSERT_TRUE(WinTestClickItem(List(hwnd), 0));
  Press(hwnd, IDC_EPNEW);
  ASSERT_EQ(Entries(hwnd).size(), 4u);
  ULONG cBoxes = WinTestLastMessageBox(nullptr, 0);
  Press(hwnd, IDC_EPSAVE);
  EXPECT_EQ(WinTestLastMessageBox(nullptr, 0), cBoxes + 1);
  char szBox[300];
  WinTestLastMessageBox(szBox, sizeof szBox);
  EXPECT_NE(std::strstr(szBox, "59996"), nullptr) << szBox;
  // The refused Save must neither close the page nor send a reply, so the user can still shorten
  // the list.
  EXPECT_EQ(hwndEditPath.load(), hwnd);
  EXPECT_TRUE(NoReplyPending());
  // Shortened, it goes through whole.
  ASSERT_TRUE(WinTestClickItem(List(hwnd), 3));
  Press(hwnd, IDC_EPDELETE);
  EXPECT_EQ(Finish(hwnd, IDC_EPSAVE), strPick + ";/" + strEntry + "1;/" + strEntry + "2;");
}

TEST_F(EditPathPage, SecondRequestIsLoggedAndLeavesThePageAlone) {
  HWND hwnd = Open("First\n/x;/y\nFirst text");
  ASSERT_NE(hwnd, 0u);
  std::vector<std::string> vTabs = TabTexts();
  // Earlier tests have logged lines too; only those after this point are compared.
  size_t iFirstLine = LoggedLines().size();
  // Called directly, not through a request, so that the refusal can be seen in the return value.
  // The text is a heap copy, like the one the dispatcher posts.
  EXPECT_FALSE(InsertEditPath(strdup("Second\n/z\nSecond text")));
  Pump(100);
  EXPECT_EQ(LoggedSince(iFirstLine),
            Strings{"An attempt was made to add a Edit Path page when one already exists."});
  EXPECT_EQ(hwndEditPath.load(), hwnd);
  EXPECT_EQ(TabTexts(), vTabs);
  EXPECT_EQ(Entries(hwnd), (Strings{"/x", "/y"}));
  EXPECT_EQ(Finish(hwnd, IDC_EPDISCARD), "/x;/y");
}

// Enter and close requests leave the page; Esc discards the changes, as
// Discard does.
TEST_F(EditPathPage, EnterAndCloseDoNotCloseEscapeDiscards) {
  HWND hwnd = Open("T\n/x;/y\n");
  ASSERT_NE(hwnd, 0u);
  ASSERT_TRUE(WinTestClickItem(List(hwnd), 0));
  // The deletion makes the two ways out differ: Save would answer "/y;", while Discard still
  // answers "/x;/y".
  ASSERT_TRUE(WinTestClick(hwnd, IDC_EPDELETE));
  ASSERT_TRUE(TryToDismiss(hwnd, {"Return"}));
  EXPECT_EQ(hwndEditPath.load(), hwnd);
  EXPECT_TRUE(NoReplyPending());
  ASSERT_TRUE(WinTestKey(hwnd, "Escape"));
  EXPECT_EQ(WaitAnswer().value_or("<none>"), "/x;/y");
  EXPECT_TRUE(PumpUntil([] { return hwndEditPath.load() == 0; }));
}

// The text at the top, the list under it taking the spare room, the
// buttons in a column at its right.
TEST_F(EditPathPage, ListAndTextFollowThePageSize) {
  HWND hwnd = Open("T\n/x\nSome words");
  ASSERT_NE(hwnd, 0u);
  // The frame is shared with the other tests, so its place and size are kept here and restored at
  // the end.
  SWP swpFrame;
  ASSERT_TRUE(WinQueryWindowPos(hwndFrame, &swpFrame));
  // The frame becomes 900 by 675, then 640 by 480, so the layout has to follow shrinking as well
  // as growing.
  for (LONG cx : {900L, 640L}) {
    WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, cx, cx * 3 / 4, SWP_SIZE);
    Pump(100);
    SCOPED_TRACE(cx);
    ExpectLaidOut(hwnd, {IDC_EPTEXT, IDC_EPLIST, IDC_EPPROMOTE, IDC_EPDEMOTE, IDC_EPNEW,
                         IDC_EPDELETE, IDC_EPSAVE, IDC_EPDISCARD});
    PageBox page = PageSize(hwnd), text = BoxOf(hwnd, IDC_EPTEXT);
    PageBox list = BoxOf(hwnd, IDC_EPLIST), promote = BoxOf(hwnd, IDC_EPPROMOTE);
    PageBox discard = BoxOf(hwnd, IDC_EPDISCARD);
    // The text's left offset serves as the margin, and the other edges are measured against it
    // rather than against a fixed number.
    LONG m = text.x;
    EXPECT_EQ(text.y, m);
    EXPECT_EQ(text.cx, page.cx - 2 * m);
    EXPECT_EQ(page.cy - list.Bottom(), m);
    EXPECT_EQ(promote.y, list.y) << "the buttons start beside the list's top";
    EXPECT_EQ(page.cx - promote.Right(), m);
    EXPECT_EQ(discard.cx, promote.cx) << "one width for the column";
    EXPECT_GT(list.cx, page.cx / 2);
  }
  WinSetWindowPos(hwndFrame, HWND_TOP, swpFrame.x, swpFrame.y, swpFrame.cx, swpFrame.cy,
                  SWP_SIZE | SWP_MOVE);
}

}  // namespace
