// What a desktop user takes for granted, on the real widgets: typing reaches
// the Query entry though its OK button has the focus, progress commands leave
// the keyboard where it is, lists show where the keyboard is, radio lists look
// like radio buttons, and the window fits the screen whatever the titles.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <sys/stat.h>

#include <cstdlib>
#include <cstdio>
#include <string>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/identity.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "listpages.h"
#include "support/layout.h"

namespace {

class Desktop : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor()); }
  void SetUp() override { DrainAnswer(); }
  void TearDown() override {
    for (auto [phwnd, id] : {std::pair{&hwndQuery, (ULONG)IDC_OK},
                             {&hwndChecklist, (ULONG)IDC_CHECKOK},
                             {&hwndRadiolist, (ULONG)IDC_RADIOOK},
                             {&hwndChoice, (ULONG)IDC_OK},
                             {&hwndEditPath, (ULONG)IDC_EPSAVE}})
      if (*phwnd) WinPostMsg(*phwnd, WM_COMMAND, MPFROMSHORT(id), 0);
    PumpUntil([] {
      return !hwndQuery && !hwndChecklist && !hwndRadiolist && !hwndChoice && !hwndEditPath;
    });
    DrainAnswer();
  }
  static HWND OpenQuery(const std::string& strTitle, const std::string& strDefault) {
    SendMessage("!query " + strTitle + "\n" + strDefault + "\nThe folder:\nT");
    EXPECT_TRUE(PumpUntil([] { return hwndQuery != 0; }));
    Pump(50);
    return hwndQuery;
  }
  static void Progress() {
    SendMessage("!sequence Installing");
    SendMessage("!line Step 2 of 7");
    SendMessage("!application Sample Viewer");
    SendMessage("!setseqbar 40");
    Pump(50);
  }
};

// The page starts with OK focused; what the user types goes into the entry, after
// the default text, and progress in between neither turns the page nor
// takes the keyboard.
TEST_F(Desktop, TypingOnTheQueryOkGoesIntoTheEntryAcrossProgress) {
  // Typed in two goes with progress between them; each go is typed where
  // the keyboard is when it starts.
  struct {
    const char* pszDefault;
    const char* pszFirst;
    const char* pszSecond;
    const char* pszAnswer;
  } aCases[] = {
      {"", "abc", "def", "abcdef"},
      {"/opt", "/x", "y", "/opt/xy"},
      {"", "a", " b", "a b"},  // a space after the first letter is text
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::string("default \"") + c.pszDefault + "\", keys " + c.pszFirst + "|" +
                 c.pszSecond);
    HWND hwnd = OpenQuery("Where", c.pszDefault);
    ASSERT_TRUE(hwnd);
    HWND hwndOk = WinWindowFromID(hwnd, IDC_OK);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), hwndOk) << "the page starts with OK focused";
    ASSERT_TRUE(WinTestType(hwnd, c.pszFirst));
    Progress();
    EXPECT_EQ(TopPageId(), ulQueryPageId);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(hwnd, IDC_QUERYENTRY));
    ASSERT_TRUE(WinTestType(hwnd, c.pszSecond));
    ASSERT_TRUE(WinTestKey(hwnd, "Return"));
    EXPECT_EQ(WaitAnswer(), c.pszAnswer);
    ASSERT_TRUE(PumpUntil([] { return hwndQuery == 0; }));
  }
}

// Space on the focused OK still presses it; keys with Ctrl or Alt are not
// typed into the entry.
TEST_F(Desktop, SpaceOnTheQueryOkPressesIt) {
  HWND hwnd = OpenQuery("Where", "/srv");
  ASSERT_TRUE(hwnd);
  ASSERT_TRUE(WinTestKey(hwnd, "Ctrl+A"));
  ASSERT_TRUE(WinTestKey(hwnd, "Space"));
  EXPECT_EQ(WaitAnswer(), "/srv");
}

// Whether a dotted focus frame is drawn along the top of an item: dark
// pixels in every other column of the row just inside the item.
int FocusMarkPixels(HWND hwndList, LONG i) {
  RECTL rcl{};
  if (!WinTestItemRect(hwndList, i, &rcl)) return -1;
  QImage img = Grab(hwndList);
  int n = 0;
  for (LONG x = rcl.xLeft + 4; x < rcl.xRight - 4; x++)
    if (qGray(img.pixel((int)x, (int)rcl.yTop + 1)) < 128) n++;
  return n;
}

TEST_F(Desktop, ListsMarkTheCurrentItemWhileTheyHaveTheKeyboard) {
  SendMessage("!checklist Parts\nTick.\nCatalog\nProgram\nSamples");
  ASSERT_TRUE(
      PumpUntil([] { return hwndChecklist && ItemCount(hwndChecklist, IDC_CHECKLIST) == 2; }));
  SendMessage("!editpath Path\n/usr/local/bin;/usr/bin\nEdit.");
  ASSERT_TRUE(PumpUntil([] { return hwndEditPath && ItemCount(hwndEditPath, IDC_EPLIST) == 2; }));
  struct {
    const char* pszName;
    const std::atomic<HWND>* phwnd;
    ULONG idList, idOther;
    ULONG ulPage;
  } aCases[] = {
      {"owner-drawn checklist", &hwndChecklist, IDC_CHECKLIST, IDC_CHECKOK, ulChecklistPageId},
      {"plain list of Edit Path", &hwndEditPath, IDC_EPLIST, IDC_EPSAVE, ulEditPathId},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszName);
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(c.ulPage), 0);
    Pump(50);
    HWND hwndList = WinWindowFromID(*c.phwnd, c.idList);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(*c.phwnd, c.idOther));
    Pump(50);
    EXPECT_EQ(FocusMarkPixels(hwndList, 0), 0) << "no mark without the keyboard";
    WinSetFocus(HWND_DESKTOP, hwndList);
    ASSERT_TRUE(PumpUntil([&] { return WinQueryFocus(HWND_DESKTOP) == hwndList; }));
    Pump(50);
    EXPECT_GT(FocusMarkPixels(hwndList, 0), 10) << "the current item is marked";
    ASSERT_TRUE(WinTestKey(hwndList, "Down"));
    Pump(50);
    EXPECT_EQ(FocusMarkPixels(hwndList, 0), 0) << "the mark moves with the current item";
    EXPECT_GT(FocusMarkPixels(hwndList, 1), 10);
  }
}

// A checklist's item holds the desktop's check box, a radiolist's a round
// mark: its corner is left empty.
TEST_F(Desktop, RadiolistMarksAreRoundChecklistBoxesSquare) {
  SendMessage("!checklist Parts\nTick.\nCatalog\nProgram");
  SendMessage("!radiolist Language\nPick.\nCatalog\nEnglish");
  ASSERT_TRUE(PumpUntil([] {
    return hwndChecklist && hwndRadiolist && ItemCount(hwndChecklist, IDC_CHECKLIST) == 1 &&
           ItemCount(hwndRadiolist, IDC_RADIOLIST) == 1;
  }));
  struct {
    const std::atomic<HWND>* phwnd;
    ULONG idList, ulPage;
    bool fCheckBox;
  } aCases[] = {{&hwndChecklist, IDC_CHECKLIST, ulChecklistPageId, true},
                {&hwndRadiolist, IDC_RADIOLIST, ulRadiolistPageId, false}};
  for (const auto& c : aCases) {
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(c.ulPage), 0);
    Pump(50);
    HWND hwndList = WinWindowFromID(*c.phwnd, c.idList);
    RECTL rcl{};
    ASSERT_TRUE(WinTestItemRect(hwndList, 0, &rcl));
    QImage img = Grab(hwndList);
    LONG h = rcl.yBottom - rcl.yTop, m = h / 4;
    EXPECT_EQ(MarkOf(img, rcl), c.fCheckBox ? Mark::Ticked : Mark::None) << "list " << c.idList;
    if (c.fCheckBox) continue;
    EXPECT_FALSE(IsDark(img.pixel((int)(rcl.xLeft + m), (int)(rcl.yBottom - 1 - m))));
    EXPECT_TRUE(LookAtItem(img, rcl).fBox) << "the mark's left edge at mid-height";
  }
}

// The check items of the Checklist and Two Panel pages look like the check
// box controls of the Application page: the same mark, drawn by the same
// style in the same palette, ticked and unticked told apart, in the light
// and the dark colour scheme.
TEST_F(Desktop, CheckItemsShowTheDesktopsCheckBoxInBothSchemes) {
  struct {
    const char* pszRequest;
    const std::atomic<HWND>* phwnd;
    ULONG idList;
    LONG nItems;
    std::vector<Mark> vMarks;
  } aCases[] = {
      {"!checklist Parts\nTick.\nCatalog\nProgram\n!Samples",
       &hwndChecklist,
       IDC_CHECKLIST,
       2,
       {Mark::Ticked, Mark::Unticked}},
      {"!twopanel Fruit\nPick some\ndescribe.cmd\nApple\n!Pear\n;Tropical\nMango",
       &hwndTwoPanel,
       IDC_TPLIST,
       4,
       {Mark::Ticked, Mark::Unticked, Mark::None, Mark::Ticked}},
  };
  for (bool fDark : {false, true}) {
    SCOPED_TRACE(fDark ? "dark" : "light");
    WinTestUseDarkPalette(fDark);
    Pump(50);
    QImage imgTicked = CheckBoxMark(true), imgUnticked = CheckBoxMark(false);
    EXPECT_NE(imgTicked, imgUnticked);
    EXPECT_EQ(imgTicked.size(), imgUnticked.size());

    // The reference is a check box as the program's own pages show it.
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulApplicationId), 0);
    Pump(50);
    HWND hwndBox = WinWindowFromID(hwndApplication, IDC_APPLOCAL);
    bool fTicked = LONGFROMMR(WinSendMsg(hwndBox, BM_QUERYCHECK, 0, 0)) != 0;
    QImage imgBox = Grab(hwndBox);
    ASSERT_FALSE(imgBox.isNull());
    EXPECT_TRUE(ShowsMark(imgBox, imgBox.rect(),
                          CheckBoxMark(fTicked, WinIsWindowEnabled(hwndBox) != FALSE,
                                       imgBox.pixel(0, 0))));  // on the page's background

    for (const auto& c : aCases) {
      SCOPED_TRACE(c.pszRequest);
      SendMessage(c.pszRequest);
      ASSERT_TRUE(PumpUntil([&] { return *c.phwnd && ItemCount(*c.phwnd, c.idList) == c.nItems; }));
      Pump(50);
      HWND hwndList = WinWindowFromID(*c.phwnd, c.idList);
      QImage img = Grab(hwndList);
      for (LONG i = 0; i < c.nItems; i++) {
        RECTL rcl{};
        ASSERT_TRUE(WinTestItemRect(hwndList, i, &rcl));
        EXPECT_STREQ(MarkName(MarkOf(img, rcl)), MarkName(c.vMarks[(size_t)i])) << "item " << i;
      }
      WinPostMsg(*c.phwnd, WM_COMMAND,
                 MPFROMSHORT(c.phwnd == &hwndChecklist ? IDC_CHECKOK : IDC_TPOK), 0);
      ASSERT_TRUE(PumpUntil([&] { return !*c.phwnd; }));
      DrainAnswer();
    }
  }
  WinTestUseDarkPalette(FALSE);
}

// A message page is painted once when it comes up: its text, set before
// the page is shown, is in that first paint, and no deferred repaint of the
// text (text that keeps coming is painted at most once a frame) follows.
TEST_F(Desktop, MessagePagesArePaintedOnce) {
  WinTestPaintCount(0);
  for (const char* pszRequest :
       {"!message Note\nThe files are copied now.", "!okcancel Go on\nCopy the files now?"}) {
    SCOPED_TRACE(pszRequest);
    SendMessage(pszRequest);
    ASSERT_TRUE(PumpUntil([] {
      return hwndMessage && WinTestPaintCount(WinWindowFromID(hwndMessage, IDC_MESSAGETEXT)) > 0;
    }));
    HWND hwndText = WinWindowFromID(hwndMessage, IDC_MESSAGETEXT);
    LONG nFirst = WinTestPaintCount(hwndText);
    Pump(100);  // several frames
    EXPECT_EQ(WinTestPaintCount(hwndText), nFirst);
    WinPostMsg(hwndMessage, WM_COMMAND, MPFROMSHORT(IDC_OK), 0);
    ASSERT_TRUE(PumpUntil([] { return !hwndMessage; }));
    DrainAnswer();
  }
}

// A control whose text has no room in the window shows it elided, with
// "..." after it, and has the whole text as its tool tip and accessible
// name, within its page; the program reads back the whole text it set.
// Given a short text again, it shows it whole, without a tool tip.
TEST_F(Desktop, TextsWithoutRoomAreElidedWithTheWholeTextAsTipAndName) {
  std::string strLong = "Elided";
  while (strLong.size() < 400) strLong += " and a text far wider than the window";
  SendMessage("!choice Kind\nWhich kind of install?\n" + strLong + "\n" + strLong + "\nCustom");
  ASSERT_TRUE(PumpUntil([] { return hwndChoice != 0; }));
  struct {
    const char* pszWhat;
    const std::atomic<HWND>* phwnd;
    ULONG id;
  } aCases[] = {
      {"static text", &hwndApplication, IDC_APPSTATUS},
      {"push button", &hwndApplication, IDC_APPREFRESH},
      {"check box", &hwndApplication, IDC_APPLOCAL},
      {"radio button", &hwndChoice, IDC_CHOICE1},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pszWhat);
    HWND hwndDlg = *c.phwnd, hwnd = WinWindowFromID(hwndDlg, c.id);
    // The Choice page came with the long text; the others are given it.
    bool fGiven = c.phwnd != &hwndChoice;
    std::string strBefore = fGiven ? DlgText(hwndDlg, c.id) : "Typical";
    if (fGiven) WinSetDlgItemText(hwndDlg, c.id, strLong.c_str());
    EXPECT_TRUE(PumpUntil([&] { return WinTestElided(hwnd) && !WinTestToolTip(hwnd).empty(); }));
    std::string strShown = WinTestShownText(hwnd);
    EXPECT_LT(strShown.size(), strLong.size());
    EXPECT_EQ(strShown.substr(strShown.size() - 3), "...");
    EXPECT_EQ(strLong.compare(0, strShown.size() - 3, strShown, 0, strShown.size() - 3), 0)
        << strShown;
    EXPECT_EQ(WinTestToolTip(hwnd), strLong);
    EXPECT_EQ(WinTestAccessibleName(hwnd), strLong);
    EXPECT_EQ(DlgText(hwndDlg, c.id), strLong);
    EXPECT_FALSE(WinTestTextFits(hwnd));
    PageBox page = PageSize(hwndDlg), b = BoxOf(hwndDlg, c.id);
    EXPECT_TRUE(Holds(page, b)) << b.x << "," << b.y << " " << b.cx << "x" << b.cy;

    WinSetDlgItemText(hwndDlg, c.id, strBefore.c_str());
    EXPECT_TRUE(PumpUntil([&] { return !WinTestElided(hwnd) && WinTestToolTip(hwnd).empty(); }));
    EXPECT_TRUE(WinTestTextFits(hwnd));
    EXPECT_EQ(DlgText(hwndDlg, c.id), strBefore);
  }
}

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Titles far longer than the screen is wide neither widen the window nor
// change what the notebook reports; the tab's shown text is cut.
TEST_F(Desktop, LongTitlesNeverWidenTheWindow) {
  SWP swpBefore{};
  WinQueryWindowPos(hwndFrame, &swpBefore);
  for (size_t cch : {325u, 1500u}) {
    SCOPED_TRACE(cch);
    std::string strTitle;
    while (strTitle.size() < cch) strTitle += "Title words ";
    strTitle.resize(cch);
    HWND hwnd = OpenQuery(strTitle, "");
    ASSERT_TRUE(hwnd);
    Pump(100);
    SWP swp{};
    WinQueryWindowPos(hwndFrame, &swp);
    EXPECT_EQ(swp.cx, swpBefore.cx);
    EXPECT_LE(swp.cx, Available().width());
    // (the harness reads up to 511 bytes of them)
    EXPECT_EQ(TopTabText(), strTitle.substr(0, 511));
    EXPECT_EQ(StatusLineText(ulQueryPageId), strTitle.substr(0, 511));
    WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(IDC_OK), 0);
    ASSERT_TRUE(PumpUntil([] { return hwndQuery == 0; }));
    DrainAnswer();
  }
}

// A position stored on a larger screen (or at a larger scale) comes back
// inside this screen's available area.
TEST_F(Desktop, StoredGeometryIsFittedToTheScreen) {
  QRect rcAvail = Available();
  struct {
    LONG x, y, cx, cy;
  } aCases[] = {
      {0, 0, rcAvail.width() + 720, rcAvail.height() + 400},
      {rcAvail.width() - 100, rcAvail.height() - 80, 600, 400},
      {40, 30, 640, 440},  // above the least size the pages need
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy) + " at " + std::to_string(c.x));
    WinSetWindowPos(hwndFrame, HWND_TOP, c.x, c.y, c.cx, c.cy, SWP_MOVE | SWP_SIZE);
    Pump(50);
    ASSERT_TRUE(WinStoreWindowPos("Tolvane Desktop Test", "Display Parameters", hwndFrame));
    WinSetWindowPos(hwndFrame, HWND_TOP, 10, 10, 300, 200, SWP_MOVE | SWP_SIZE);
    Pump(50);
    ASSERT_TRUE(WinRestoreWindowPos("Tolvane Desktop Test", "Display Parameters", hwndFrame));
    Pump(50);
    SWP swp{};
    WinQueryWindowPos(hwndFrame, &swp);
    QRect r((int)swp.x, (int)swp.y, (int)swp.cx, (int)swp.cy);
    EXPECT_TRUE(rcAvail.contains(r))
        << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    if (rcAvail.contains(QRect((int)c.x, (int)c.y, (int)c.cx, (int)c.cy))) {
      EXPECT_EQ(swp.cx, c.cx) << "a fitting window keeps its size";
      EXPECT_EQ(swp.x, c.x);
    }
  }
  WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 760, 520, SWP_MOVE | SWP_SIZE);
  Pump(50);
}

// Each choice is as wide as its text, a long one too, on a page wide
// enough for it.
TEST_F(Desktop, ChoicesAreAsWideAsTheirTexts) {
  SendMessage(
      "!choice Kind\nWhich?\nTypical\nTypical\nA choice with a label long enough to "
      "need most of a wide page");
  ASSERT_TRUE(PumpUntil([] { return hwndChoice != 0; }));
  WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 1200, 500, SWP_SIZE);
  Pump(100);
  ExpectLaidOut(hwndChoice, {IDC_CHOICETEXT, IDC_CHOICE1, IDC_CHOICE1 + 1, IDC_OK});
  EXPECT_GT(BoxOf(hwndChoice, IDC_CHOICE1 + 1).cx, 2 * BoxOf(hwndChoice, IDC_CHOICE1).cx);
  WinSetWindowPos(hwndFrame, HWND_TOP, 0, 0, 760, 520, SWP_SIZE);
  Pump(50);
}

// A Save As that failed leaves no trace on where the next dialog opens: it
// opens where a save last worked, else in the home directory, and never in
// a pseudo file system (whose files may block whoever reads them). The
// monitor answers pages afterwards.
TEST_F(Desktop, FileDialogsOpenWhereASaveLastWorkedNeverInProc) {
  WinTestAnswerMessageBoxes(TRUE);
  HWND hwndApplicationSaved = hwndApplication;
  if (!hwndApplication) hwndApplication = 1;  // the error box needs it
  std::string strGood = HarnessDirs_().strRoot + "/saved-here";
  mkdir(strGood.c_str(), 0755);
  const char* pszHome = std::getenv("HOME");
  struct {
    std::string strChosen;
    bool fSaved;
    std::string strNextDir;
  } aCases[] = {
      {"/proc/tolvane-log.txt", false, pszHome ? pszHome : ""},
      {strGood + "/log.txt", true, strGood + "/"},
      {"/proc/self/tolvane-log.txt", false, strGood + "/"},
      {"/no-such-dir/log.txt", false, strGood + "/"},
  };
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
  Pump(50);
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.strChosen);
    ULONG cBoxes = WinTestLastMessageBox(nullptr, 0);
    WinTestAnswerFileDialogs(TRUE, c.strChosen.c_str());
    ASSERT_TRUE(WinTestClick(hwndLog, IDC_LOGSAVEAS));
    Pump(80);
    EXPECT_EQ(WinTestLastMessageBox(nullptr, 0), cBoxes + (c.fSaved ? 0 : 1)) << "failure reported";
    WinTestAnswerFileDialogs(TRUE, "");  // the next dialog, cancelled
    ASSERT_TRUE(WinTestClick(hwndLog, IDC_LOGSAVEAS));
    Pump(80);
    EXPECT_EQ(WinTestLastFileDialogDir(), c.strNextDir);
  }
  // A directory picker asked to start in /proc starts at home.
  char szStart[TOL_PATHMAX] = "/proc/self";
  EXPECT_FALSE(PickDirectory(szStart, nullptr));
  EXPECT_EQ(WinTestLastFileDialogDir(), pszHome ? pszHome : "");
  WinTestAnswerFileDialogs(FALSE, nullptr);
  hwndApplication = hwndApplicationSaved;

  HWND hwnd = OpenQuery("Still there", "yes");
  ASSERT_TRUE(hwnd);
  ASSERT_TRUE(WinTestKey(hwnd, "Return"));
  EXPECT_EQ(WaitAnswer(), "yes");
}

// A sequence's long name is not cut short: its item is as wide as the text,
// wider than the list, which the horizontal scroll bar then reaches.
TEST_F(Desktop, TheSequenceListScrollsToALongName) {
  std::string strProgram = HarnessDirs_().strProgram;
  std::string strLong =
      "Install every tool of the big sample collection with all of its extras, its manuals, its "
      "examples and every language pack there is";
  WriteFile(strProgram + "/A.seq", "LOG x\n");
  WriteFile(strProgram + "/" + strLong + ".seq", "LOG x\n");
  SendMessage("!scanseq");
  HWND hwndList = WinWindowFromID(hwndSequence, IDC_SEQLIST);
  ASSERT_TRUE(PumpUntil([&] { return ItemCount(hwndSequence, IDC_SEQLIST) == 2; }));
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulSequenceId), 0);
  Pump(100);
  RECTL rclList{}, rclShort{}, rclLong{};
  ASSERT_TRUE(WinTestGeometry(hwndList, &rclList));
  ASSERT_TRUE(WinTestItemRect(hwndList, 0, &rclShort));
  ASSERT_TRUE(WinTestItemRect(hwndList, 1, &rclLong));
  EXPECT_GT(rclLong.xRight - rclLong.xLeft, rclList.xRight - rclList.xLeft);
  EXPECT_EQ(ListItems(hwndList), (std::vector<std::string>{"A", strLong}));
  std::remove((strProgram + "/A.seq").c_str());
  std::remove((strProgram + "/" + strLong + ".seq").c_str());
  SendMessage("!scanseq");
}

}  // namespace
