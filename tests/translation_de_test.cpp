// The pages in German: every button of every page has a letter of its own
// that Alt presses (the translations keep the mnemonics apart), and the
// OK/Cancel page's "Abbrechen", pressed by its letter, answers Cancel.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "../platform/toltr.h"
#include "support/harness.h"

namespace {

// The German catalog is loaded and the monitor started once, and both tests run on that one
// monitor. A test sends a request, pumps until the page's handle is set and then reads the live
// controls, so the texts it checks are those of the running page.
class German : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* pszBin = std::getenv("TOLVANE_BINARY_DIR");
    // Checked before the path is built, since a std::string made from a null pointer is undefined.
    ASSERT_NE(pszBin, nullptr);
    TolTrLoad((std::string(pszBin) + "/translations").c_str(), "de_DE.UTF-8");
    // Stops the suite when the catalog did not take effect; the letters checked below would then
    // be those of another language.
    ASSERT_STREQ(TolTrLanguage(), "de");
    ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  }
};

// The letters of the page's visible buttons, each once; "" when so, else
// what is wrong.
std::string MnemonicFaults(HWND hwndPage, ULONG idTemplate) {
  // Walks the template for the ids but asks the live windows for text, visibility and letter, so
  // translated texts are judged. With two buttons on "a", the second adds its text and "a taken; "
  // to the result.
  std::string strFaults;
  PVOID pv = nullptr;
  if (DosGetResource(0, RT_DIALOG, idTemplate, &pv) != NO_ERROR) return "no template";
  const auto* pt = (const DLGTEMPLATE*)pv;
  std::set<ULONG> setTaken;
  for (ULONG i = 0; i < pt->nControls; i++) {
    const DLGCONTROL& ctl = pt->aControls[i];
    HWND hwnd = WinWindowFromID(hwndPage, ctl.id);
    // Hidden buttons are passed over, so they may share a letter with a visible one.
    if (!hwnd || std::strcmp(ctl.pszClass, WC_BUTTON) != 0 || !WinIsWindowVisible(hwnd)) continue;
    if (ctl.pszText && ctl.pszText[0] == '#') continue;  // a picture
    std::string strText = ItemText(hwndPage, ctl.id);
    ULONG ulLetter = WinTestMnemonic(hwnd);
    if (!ulLetter)
      strFaults += "\"" + strText + "\" has no letter; ";
    else if (!setTaken.insert(ulLetter).second)
      strFaults += "\"" + strText + "\": " + std::string(1, (char)ulLetter) + " taken; ";
  }
  // Freed only after the loop, because pt points into the resource.
  DosFreeResource(pv);
  return strFaults;
}

TEST_F(German, EveryButtonHasALetterOfItsOwn) {
  struct {
    const char* pszRequest;  // empty: a standing page
    const std::atomic<HWND>* phwnd;
    ULONG idTemplate;
  } aCases[] = {
      {"", &hwndSequence, IDD_SEQUENCEPAGE},
      {"", &hwndApplication, IDD_APPLICATIONPAGE},
      {"", &hwndLog, IDD_LOGPAGE},
      {"", &hwndHelp, IDD_HELPPAGE},
      {"!query Name\nold\nYour name?\nF", &hwndQuery, IDD_QUERYPAGE},
      {"!okcancel Frage\nWeiter?", &hwndMessage, IDD_MESSAGEPAGE},
      {"!checklist Obst\nWas?\nKatalog\napfel\n!birne", &hwndChecklist, IDD_CHECKLISTPAGE},
      {"!radiolist Farbe\nWelche?\nPalette\nrot\n!blau", &hwndRadiolist, IDD_RADIOLISTPAGE},
      {"!twopanel Teile\nWelche?\nnone.cmd\n;Basis\nkern", &hwndTwoPanel, IDD_TWOPANELPAGE},
      {"!editpath Pfad\n/a;/b\nBearbeiten.", &hwndEditPath, IDD_EDITPATHPAGE},
      {"!listpanel Liste\nEine?\nnone.cmd\nnone.cmd\nÄndern\nNo\neins", &hwndList, IDD_LISTPAGE},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.idTemplate);
    if (*c.pszRequest) SendMessage(c.pszRequest);
    ASSERT_TRUE(PumpUntil([&] { return c.phwnd->load() != 0; }));
    Pump(50);
    EXPECT_EQ(MnemonicFaults(*c.phwnd, c.idTemplate), "");
    std::string strLeft;
    // The page must be gone before the next case: "!okcancel" and the others set shared handles,
    // and one still set would end the next wait too early.
    ASSERT_TRUE(HarnessSettle(&strLeft)) << strLeft;
  }
}

TEST_F(German, AbbrechenPressedByItsLetterAnswersCancel) {
  SendMessage("!okcancel Frage\nWeiter?");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  HWND hwndCancel = WinWindowFromID(hwndMessage, IDC_CANCEL);
  EXPECT_EQ(ItemText(hwndMessage, IDC_CANCEL), "~Abbrechen");
  ULONG ulLetter = WinTestMnemonic(hwndCancel);
  // The letter is reported in lower case although the text has "~A".
  ASSERT_EQ(ulLetter, (ULONG)'a');
  ASSERT_TRUE(WinTestKey(hwndMessage, "Alt+a"));
  EXPECT_EQ(WaitAnswer().value_or("<none>"), "Cancel");
}

}  // namespace
