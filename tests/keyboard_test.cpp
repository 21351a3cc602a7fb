// The keyboard as users of other desktop dialogs expect it: the notebook
// turns with Ctrl+Tab and Ctrl+PgDn from anywhere in it, Tab follows what
// the eye sees, every button has a mnemonic of its own on its page, and a
// mnemonic presses its button.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "support/harness.h"

namespace {

struct PageCase {
  const char* pszName;
  const char* pszRequest;  // empty: a standing page
  const std::atomic<HWND>* phwnd;
  const ULONG* pulPageId;
  std::vector<ULONG> aidTabOrder;   // the controls Tab reaches, in order
  std::vector<ULONG> aidMnemonics;  // the controls with a mnemonic
  ULONG idClose;
};

const std::vector<PageCase>& Cases() {
  static const std::vector<PageCase> v = {
      {"application",
       "",
       &hwndApplication,
       &ulApplicationId,
       {IDC_APPLIST, IDC_APPDESCRIPTION, IDC_APPLOCAL, IDC_APPWEB, IDC_APPUPTODATE,
        IDC_APPUPDATEAVAIL, IDC_APPNOTINSTALLED, IDC_APPINSTALL, IDC_APPREFRESH, IDC_APPSETTINGS},
       {IDC_APPLOCAL, IDC_APPWEB, IDC_APPUPTODATE, IDC_APPUPDATEAVAIL, IDC_APPNOTINSTALLED,
        IDC_APPINSTALL, IDC_APPREFRESH, IDC_APPSETTINGS},
       0},
      {"sequence",
       "",
       &hwndSequence,
       &ulSequenceId,
       {IDC_SEQLIST, IDC_SEQSTART, IDC_SEQEDIT, IDC_SEQSETTINGS, IDC_SEQPAUSE, IDC_SEQRESUME,
        IDC_SEQIMPORT, IDC_SEQDELETE},
       {IDC_SEQSTART, IDC_SEQEDIT, IDC_SEQSETTINGS, IDC_SEQPAUSE, IDC_SEQRESUME, IDC_SEQIMPORT,
        IDC_SEQDELETE},
       0},
      {"edit path",
       "!editpath Path\n/a;/b\nEdit it.",
       &hwndEditPath,
       &ulEditPathId,
       {IDC_EPLIST, IDC_EPPROMOTE, IDC_EPDEMOTE, IDC_EPNEW, IDC_EPDELETE, IDC_EPSAVE,
        IDC_EPDISCARD},
       {IDC_EPPROMOTE, IDC_EPDEMOTE, IDC_EPNEW, IDC_EPDELETE, IDC_EPSAVE, IDC_EPDISCARD},
       IDC_EPDISCARD},
      {"checklist",
       "!checklist Fruit\nTick.\nCatalog\napple\n!pear",
       &hwndChecklist,
       &ulChecklistPageId,
       {IDC_CHECKLIST, IDC_CHECKOK, IDC_CHECKALL, IDC_CHECKNONE},
       {IDC_CHECKOK, IDC_CHECKALL, IDC_CHECKNONE},
       IDC_CHECKOK},
      {"two panel",
       "!twopanel Parts\nPick\nnone.cmd\ncore\n!docs",
       &hwndTwoPanel,
       &ulTwoPanelPageId,
       {IDC_TPLIST, IDC_TPOK, IDC_TPCANCEL},
       {IDC_TPOK, IDC_TPCANCEL},
       IDC_TPCANCEL},
      {"list",
       "!listpanel Settings\nPick one\nnone.cmd\nnone.cmd\nChange\nNo\nFirst\nSecond",
       &hwndList,
       &ulListPageId,
       {IDC_LISTLIST, IDC_LISTCLOSE, IDC_LISTBUTTONTWO},
       {IDC_LISTCLOSE, IDC_LISTBUTTONTWO},
       IDC_LISTCLOSE},
  };
  return v;
}

class Keyboard : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(HarnessStartMonitor());
    // The Application page's list is off the screen until it is filled.
    SendMessage("!apped LChess Tutor\nQuick Calc");
    ASSERT_TRUE(PumpUntil([] {
      return hwndApplication && WinTestIsShown(WinWindowFromID(hwndApplication, IDC_APPLIST));
    }));
  }
  void SetUp() override { DrainAnswer(); }
  void TearDown() override { DrainAnswer(); }

  static HWND Open(const PageCase& pc) {
    if (*pc.pszRequest) {
      SendMessage(pc.pszRequest);
      EXPECT_TRUE(PumpUntil([&] { return *pc.phwnd != 0; }));
    }
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(*pc.pulPageId), 0);
    Pump(80);
    return *pc.phwnd;
  }
  static void Close(const PageCase& pc) {
    if (!pc.idClose) return;
    WinPostMsg(*pc.phwnd, WM_COMMAND, MPFROMSHORT(pc.idClose), 0);
    EXPECT_TRUE(PumpUntil([&] { return *pc.phwnd == 0; }));
    DrainAnswer();
  }
};

TEST_F(Keyboard, TabFollowsWhatTheEyeSees) {
  for (const PageCase& pc : Cases()) {
    SCOPED_TRACE(pc.pszName);
    HWND hwnd = Open(pc);
    ASSERT_NE(hwnd, 0u);
    std::vector<HWND> aExpected;
    for (ULONG id : pc.aidTabOrder) {
      HWND hwndCtl = WinWindowFromID(hwnd, id);
      if (WinIsWindowEnabled(hwndCtl)) aExpected.push_back(hwndCtl);
    }
    ASSERT_GE(aExpected.size(), 2u);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, aExpected[0]));
    Pump(20);
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), aExpected[0]);
    for (size_t i = 1; i < aExpected.size(); i++) {
      ASSERT_TRUE(WinTestKey(hwnd, "Tab"));
      Pump(10);
      EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), aExpected[i]) << "Tab number " << i;
    }
    for (size_t i = aExpected.size() - 1; i-- > 0;) {
      ASSERT_TRUE(WinTestKey(hwnd, "Shift+Tab"));
      Pump(10);
      EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), aExpected[i]) << "back to " << i;
    }
    Close(pc);
  }
}

// A page asked for opens with the keyboard on its first input control
// (the pages whose procedure puts it on OK keep it there).
TEST_F(Keyboard, APageOpensWithTheKeyboardOnItsFirstInputControl) {
  for (const PageCase& pc : Cases()) {
    if (!*pc.pszRequest) continue;
    SCOPED_TRACE(pc.pszName);
    HWND hwnd = Open(pc);
    ASSERT_NE(hwnd, 0u);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(hwnd, pc.aidTabOrder[0]));
    Close(pc);
  }
}

TEST_F(Keyboard, EveryButtonHasAMnemonicOfItsOwn) {
  for (const PageCase& pc : Cases()) {
    SCOPED_TRACE(pc.pszName);
    HWND hwnd = Open(pc);
    ASSERT_NE(hwnd, 0u);
    std::set<ULONG> setTaken;
    for (ULONG id : pc.aidMnemonics) {
      ULONG ulLetter = WinTestMnemonic(WinWindowFromID(hwnd, id));
      EXPECT_NE(ulLetter, 0u) << "control " << id << " has none";
      EXPECT_TRUE(setTaken.insert(ulLetter).second)
          << "control " << id << ": " << (char)ulLetter << " taken";
    }
    Close(pc);
  }
}

// A mnemonic the layer gave presses its button; the button's text stays
// the program's.
TEST_F(Keyboard, AMnemonicPressesItsButton) {
  const PageCase& pc = Cases()[2];  // edit path
  HWND hwnd = Open(pc);
  ASSERT_NE(hwnd, 0u);
  HWND hwndDiscard = WinWindowFromID(hwnd, IDC_EPDISCARD);
  char sz[32] = "";
  WinQueryWindowText(hwndDiscard, sizeof sz, sz);
  EXPECT_STREQ(sz, "Discard");
  ULONG ulLetter = WinTestMnemonic(hwndDiscard);
  ASSERT_NE(ulLetter, 0u);
  std::string strKey = std::string("Alt+") + (char)ulLetter;
  ASSERT_TRUE(WinTestKey(hwnd, strKey.c_str()));
  EXPECT_EQ(WaitAnswer().value_or("<none>"), "/a;/b");
  EXPECT_TRUE(PumpUntil([] { return hwndEditPath == 0; }));

  ASSERT_NE(Open(Cases()[3]), 0u);  // checklist: its OK by Alt+K
  ASSERT_TRUE(WinTestKey(hwndChecklist, "Alt+K"));
  EXPECT_EQ(WaitAnswer().value_or("<none>"), "apple");
  EXPECT_TRUE(PumpUntil([] { return hwndChecklist == 0; }));
}

// Ctrl+Tab and Ctrl+PgDn turn one page on, Ctrl+Shift+Tab and Ctrl+PgUp
// one back, round the ends, from a control inside a page.
TEST_F(Keyboard, CtrlTabAndCtrlPageTurnTheNotebook) {
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulApplicationId), 0);
  Pump(50);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndApplication, IDC_APPLIST)));
  std::vector<ULONG> aulPages;
  for (ULONG id =
           LONGFROMMR(WinSendMsg(hwndNotebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, 0)));
       id; id = LONGFROMMR(WinSendMsg(hwndNotebook, BKM_QUERYPAGEID, MPFROMLONG(id),
                                      MPFROM2SHORT(BKA_NEXT, 0))))
    aulPages.push_back(id);
  ASSERT_GE(aulPages.size(), 3u);
  auto index = [&] {
    for (size_t i = 0; i < aulPages.size(); i++)
      if (aulPages[i] == TopPageId()) return (long)i;
    return -1L;
  };
  const struct {
    const char* pszKey;
    long nStep;
  } aKeys[] = {{"Ctrl+Tab", 1},   {"Ctrl+PgDown", 1}, {"Ctrl+Shift+Backtab", -1},
               {"Ctrl+PgUp", -1}, {"Ctrl+PgUp", -1},  {"Ctrl+Tab", 1}};
  long n = (long)aulPages.size();
  for (const auto& k : aKeys) {
    SCOPED_TRACE(k.pszKey);
    long iBefore = index();
    ASSERT_GE(iBefore, 0);
    ASSERT_TRUE(WinTestKey(hwndFrame, k.pszKey));
    Pump(20);
    EXPECT_EQ(index(), ((iBefore + k.nStep) % n + n) % n);
    // The controls of the pages not on top are not on screen.
    HWND hwndFocus = WinQueryFocus(HWND_DESKTOP);
    EXPECT_TRUE(hwndFocus && WinTestIsShown(hwndFocus)) << "the keyboard in the new page";
  }
}

}  // namespace
