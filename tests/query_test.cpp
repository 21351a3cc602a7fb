// The Query page on the real widgets: fields, browse modes, the entry
// limit, the answer, turning back, file and directory browsing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "../displaymonitor/toldlg/filedlg.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/identity.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "support/harness.h"
#include "support/layout.h"

namespace {

// Sends the request the way a script would and pumps until the page's handle is set. If the page
// does not come in time the result is 0, which is why callers check it with ASSERT_NE before using
// it.
HWND OpenQuery(const std::string& strArg) {
  SendMessage("!query " + strArg);
  EXPECT_TRUE(PumpUntil([] { return hwndQuery != 0; }));
  return hwndQuery;
}

std::string PressOk(HWND hwnd) {
  EXPECT_TRUE(WinTestClick(hwnd, IDC_OK));
  std::optional<std::string> ans = WaitAnswer();
  EXPECT_TRUE(ans.has_value());
  EXPECT_TRUE(PumpUntil([] { return hwndQuery == 0; }));
  return ans.value_or("<none>");
}

// Reads back what the test hook recorded of the latest file dialog: the title as the result and,
// where asked for, the place it started in.
std::string LastDialogTitle(std::string* pstrStart = nullptr) {
  char szTitle[300] = "", szStart[300] = "";
  WinTestLastFileDialog(szTitle, sizeof szTitle, szStart, sizeof szStart);
  if (pstrStart) *pstrStart = szStart;
  return szTitle;
}

// One monitor serves the whole suite, so what a test leaves behind reaches the next one. SetUp and
// TearDown therefore clear the shared state: a pending answer, the prepared dialog reply, an open
// page and the evar.cmd script.
class QueryPage : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor()); }
  void SetUp() override {
    // An answer left from an earlier test would otherwise be the first thing WaitAnswer returns.
    DrainAnswer();
    // With no file name given, a dialog that opens is answered as cancelled, so Browse comes back
    // without a user. Tests that want a choice set a name later.
    WinTestAnswerFileDialogs(TRUE, nullptr);
  }
  void TearDown() override {
    WinTestAnswerFileDialogs(FALSE, nullptr);
    // A test stopped by a failed ASSERT leaves its page open. The next request would then be
    // refused, and OpenQuery would return at once with the old page's handle.
    if (hwndQuery) PressOk(hwndQuery);
    // The script is there just for the test that writes it; directory browsing without it must
    // find none. When there is no such file, unlink fails and the result is ignored.
    unlink((HarnessDirs_().strProgram + "/evar.cmd").c_str());
  }
};

TEST_F(QueryPage, FieldsShowInTabStatusPromptAndEntry) {
  // The request's fields are separated by line feeds: title, default entry, prompt, browse mode.
  // The title shows up twice, in the tab and in the status line.
  HWND hwnd = OpenQuery("Install to\nC:\\Apps\nWhere shall it go?\nD");
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(TopTabText(), "Install to");
  EXPECT_EQ(StatusLineText(ulQueryPageId), "Install to");
  EXPECT_EQ(ItemText(hwnd, IDC_QUERYTEXT), "Where shall it go?");
  EXPECT_EQ(ItemText(hwnd, IDC_QUERYENTRY), "C:\\Apps");
  EXPECT_TRUE(WinTestIsShown(WinWindowFromID(hwnd, IDC_QUERYBROWSE)));
  EXPECT_EQ(PressOk(hwnd), "C:\\Apps");
}

TEST_F(QueryPage, MissingFieldsLeaveEverythingEmpty) {
  HWND hwnd = OpenQuery("");
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(StatusLineText(ulQueryPageId), "");
  EXPECT_EQ(ItemText(hwnd, IDC_QUERYTEXT), "");
  EXPECT_EQ(ItemText(hwnd, IDC_QUERYENTRY), "");
  // OK on an empty entry answers "dc=" and nothing after it.
  EXPECT_EQ(PressOk(hwnd), "");
}

// The browse mode is decided by field 4's first character alone.
TEST_F(QueryPage, FieldFourChoosesTheBrowseMode) {
  // Case counts: capital T hides Browse and capital D picks directories, while "d" and "t" fall
  // through to the file dialog, as do an empty field and a missing one. "Directory" and "Text"
  // show that what follows the first letter is ignored.
  struct Case {
    const char* pszArg;
    bool fBrowseShown;
    const char* pszDialogTitle;
  } aCases[] = {
      {"T\n\nPrompt\nText", false, nullptr},
      {"T\n\nPrompt\nT", false, nullptr},
      {"T\n\nPrompt\nD", true, "Find directory"},
      {"T\n\nPrompt\nDirectory", true, "Find directory"},
      {"T\n\nPrompt\nd", true, "Open File"},
      {"T\n\nPrompt\nt", true, "Open File"},
      {"T\n\nPrompt\n", true, "Open File"},
      {"T\n\nPrompt", true, "Open File"},
      {"T\n\nPrompt\nFile", true, "Open File"},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszArg);
    HWND hwnd = OpenQuery(c.pszArg);
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(WinTestIsShown(WinWindowFromID(hwnd, IDC_QUERYBROWSE)), c.fBrowseShown);
    if (c.fBrowseShown) {
      // The hook's count of dialogs is taken before the click, so the wait ends on a new dialog
      // and not on one that an earlier row opened.
      ULONG cBefore = WinTestLastFileDialog(nullptr, 0, nullptr, 0);
      ASSERT_TRUE(WinTestClick(hwnd, IDC_QUERYBROWSE));
      ASSERT_TRUE(
          PumpUntil([&] { return WinTestLastFileDialog(nullptr, 0, nullptr, 0) > cBefore; }));
      EXPECT_EQ(LastDialogTitle(), c.pszDialogTitle);
    }
    // The page has to be gone before the next row, since a second query page is refused while one
    // exists.
    PressOk(hwnd);
  }
}

TEST_F(QueryPage, TypedTextAndEnterAnswer) {
  HWND hwnd = OpenQuery("Name\n\nYour name?\nText");
  ASSERT_NE(hwnd, 0u);
  ASSERT_TRUE(WinTestClick(hwnd, IDC_QUERYENTRY));
  ASSERT_TRUE(WinTestType(hwnd, "Zoe Smith"));
  // Return alone has to send the answer and close the page, so the test waits for both itself;
  // PressOk would click OK on a page that is already going.
  ASSERT_TRUE(WinTestKey(hwnd, "Return"));
  std::optional<std::string> ans = WaitAnswer();
  ASSERT_TRUE(ans.has_value());
  EXPECT_EQ(*ans, "Zoe Smith");
  EXPECT_TRUE(PumpUntil([] { return hwndQuery == 0; }));
}

// An untouched default goes back with exactly the bytes the script sent,
// even when they are not UTF-8.
TEST_F(QueryPage, UntouchedDefaultKeepsItsBytes) {
  // The byte E9 opens a three-byte UTF-8 sequence, but a line feed follows it here, so the text is
  // not valid UTF-8. Decoding it for display and encoding it again could not be relied on to give
  // the same byte back.
  HWND hwnd = OpenQuery("Latin\nC:\\Caf\xe9\nPrompt\nText");
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(PressOk(hwnd), "C:\\Caf\xe9");
}

TEST_F(QueryPage, EntryRefusesThe251stCharacter) {
  HWND hwnd = OpenQuery("Long\n\nType\nText");
  ASSERT_NE(hwnd, 0u);
  ASSERT_TRUE(WinTestClick(hwnd, IDC_QUERYENTRY));
  std::string str250(250, 'x');
  // The 251st character differs from the rest, so the comparison also catches an entry that makes
  // room by dropping an older character: that text would have 250 characters too, but end in "Y".
  ASSERT_TRUE(WinTestType(hwnd, (str250 + "Y").c_str()));
  EXPECT_EQ(ItemText(hwnd, IDC_QUERYENTRY), str250);
  EXPECT_EQ(PressOk(hwnd), str250);
}

TEST_F(QueryPage, EscapeAndOtherCommandsDoNotClose) {
  HWND hwnd = OpenQuery("Stay\nvalue\nPrompt\nText");
  ASSERT_NE(hwnd, 0u);
  ASSERT_TRUE(WinTestClick(hwnd, IDC_QUERYENTRY));
  ASSERT_TRUE(TryToDismiss(hwnd, {"Escape"}, true));
  // The same handle, not just a nonzero one, shows that the page was not closed and replaced.
  EXPECT_EQ(hwndQuery.load(), hwnd);
  EXPECT_TRUE(NoReplyPending());
  EXPECT_EQ(PressOk(hwnd), "value");
}

TEST_F(QueryPage, SecondRequestIsLoggedAndLeavesThePageAlone) {
  HWND hwnd = OpenQuery("First\nfirst value\nFirst prompt\nText");
  ASSERT_NE(hwnd, 0u);
  std::vector<std::string> vTabs = TabTexts();
  size_t iFirstLine = LoggedLines().size();
  // Called directly instead of through a message, so that the refusal can be seen in the return
  // value. The request differs from the first in every field, and its mode D would bring up the
  // Browse button that the first page's Text mode hides.
  EXPECT_FALSE(InsertQueryPage(strdup("Second\nsecond value\nSecond prompt\nD")));
  Pump(100);
  EXPECT_EQ(
      LoggedSince(iFirstLine),
      std::vector<std::string>{"An attempt was made to add a query page when one already exists."});
  EXPECT_EQ(hwndQuery.load(), hwnd);
  EXPECT_EQ(TabTexts(), vTabs);
  EXPECT_EQ(ItemText(hwnd, IDC_QUERYTEXT), "First prompt");
  EXPECT_EQ(ItemText(hwnd, IDC_QUERYENTRY), "first value");
  EXPECT_FALSE(WinTestIsShown(WinWindowFromID(hwnd, IDC_QUERYBROWSE)));
  EXPECT_EQ(PressOk(hwnd), "first value");
}

TEST_F(QueryPage, OkTurnsBackToThePageThatWasOnTop) {
  ASSERT_NE(hwndLog.load(), 0u);
  // Puts a known page on top first, because the page on top when the query opens is the one OK
  // should return to.
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
  ASSERT_EQ(TopPageId(), ulLogPageId);
  HWND hwnd = OpenQuery("Query\n\nPrompt\nText");
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(TopPageId(), ulQueryPageId);
  // A page that still waits comes to the front when the one on top goes;
  // without one, OK returns to the page that was on top.
  SendMessage("!choice Choice\nPick\na\na\nb");
  ASSERT_TRUE(PumpUntil([] { return hwndChoice != 0; }));
  // The new Choice page came up in front. Query is turned back to the top so that OK removes the
  // front page while Choice still waits.
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulQueryPageId), 0);
  PressOk(hwnd);
  EXPECT_EQ(TopPageId(), ulChoicePageId);
  ASSERT_TRUE(WinTestClick(hwndChoice, IDC_OK));
  EXPECT_EQ(WaitAnswer().value_or(""), "a");

  // The second half has no other page waiting, so this time OK must lead back to Log.
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
  hwnd = OpenQuery("Query\n\nPrompt\nText");
  ASSERT_NE(hwnd, 0u);
  PressOk(hwnd);
  EXPECT_EQ(TopPageId(), ulLogPageId);
  EXPECT_EQ(TopTabText(), "Log");
}

// A page that goes while another is on top leaves that one in front.
TEST_F(QueryPage, OkBehindAnotherPageLeavesItInFront) {
  HWND hwnd = OpenQuery("Query\n\nPrompt\nText");
  ASSERT_NE(hwnd, 0u);
  SendMessage("!choice Choice\nPick\na\na\nb");
  ASSERT_TRUE(PumpUntil([] { return hwndChoice != 0; }));
  ASSERT_EQ(TopPageId(), ulChoicePageId);
  // Posted straight to the page instead of clicked, because the page lies behind Choice at this
  // moment.
  WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(IDC_OK), 0);
  ASSERT_TRUE(PumpUntil([] { return hwndQuery == 0; }));
  EXPECT_EQ(TopPageId(), ulChoicePageId);
  // Throws away the Query page's own answer, so that the WaitAnswer below gets the one from
  // Choice.
  DrainAnswer();
  ASSERT_TRUE(WinTestClick(hwndChoice, IDC_OK));
  EXPECT_EQ(WaitAnswer().value_or(""), "a");
}

TEST_F(QueryPage, OkTurnsBackToARequestedPageToo) {
  SendMessage("!message Before\nThe page seen before the query");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  ASSERT_EQ(TopPageId(), ulMessagePageId);
  HWND hwnd = OpenQuery("Query\n\nPrompt\nText");
  ASSERT_NE(hwnd, 0u);
  PressOk(hwnd);
  EXPECT_EQ(TopPageId(), ulMessagePageId);
  // The message page is still waiting for its own reply after the query has been answered, so it
  // is closed here and its answer taken.
  ASSERT_TRUE(WinTestClick(hwndMessage, IDC_OK));
  EXPECT_EQ(WaitAnswer().value_or(""), "OK");
}

// The prompt at the top, the entry's line right below it; widening the
// page widens the prompt and the entry, and Browse stays at the right edge.
TEST_F(QueryPage, WideningKeepsBrowseAtTheRightEdge) {
  HWND hwnd =
      OpenQuery("Wide\n\nA prompt long enough to wrap over more than one line when narrow\nD");
  ASSERT_NE(hwnd, 0u);
  SWP swpFrame;
  ASSERT_TRUE(WinQueryWindowPos(hwndFrame, &swpFrame));
  // Lets the new layout settle, checks that the controls are properly laid out, then takes the
  // sizes. It runs once before and once after the widening, so both sets are measured alike.
  auto measure = [&](PageBox* pDlg, PageBox* pPrompt, PageBox* pEntry, PageBox* pBrowse) {
    Pump(50);
    ExpectLaidOut(hwnd, {IDC_QUERYTEXT, IDC_OK, IDC_QUERYENTRY, IDC_QUERYBROWSE});
    *pDlg = PageSize(hwnd);
    *pPrompt = BoxOf(hwnd, IDC_QUERYTEXT);
    *pEntry = BoxOf(hwnd, IDC_QUERYENTRY);
    *pBrowse = BoxOf(hwnd, IDC_QUERYBROWSE);
  };
  PageBox d1, p1, e1, b1, d2, p2, e2, b2;
  measure(&d1, &p1, &e1, &b1);
  WinSetWindowPos(hwndFrame, 0, swpFrame.x, swpFrame.y, swpFrame.cx + 200, swpFrame.cy + 60,
                  SWP_SIZE);
  measure(&d2, &p2, &e2, &b2);
  // The controls are compared with the growth of the page itself, so the frame need not pass on
  // exactly the 200 it was given. The check that follows matters: if nothing had grown, the
  // equalities would hold as 0 = 0.
  LONG dcx = d2.cx - d1.cx;
  ASSERT_GT(dcx, 100);
  EXPECT_EQ(p2.cx - p1.cx, dcx);
  EXPECT_EQ(e2.cx - e1.cx, dcx);
  // These rules must hold at both widths. The entry's height serves as the measure for "close",
  // which spares the test fixed distances that would depend on the font.
  for (const auto& [prompt, entry, page, browse] :
       {std::tuple(p1, e1, d1, b1), std::tuple(p2, e2, d2, b2)}) {
    EXPECT_LT(prompt.y, entry.cy) << "the prompt starts at the top";
    EXPECT_LT(entry.y - prompt.Bottom(), entry.cy) << "the entry follows the prompt";
    EXPECT_EQ(page.cx - browse.Right(), prompt.x) << "Browse at the right margin";
  }
  EXPECT_LE(p2.cy, p1.cy) << "a wider prompt needs no more lines";
  EXPECT_EQ(b2.cx, b1.cx);
  EXPECT_EQ(e2.x, e1.x);
  // The frame is shared by the suite, so it gets its old size back for the tests that follow.
  WinSetWindowPos(hwndFrame, 0, swpFrame.x, swpFrame.y, swpFrame.cx, swpFrame.cy, SWP_SIZE);
  PressOk(hwnd);
}

TEST_F(QueryPage, FileBrowseFillsTheEntryAndRemembersThePlace) {
  const std::string strDir = HarnessDirs_().strRoot + "/files/";
  const std::string strFile = strDir + "setup.cfg";
  WriteFile(strFile, "x");
  HWND hwnd = OpenQuery("File\nold.cfg\nWhich file?\n");
  ASSERT_NE(hwnd, 0u);
  // Cancelled: the entry stays.
  ASSERT_TRUE(WinTestClick(hwnd, IDC_QUERYBROWSE));
  Pump(100);
  std::string strStart;
  EXPECT_EQ(LastDialogTitle(&strStart), "Open File");
  EXPECT_EQ(strStart, "old.cfg");
  EXPECT_EQ(ItemText(hwnd, IDC_QUERYENTRY), "old.cfg");
  // Chosen: the entry shows the full name, and the next file dialog of
  // either page opens in that file's directory.
  WinTestAnswerFileDialogs(TRUE, strFile.c_str());
  ASSERT_TRUE(WinTestClick(hwnd, IDC_QUERYBROWSE));
  Pump(100);
  EXPECT_EQ(ItemText(hwnd, IDC_QUERYENTRY), strFile);
  EXPECT_STREQ(szFileDir, strDir.c_str());
  EXPECT_STREQ(szFileDrive, "");
  ASSERT_NE(fild.pszIDrive, nullptr);
  EXPECT_EQ(std::string(fild.pszIDrive), strDir);
  // The dialog is still set to answer with the same file, so the entry stays as it is; what counts
  // is that this dialog starts from the full name now in the entry.
  ASSERT_TRUE(WinTestClick(hwnd, IDC_QUERYBROWSE));
  Pump(100);
  LastDialogTitle(&strStart);
  EXPECT_EQ(strStart, strFile);
  EXPECT_EQ(PressOk(hwnd), strFile);
}

// The place the next file dialog opens in, kept by the Query and Log pages
// alike: a chosen file's directory with its closing separator, or nothing at
// all when that directory is too long to keep: a shortened one would open
// the dialog in another directory, or in none.
TEST(FilePlace, TheChosenFilesDirectoryIsKeptWholeOrNotAtAll) {
  // The fourth row's directory has TOL_PATHMAX - 2 characters, plus "/" and the ending zero:
  // exactly TOL_PATHMAX. The fifth row puts "/" before the whole string, is one character longer
  // and must be refused.
  const std::string strFits(TOL_PATHMAX - 2, 'd');  // with its "/" the longest that fits
  struct Case {
    std::string strFile;
    bool fKept;
    std::string strDir;
  } aCases[] = {
      {"/srv/files/setup.cfg", true, "/srv/files/"},
      {"/setup.cfg", true, "/"},
      {"setup.cfg", true, ""},
      {"/" + strFits.substr(1) + "/x.cfg", true, "/" + strFits.substr(1) + "/"},
      {"/" + strFits + "/x.cfg", false, "/kept/"},
      {"/" + strFits + "/more/x.cfg", false, "/kept/"},
  };
  for (const Case& c : aCases) {
    // Each row starts from a known place, so a refusal can be seen as "/kept/" still standing. The
    // drive is set for the same reason: success clears it, refusal leaves "C:".
    ASSERT_TRUE(TolKeepFilePlace("/kept/before.cfg"));
    std::strcpy(szFileDrive, "C:");
    EXPECT_EQ(TolKeepFilePlace(c.strFile.c_str()), c.fKept ? TRUE : FALSE) << c.strFile;
    EXPECT_EQ(std::string(szFileDir), c.strDir) << c.strFile;
    EXPECT_EQ(std::string(szFileDrive), c.fKept ? "" : "C:") << c.strFile;
    ASSERT_NE(fild.pszIDrive, nullptr);
    EXPECT_EQ(std::string(fild.pszIDrive), c.strDir) << c.strFile;
  }
  // These are globals of the whole test program; left filled, they would decide where a later
  // test's file dialog opens.
  szFileDir[0] = 0;
  szFileDrive[0] = 0;
}

// Returns nothing because ASSERT macros need a void function; a failure in here ends the helper
// but not the test that called it. The wait is long because an evar.cmd script may have to run
// before the dialog opens.
void BrowseDirectory(HWND hwnd, std::string* pstrStart) {
  ULONG cBefore = WinTestLastFileDialog(nullptr, 0, nullptr, 0);
  ASSERT_TRUE(WinTestClick(hwnd, IDC_QUERYBROWSE));
  ASSERT_TRUE(
      PumpUntil([&] { return WinTestLastFileDialog(nullptr, 0, nullptr, 0) > cBefore; }, 15000));
  EXPECT_EQ(LastDialogTitle(pstrStart), "Find directory");
}

TEST_F(QueryPage, DirectoryBrowseWithoutEvarStartsAtTheEntry) {
  HWND hwnd = OpenQuery("Dir\n/opt/tolvane\nWhere?\nD");
  ASSERT_NE(hwnd, 0u);
  std::string strStart;
  BrowseDirectory(hwnd, &strStart);
  // The dialog gets the directory with a closing separator, while the entry keeps the text without
  // one.
  EXPECT_EQ(strStart, "/opt/tolvane/");
  EXPECT_EQ(ItemText(hwnd, IDC_QUERYENTRY), "/opt/tolvane");
  // A chosen directory loses its closing separator; the root keeps its own.
  WinTestAnswerFileDialogs(TRUE, "/srv/apps/");
  BrowseDirectory(hwnd, &strStart);
  EXPECT_EQ(ItemText(hwnd, IDC_QUERYENTRY), "/srv/apps");
  WinTestAnswerFileDialogs(TRUE, "/");
  BrowseDirectory(hwnd, &strStart);
  // The start is where the dialog opened, the directory chosen the time before; the "/" it was
  // answered with shows up in the entry.
  EXPECT_EQ(strStart, "/srv/apps/");
  EXPECT_EQ(ItemText(hwnd, IDC_QUERYENTRY), "/");
  EXPECT_EQ(PressOk(hwnd), "/");
}

TEST_F(QueryPage, DirectoryBrowseStartsWhereEvarSays) {
  std::string strSource = getenv("TOLVANE_SOURCE_DIR") ? getenv("TOLVANE_SOURCE_DIR") : "";
  ASSERT_FALSE(strSource.empty());
  std::string strEvar = ReadFile(strSource + "/kit/evar.cmd");
  ASSERT_FALSE(strEvar.empty());
  WriteFile(HarnessDirs_().strProgram + "/evar.cmd", strEvar);
  setenv("TOL_TEST_APPS", "/srv/apps", 1);
  const std::string strHome = getenv("HOME");
  // In "${TOL_TEST_APPS}x" the braces end the name, so the x joins the value: /srv/apps becomes
  // /srv/appsx, then gets its separator. In "50% $" neither sign names a variable, and the text
  // passes through unchanged.
  struct Case {
    const char* pszEntry;
    std::string strStart;
  } aCases[] = {
      {"~/inst", strHome + "/inst/"},       {"$TOL_TEST_APPS/a", "/srv/apps/a/"},
      {"${TOL_TEST_APPS}x", "/srv/appsx/"}, {"%TOL_TEST_APPS%/b", "/srv/apps/b/"},
      {"/plain/dir", "/plain/dir/"},        {"50% $", "50% $/"},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszEntry);
    HWND hwnd = OpenQuery(std::string("Dir\n") + c.pszEntry + "\nWhere?\nD");
    ASSERT_NE(hwnd, 0u);
    std::string strStart;
    BrowseDirectory(hwnd, &strStart);
    EXPECT_EQ(strStart, c.strStart);
    // Cancelled: the entry keeps what the user wrote, not the expansion.
    EXPECT_EQ(ItemText(hwnd, IDC_QUERYENTRY), c.pszEntry);
    PressOk(hwnd);
  }
  // A script that returns no text leaves the picker at the root.
  WriteFile(HarnessDirs_().strProgram + "/evar.cmd", "/* nothing */\nreturn ''\n");
  HWND hwnd = OpenQuery("Dir\n/somewhere\nWhere?\nD");
  std::string strStart;
  BrowseDirectory(hwnd, &strStart);
  EXPECT_EQ(strStart, "/");
  PressOk(hwnd);
}

}  // namespace
