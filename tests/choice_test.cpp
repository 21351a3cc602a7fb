// The Choice page on the real widgets: buttons from the choice fields, the
// default, the "Internal Error" message, the answer.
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

// n counts from 1 and the ids of the five buttons follow one another, so button 2 is IDC_CHOICE1 +
// 1.
HWND Button(HWND hwnd, int n) { return WinWindowFromID(hwnd, IDC_CHOICE1 + n - 1); }

BOOL Checked(HWND hwnd, int n) {
  return LONGFROMMR(WinSendMsg(Button(hwnd, n), BM_QUERYCHECK, 0, 0)) != 0;
}

// Gives the text of the latest box, which may come from an earlier request. Where it matters that
// this request showed it, BoxesShown has to be checked too.
std::string LastBox() {
  char sz[1024] = "";
  WinTestLastMessageBox(sz, sizeof sz);
  return sz;
}

// For this page the fields are the title, the prompt, the default and then the choices. The
// default must therefore be given again among the choices to be found.
std::string Fields(const std::vector<std::string>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); i++) s += (i ? "\n" : "") + v[i];
  return s;
}

// The tests share one monitor and its global page handles. SetUp and TearDown put the answer
// queue, the open page and hwndApplication back in order around each test.
class ChoicePage : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor()); }
  void SetUp() override {
    DrainAnswer();
    // Lets the boxes be answered without a user, as a test that shows one would otherwise have
    // nobody to close it.
    WinTestAnswerMessageBoxes(TRUE);
    // The message box is shown only while the Application page exists.
    hwndApplicationSaved = hwndApplication;
    // A non-zero handle makes the page count as existing. It is set only where there is none, and
    // TearDown puts the saved value back.
    if (!hwndApplication) hwndApplication = (HWND)0x7fff;
  }
  void TearDown() override {
    // A test that stopped early may leave its page open. It is closed while hwndApplication still
    // has the value the test ran with.
    if (hwndChoice) PressOk(hwndChoice);
    hwndApplication = hwndApplicationSaved;
  }
  HWND Open(const std::string& strArg) {
    // Without a buffer the call is used for its count alone. It is taken before the request, so
    // that BoxesShown counts just the boxes this page brought up.
    cBoxesBefore = WinTestLastMessageBox(nullptr, 0);
    SendMessage("!choice " + strArg);
    EXPECT_TRUE(PumpUntil([] { return hwndChoice != 0; }));
    return hwndChoice;
  }
  ULONG BoxesShown() { return WinTestLastMessageBox(nullptr, 0) - cBoxesBefore; }
  std::string PressOk(HWND hwnd) {
    EXPECT_TRUE(WinTestClick(hwnd, IDC_OK));
    std::optional<std::string> ans = WaitAnswer();
    EXPECT_TRUE(ans.has_value());
    // The answer alone is not enough: if the old handle were still set, the next Open would return
    // at once with the page that is going away.
    EXPECT_TRUE(PumpUntil([] { return hwndChoice == 0; }));
    return ans.value_or("<none>");
  }
  HWND hwndApplicationSaved = 0;
  ULONG cBoxesBefore = 0;
};

// The default is looked up among the choices: "Custom" is the second of them, so button 2 starts
// out checked. Buttons 4 and 5 have no field and must be empty, hidden and disabled.
TEST_F(ChoicePage, ThreeChoicesWithTheSecondAsDefault) {
  HWND hwnd = Open(
      Fields({"Setup type", "How shall it be set up?", "Custom", "Typical", "Custom", "Minimal"}));
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(TopTabText(), "Setup type");
  EXPECT_EQ(StatusLineText(ulChoicePageId), "Setup type");
  EXPECT_EQ(ItemText(hwnd, IDC_CHOICETEXT), "How shall it be set up?");
  const char* apszText[] = {"Typical", "Custom", "Minimal", "", ""};
  for (int n = 1; n <= 5; n++) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ItemText(hwnd, IDC_CHOICE1 + n - 1), apszText[n - 1]);
    EXPECT_EQ(WinTestIsShown(Button(hwnd, n)), n <= 3);
    EXPECT_EQ(WinIsWindowEnabled(Button(hwnd, n)), n <= 3);
    EXPECT_EQ(Checked(hwnd, n), n == 2);
  }
  EXPECT_EQ(BoxesShown(), 0u);
  EXPECT_EQ(PressOk(hwnd), "Custom");
}

// "typical" and "Typical" differ in case and do not match. The box reports it, and the first
// button is checked instead, so OK still has an answer.
TEST_F(ChoicePage, DefaultDifferingInCaseIsNotFound) {
  HWND hwnd = Open(Fields({"Case", "Pick", "typical", "Typical", "Custom"}));
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(BoxesShown(), 1u);
  EXPECT_EQ(LastBox(),
            "Internal Error: Attempted to make typical the default button, but no button with "
            "that name was found.");
  EXPECT_TRUE(Checked(hwnd, 1));
  EXPECT_FALSE(Checked(hwnd, 2));
  EXPECT_EQ(PressOk(hwnd), "Typical");
}

// Ten fields less title, prompt and default leave seven choices. The page has five buttons, so
// "six" and "seven" get none.
TEST_F(ChoicePage, SevenChoiceFieldsMakeFiveButtonsAndTheClickedOneAnswers) {
  HWND hwnd =
      Open(Fields({"Seven", "Pick", "one", "one", "two", "three", "four", "five", "six", "seven"}));
  ASSERT_NE(hwnd, 0u);
  for (int n = 1; n <= 5; n++) EXPECT_TRUE(WinTestIsShown(Button(hwnd, n))) << n;
  EXPECT_EQ(ItemText(hwnd, IDC_CHOICE5), "five");
  ASSERT_TRUE(WinTestClick(hwnd, IDC_CHOICE5));
  EXPECT_TRUE(Checked(hwnd, 5));
  EXPECT_FALSE(Checked(hwnd, 1));
  EXPECT_EQ(PressOk(hwnd), "five");
}

TEST_F(ChoicePage, ArrowKeysMoveTheSelection) {
  HWND hwnd = Open(Fields({"Keys", "Pick", "a", "a", "b", "c"}));
  ASSERT_NE(hwnd, 0u);
  // The click puts the focus on the first button, so two steps down lead to the third.
  ASSERT_TRUE(WinTestClick(hwnd, IDC_CHOICE1));
  ASSERT_TRUE(WinTestKey(hwnd, "Down"));
  ASSERT_TRUE(WinTestKey(hwnd, "Down"));
  EXPECT_TRUE(Checked(hwnd, 3));
  // Return does the work of the OK button, so the answer and the closing are awaited here and not
  // through PressOk.
  ASSERT_TRUE(WinTestKey(hwnd, "Return"));
  EXPECT_EQ(WaitAnswer().value_or("<none>"), "c");
  EXPECT_TRUE(PumpUntil([] { return hwndChoice == 0; }));
}

// The answer is the script's own text, byte for byte, including a "~"
// that the button shows as a mnemonic.
TEST_F(ChoicePage, AnswerCarriesTheScriptsBytes) {
  // The single byte \xe9 is not valid UTF-8 by itself. It has to survive both the comparison with
  // the default and the way back into the answer.
  HWND hwnd = Open(Fields({"Bytes", "Pick", "Caf\xe9", "~Yes", "Caf\xe9", "R&D"}));
  ASSERT_NE(hwnd, 0u);
  EXPECT_TRUE(Checked(hwnd, 2));
  EXPECT_EQ(BoxesShown(), 0u);
  EXPECT_EQ(PressOk(hwnd), "Caf\xe9");
  hwnd = Open(Fields({"Bytes", "Pick", "~Yes", "~Yes", "R&D"}));
  ASSERT_TRUE(WinTestClick(hwnd, IDC_CHOICE1 + 1));
  EXPECT_EQ(PressOk(hwnd), "R&D");
  hwnd = Open(Fields({"Bytes", "Pick", "~Yes", "~Yes", "R&D"}));
  EXPECT_EQ(PressOk(hwnd), "~Yes");
}

// The default "x" has no button to match, so one box appears, and with nothing to check the answer
// is empty.
TEST_F(ChoicePage, NoChoiceFieldAnswersTheEmptyText) {
  HWND hwnd = Open(Fields({"Empty", "Nothing to choose", "x"}));
  ASSERT_NE(hwnd, 0u);
  for (int n = 1; n <= 5; n++) EXPECT_FALSE(WinTestIsShown(Button(hwnd, n))) << n;
  EXPECT_EQ(BoxesShown(), 1u);
  EXPECT_EQ(PressOk(hwnd), "");
  // Without even a default field, the empty default is reported.
  hwnd = Open("Bare");
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(LastBox(),
            "Internal Error: Attempted to make  the default button, but no button with that "
            "name was found.");
  EXPECT_EQ(PressOk(hwnd), "");
}

// The message is over 400 characters long and still fits the 1024 that LastBox reads, so a cut
// would come from the page and not from the test.
TEST_F(ChoicePage, LongDefaultIsShownWhole) {
  std::string strDefault(400, 'd');
  HWND hwnd = Open(Fields({"Long", "Pick", strDefault, "a", "b"}));
  ASSERT_NE(hwnd, 0u);
  EXPECT_EQ(LastBox(), "Internal Error: Attempted to make " + strDefault +
                           " the default button, but no button with that name was found.");
  EXPECT_EQ(PressOk(hwnd), "a");
}

TEST_F(ChoicePage, SecondRequestIsLoggedAndLeavesThePageAlone) {
  HWND hwnd = Open(Fields({"First", "First prompt", "b", "a", "b"}));
  ASSERT_NE(hwnd, 0u);
  std::vector<std::string> vTabs = TabTexts();
  // Only lines logged from here on are compared, and the whole list must match, so a second line
  // would fail the test as well.
  size_t iFirstLine = LoggedLines().size();
  // Called directly so that the return value can be checked. The refused request has three choices
  // and the open page two, so a visible third button would show that the page was changed.
  EXPECT_FALSE(InsertChoicePage(strdup("Second\nSecond prompt\nz\nx\ny\nz")));
  Pump(100);
  EXPECT_EQ(LoggedSince(iFirstLine),
            std::vector<std::string>{
                "An attempt was made to add a choice page when one already exists."});
  EXPECT_EQ(hwndChoice.load(), hwnd);
  EXPECT_EQ(TabTexts(), vTabs);
  EXPECT_EQ(ItemText(hwnd, IDC_CHOICETEXT), "First prompt");
  EXPECT_FALSE(WinTestIsShown(Button(hwnd, 3)));
  EXPECT_EQ(PressOk(hwnd), "b");
}

// After the attempts the page must still be the same one and no answer may have gone out. The OK
// button then still works.
TEST_F(ChoicePage, EscapeAndCloseDoNothing) {
  HWND hwnd = Open(Fields({"Stay", "Pick", "a", "a"}));
  ASSERT_NE(hwnd, 0u);
  ASSERT_TRUE(TryToDismiss(hwnd));
  EXPECT_EQ(hwndChoice.load(), hwnd);
  EXPECT_TRUE(NoReplyPending());
  EXPECT_EQ(PressOk(hwnd), "a");
}

// The prompt starts at the page's top left and takes its width; the
// choices follow right below it and the button below them, whatever the
// page's size.
TEST_F(ChoicePage, PromptAndChoicesFromTheTopLeft) {
  HWND hwnd = Open(Fields({"Wide", "A prompt", "a", "a", "b"}));
  ASSERT_NE(hwnd, 0u);
  SWP swpFrame;
  // The frame outlives this test, so its size is kept here and put back at the end.
  ASSERT_TRUE(WinQueryWindowPos(hwndFrame, &swpFrame));
  for (LONG cx : {900L, 640L}) {
    WinSetWindowPos(hwndFrame, 0, swpFrame.x, swpFrame.y, cx, cx * 3 / 4, SWP_SIZE);
    Pump(100);
    SCOPED_TRACE(cx);
    ExpectLaidOut(hwnd, {IDC_CHOICETEXT, IDC_CHOICE1, IDC_CHOICE1 + 1, IDC_OK});
    PageBox page = PageSize(hwnd), prompt = BoxOf(hwnd, IDC_CHOICETEXT);
    PageBox first = BoxOf(hwnd, IDC_CHOICE1), ok = BoxOf(hwnd, IDC_OK);
    // The height of a choice button serves as the measure for the gaps, so the limits follow the
    // font.
    LONG cyLine = first.cy;
    EXPECT_LT(prompt.y, cyLine);
    EXPECT_EQ(page.cx - prompt.Right(), prompt.x) << "the prompt reaches the right margin";
    EXPECT_LT(first.y - prompt.Bottom(), cyLine) << "the choices follow the prompt";
    EXPECT_LT(ok.y - BoxOf(hwnd, IDC_CHOICE1 + 1).Bottom(), 2 * cyLine);
    // The third button has no choice, and laying out the page again must not bring it up.
    EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(hwnd, IDC_CHOICE1 + 2)));
  }
  WinSetWindowPos(hwndFrame, 0, swpFrame.x, swpFrame.y, swpFrame.cx, swpFrame.cy, SWP_SIZE);
  EXPECT_EQ(PressOk(hwnd), "a");
}

}  // namespace
