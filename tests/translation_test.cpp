// The monitor's own texts under the pseudo-translation, which lengthens
// every text and puts it between "[!! " and " !!]": every text a page shows
// that no script gave it carries the markers (an own text left unmarked
// for translation shows without them), and what the monitor reads back for
// the recording stays English.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/texts.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "../platform/toltr.h"
#include "support/harness.h"

namespace {

bool Marked(const std::string& str) {
  return str.size() > 8 && str.rfind("[!! ", 0) == 0 && str.compare(str.size() - 4, 4, " !!]") == 0;
}

// The program's name with its version is the same in every language.
bool Untranslatable(const std::string& str) {
  return str.empty() || str[0] == '#' || std::regex_search(str, std::regex("[0-9]+\\.[0-9]+"));
}

// Every control of the page's template whose text is neither empty nor one
// of the script's fields, as "id: text", when it lacks the markers.
std::vector<std::string> UnmarkedTexts(HWND hwndPage, ULONG idTemplate,
                                       const std::set<std::string>& setScript) {
  std::vector<std::string> v;
  PVOID pv = nullptr;
  if (DosGetResource(0, RT_DIALOG, idTemplate, &pv) != NO_ERROR) {
    v.push_back("template " + std::to_string(idTemplate) + " not found");
    return v;
  }
  const auto* pt = (const DLGTEMPLATE*)pv;
  for (ULONG i = 0; i < pt->nControls; i++) {
    ULONG id = pt->aControls[i].id;
    if (!WinWindowFromID(hwndPage, id)) continue;
    std::string str = ItemText(hwndPage, id);
    if (Untranslatable(str) || setScript.count(str) || Marked(str)) continue;
    v.push_back(std::to_string(id) + ": " + str);
  }
  DosFreeResource(pv);
  return v;
}

// Log lines stay in English whatever the language: the Log page's text, and
// each of its lines as the standing pages' message lines show the latest.
std::set<std::string> LogTexts() {
  std::string strLog = ItemText(hwndLog, IDC_LOGTEXT);
  std::set<std::string> set{strLog};
  size_t b = 0;
  while (b < strLog.size()) {
    size_t e = strLog.find('\n', b);
    if (e == std::string::npos) e = strLog.size();
    set.insert(strLog.substr(b, e - b));
    b = e + 1;
  }
  return set;
}

class PseudoLocale : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* pszBin = std::getenv("TOLVANE_BINARY_DIR");
    ASSERT_NE(pszBin, nullptr);
    TolTrLoad((std::string(pszBin) + "/translations").c_str(), "en_XA.UTF-8");
    ASSERT_STREQ(TolTrLanguage(), "en_XA");
    ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  }
};

TEST_F(PseudoLocale, StandingPagesAndTabsShowOnlyTranslatedTexts) {
  struct {
    const char* pszName;
    const std::atomic<HWND>* phwnd;
    ULONG idTemplate;
  } aPages[] = {{"Sequence", &hwndSequence, IDD_SEQUENCEPAGE},
                {"Application", &hwndApplication, IDD_APPLICATIONPAGE},
                {"Log", &hwndLog, IDD_LOGPAGE},
                {"Help", &hwndHelp, IDD_HELPPAGE}};
  ASSERT_TRUE(PumpUntil([&] { return hwndLog.load() != 0; }));
  for (const auto& page : aPages) {
    SCOPED_TRACE(page.pszName);
    ASSERT_TRUE(PumpUntil([&] { return page.phwnd->load() != 0; }));
    EXPECT_EQ(UnmarkedTexts(*page.phwnd, page.idTemplate, LogTexts()), std::vector<std::string>{});
  }
  for (const std::string& strTab : TabTexts()) EXPECT_TRUE(Marked(strTab)) << strTab;
}

// Each page kind asked for with texts of the script's own (the fields
// below): every other text on it is the monitor's and is translated.
TEST_F(PseudoLocale, EveryPageKindShowsOnlyTranslatedOwnTexts) {
  struct {
    const char* pszRequest;
    const std::atomic<HWND>* phwnd;
    ULONG idTemplate;
  } aCases[] = {
      {"!query QTitle\nqdefault\nQText?\nT", &hwndQuery, IDD_QUERYPAGE},
      {"!choice CTitle\nCText?\nc1\nc1\nc2", &hwndChoice, IDD_CHOICEPAGE},
      {"!message MTitle\nMText.", &hwndMessage, IDD_MESSAGEPAGE},
      {"!okcancel OTitle\nOText?", &hwndMessage, IDD_MESSAGEPAGE},
      {"!checklist KTitle\nKText\nKPrompt\nk1\n!k2", &hwndChecklist, IDD_CHECKLISTPAGE},
      {"!checklist KTitle", &hwndChecklist, IDD_CHECKLISTPAGE},
      {"!radiolist RTitle\nRText\nRPrompt\nr1\n!r2", &hwndRadiolist, IDD_RADIOLISTPAGE},
      {"!radiolist RTitle", &hwndRadiolist, IDD_RADIOLISTPAGE},
      {"!twopanel TTitle\nTText\nnone.cmd\n;Base\ncore", &hwndTwoPanel, IDD_TWOPANELPAGE},
      {"!editpath ETitle\n/a;/b\nEText", &hwndEditPath, IDD_EDITPATHPAGE},
      {"!listpanel LTitle\nLText\nnone.cmd\nnone.cmd\nLButton\nNo\nl1", &hwndList, IDD_LISTPAGE},
  };
  for (const auto& c : aCases) {
    std::string strRequest = c.pszRequest;
    SCOPED_TRACE(strRequest);
    std::set<std::string> setScript;
    size_t b = strRequest.find(' ') + 1;
    while (b <= strRequest.size()) {
      size_t e = strRequest.find('\n', b);
      if (e == std::string::npos) e = strRequest.size();
      setScript.insert(strRequest.substr(b, e - b));
      b = e + 1;
    }
    SendMessage(strRequest);
    ASSERT_TRUE(PumpUntil([&] { return c.phwnd->load() != 0; }));
    Pump(50);  // the page's fields are filled in behind its creation
    EXPECT_EQ(UnmarkedTexts(*c.phwnd, c.idTemplate, setScript), std::vector<std::string>{});
    std::string strLeft;
    ASSERT_TRUE(HarnessSettle(&strLeft)) << strLeft;
  }
}

// The log takes a message box's English text; the user reads it translated.
TEST_F(PseudoLocale, MessageBoxesAreTranslatedWithTheirArguments) {
  WinTestAnswerMessageBoxes(TRUE);
  ULONG cBefore = WinTestLastMessageBox(nullptr, 0);
  SendMessage("!choice CTitle\nCText?\nnowhere\nc1\nc2");
  ASSERT_TRUE(PumpUntil([&] { return WinTestLastMessageBox(nullptr, 0) > cBefore; }));
  char sz[1024] = "";
  WinTestLastMessageBox(sz, sizeof sz);
  std::string str = sz;
  EXPECT_TRUE(Marked(str)) << str;
  EXPECT_NE(str.find("Internal Error: Attempted to make nowhere the default"), std::string::npos)
      << str;
  WinTestAnswerMessageBoxes(FALSE);
}

// What the recording reads of a page is what the English run shows.
TEST_F(PseudoLocale, TemplateTextsReadBackInEnglish) {
  SendMessage("!checklist KTitle\nKText\nKPrompt\nk1");
  ASSERT_TRUE(PumpUntil([] { return hwndChecklist != 0; }));
  HWND hwndAll = WinWindowFromID(hwndChecklist, IDC_CHECKALL);
  EXPECT_TRUE(Marked(ItemText(hwndChecklist, IDC_CHECKALL)));
  EXPECT_EQ(TolUntranslatedText(hwndAll), "~All");
  // A text set after the template's is read back as it was set.
  WinSetWindowText(hwndAll, "~Every");
  EXPECT_EQ(TolUntranslatedText(hwndAll), "~Every");
  EXPECT_EQ(TolUntranslatedText(WinWindowFromID(hwndChecklist, IDC_CHECKINSTRUCTIONS)), "KText");
  // An own text set later shows translated and reads back in English, until
  // a text is set after it.
  TolSetTranslatedText(hwndAll, "Texts", szInstructions);
  EXPECT_TRUE(Marked(ItemText(hwndChecklist, IDC_CHECKALL)));
  EXPECT_EQ(TolUntranslatedText(hwndAll), "Processing, please wait.");
  WinSetWindowText(hwndAll, "~Every");
  EXPECT_EQ(TolUntranslatedText(hwndAll), "~Every");
}

}  // namespace
