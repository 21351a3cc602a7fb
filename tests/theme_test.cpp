// Every script-requested page under the light and the dark colour scheme:
// the prompt, the entry, the list items and the choices must read, that is
// their text must stand out from the background behind it by 4.5:1 or more.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "listpages.h"

namespace {

// How much of a control to look at.
enum class Area {
  Whole,      // the control (a static text)
  Inside,     // inside the control's frame (entry fields, MLEs)
  FirstItem,  // the first item of a list box
  Label,      // a radio button's text, right of its circle
};

struct Look {
  ULONG id;
  Area area;
};

// One page to ask for and look at. phwnd points at the window handle itself rather than holding a
// copy, because the handle is 0 until the page opens and goes back to 0 when it closes; the test
// waits on both changes.
struct PageCase {
  const char* pszName;
  std::string strCommand;
  const std::atomic<HWND>* phwnd;
  ULONG idList;  // 0: no list to wait for
  LONG nItems;
  ULONG idClose;
  std::vector<Look> vLooks;
};

// The rows are run in this order, one page open at a time. nItems counts only the list's own
// entries: in the checklist request "Catalog" is the prompt, so "Program" and "!Samples" make 2,
// and the search path "/usr/local/bin;/usr/bin" is split at its semicolon into 2.
const std::vector<PageCase>& Cases() {
  static const std::vector<PageCase> v = {
      {"query",
       "!query Where\n/opt/tools\nThe folder for the tools:\nT",
       &hwndQuery,
       0,
       0,
       IDC_OK,
       {{IDC_QUERYTEXT, Area::Whole}, {IDC_QUERYENTRY, Area::Inside}}},
      {"choice",
       "!choice Kind\nWhich kind of install?\nTypical\nTypical\nCustom",
       &hwndChoice,
       0,
       0,
       IDC_OK,
       {{IDC_CHOICETEXT, Area::Whole}, {IDC_CHOICE1, Area::Label}, {IDC_CHOICE1 + 1, Area::Label}}},
      {"message",
       "!message Note\nThe files are copied now.",
       &hwndMessage,
       0,
       0,
       IDC_OK,
       {{IDC_MESSAGETEXT, Area::Inside}}},
      {"checklist",
       "!checklist Parts\nTick the parts.\nCatalog\nProgram\n!Samples",
       &hwndChecklist,
       IDC_CHECKLIST,
       2,
       IDC_CHECKOK,
       {{IDC_CHECKINSTRUCTIONS, Area::Whole},
        {IDC_CHECKPROMPT, Area::Whole},
        {IDC_CHECKLIST, Area::FirstItem}}},
      {"radiolist",
       "!radiolist Language\nPick one.\nCatalog\nEnglish\n!Suomi",
       &hwndRadiolist,
       IDC_RADIOLIST,
       2,
       IDC_RADIOOK,
       {{IDC_RADIOINSTRUCTIONS, Area::Whole},
        {IDC_RADIOPROMPT, Area::Whole},
        {IDC_RADIOLIST, Area::FirstItem}}},
      {"twopanel",
       "!twopanel Extras\nDouble click an item.\nnone.cmd\nIcons\n!Samples",
       &hwndTwoPanel,
       IDC_TPLIST,
       2,
       IDC_TPOK,
       {{IDC_TPLIST, Area::FirstItem}}},
      {"list",
       "!listpanel Settings\nPick a setting.\nsel.cmd\nent.cmd\nChange\nnone\nColour\nSize",
       &hwndList,
       IDC_LISTLIST,
       2,
       IDC_LISTCLOSE,
       {{IDC_LISTDESCRIPTION, Area::Inside}, {IDC_LISTLIST, Area::FirstItem}}},
      {"editpath",
       "!editpath Search path\n/usr/local/bin;/usr/bin\nEdit the search path.",
       &hwndEditPath,
       IDC_EPLIST,
       2,
       IDC_EPSAVE,
       {{IDC_EPTEXT, Area::Whole}, {IDC_EPLIST, Area::FirstItem}}},
  };
  return v;
}

// Works out the part of a control to measure, in the control's own coordinates with y running
// down. FALSE when the control or its first item gives no rectangle, or when nothing is left after
// the edges are cut away; *prcl may be set even then, so callers must check the result.
bool AreaOf(HWND hwndCtl, Area area, RECTL* prcl) {
  RECTL rcl{};
  if (area == Area::FirstItem) {
    if (!WinTestItemRect(hwndCtl, 0, &rcl)) return false;
  } else {
    if (!WinTestGeometry(hwndCtl, &rcl)) return false;
    // Moves the control's rectangle to its own origin. RECTL's fields go left, bottom, right, top,
    // so a control from 10,40 to 110,60 becomes left 0, top 0, right 100, bottom 20.
    rcl = RECTL{0, rcl.yBottom - rcl.yTop, rcl.xRight - rcl.xLeft, 0};
  }
  LONG inset = area == Area::Whole ? 0 : 3;
  // A label loses 22 pixels on the left, for the circle, and 3 on the other sides: a 100 by 20
  // radio button is measured from x 22 to 97 and y 3 to 17.
  rcl.xLeft += area == Area::Label ? 22 : inset;
  rcl.xRight -= inset;
  rcl.yTop += inset;
  rcl.yBottom -= inset;
  *prcl = rcl;
  return rcl.xRight > rcl.xLeft && rcl.yBottom > rcl.yTop;
}

class Theme : public testing::TestWithParam<bool> {
 protected:
  // Both schemes share this one monitor, so a page left open by one test would still be there for
  // the next.
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor()); }
  void SetUp() override {
    WinTestAnswerMessageBoxes(TRUE);
    WinTestUseDarkPalette(GetParam());
    DrainAnswer();
  }
  void TearDown() override {
    WinTestUseDarkPalette(FALSE);
    DrainAnswer();
  }
};

TEST_P(Theme, EveryPageReads) {
  const char* pszScheme = GetParam() ? "dark" : "light";
  const std::string strShots =
      std::getenv("TOLVANE_KEEP_SHOTS") ? std::getenv("TOLVANE_KEEP_SHOTS") : "";
  for (const PageCase& pc : Cases()) {
    SCOPED_TRACE(std::string(pc.pszName) + " page, " + pszScheme + " scheme");
    SendMessage(pc.strCommand);
    // Without a list the handle alone is enough. With one, the items must be in as well, or there
    // would be no first item to measure.
    ASSERT_TRUE(PumpUntil(
        [&] { return *pc.phwnd && (!pc.idList || ItemCount(*pc.phwnd, pc.idList) == pc.nItems); }));
    Pump(80);
    HWND hwnd = *pc.phwnd;
    if (!strShots.empty())
      WinTestGrab(hwnd, (strShots + "/theme-" + pszScheme + "-" + pc.pszName + ".png").c_str());
    for (const Look& look : pc.vLooks) {
      HWND hwndCtl = WinWindowFromID(hwnd, look.id);
      RECTL rcl{};
      ASSERT_TRUE(AreaOf(hwndCtl, look.area, &rcl)) << "control " << look.id;
      ULONG ulText = 0, ulBack = 0;
      // The contrast comes in hundredths, so the 450 below is the 4.5:1 limit.
      LONG nContrast = WinTestContrast(hwndCtl, &rcl, &ulText, &ulBack);
      char sz[64];
      std::snprintf(sz, sizeof sz, "#%06lX on #%06lX", (unsigned long)ulText,
                    (unsigned long)ulBack);
      EXPECT_GE(nContrast, 450) << "control " << look.id << ": " << sz;
    }
    // The close command is posted, so it is handled only while the loop below pumps. The handle
    // must be 0 and the page's answer taken before the next row sends its request.
    WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(pc.idClose), 0);
    ASSERT_TRUE(PumpUntil([&] { return !*pc.phwnd; }));
    DrainAnswer();
  }
}

// The standing pages follow the desktop's palette: their captions read too.
TEST_P(Theme, StandingPagesRead) {
  struct {
    const char* pszName;
    const std::atomic<HWND>* phwnd;
    ULONG ulPage;
    ULONG idLabel;
  } aCases[] = {
      {"Sequence", &hwndSequence, ulSequenceId, IDC_SEQNAME},
      {"Application", &hwndApplication, ulApplicationId, IDC_APPMESSAGELABEL},
      {"Help", &hwndHelp, ulHelpPageId, IDC_HELPVERSION},
  };
  // These pages are open already, so each is only turned to, never requested or closed.
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::string(c.pszName) + (GetParam() ? ", dark" : ", light"));
    ASSERT_TRUE(*c.phwnd);
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(c.ulPage), 0);
    Pump(80);
    HWND hwndCtl = WinWindowFromID(*c.phwnd, c.idLabel);
    ULONG ulText = 0, ulBack = 0;
    LONG nContrast = WinTestContrast(hwndCtl, nullptr, &ulText, &ulBack);
    EXPECT_GE(nContrast, 450) << std::hex << ulText << " on " << ulBack;
  }
}

// The parameter is TRUE for dark; the names make tests such as Schemes/Theme.EveryPageReads/Dark.
INSTANTIATE_TEST_SUITE_P(Schemes, Theme, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& scheme) {
                           return scheme.param ? "Dark" : "Light";
                         });

}  // namespace
