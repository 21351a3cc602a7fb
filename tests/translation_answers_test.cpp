// Answers do not change with the language. Every kind of page that waits for
// an answer is asked for and answered by the same keys and clicks (controls
// found by their ids, never by their labels) under English, German and the
// pseudo-locale, the catalogue changed in between as a user's LANG would
// choose it: every answer, what the list of waiting pages says of each page
// and the recording of the run are byte for byte the English run's.
//
// The pages are made anew for each request, their template texts translated
// as they are made, so one monitor serves every language; the toolkit's own
// catalogue (its file dialogs) stays the one of the start, and the file
// dialogs are answered without being shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../displaymonitor/pagekinds.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/unattended/tolunattended.h"
#include "../platform/pm.h"
#include "../platform/toltr.h"
#include "support/harness.h"
#include "support/options.h"

namespace {

struct ANSWERCASE {
  const char* pszName;
  TOLPAGEKIND kind;
  std::string strRequest;
  ULONG idReady;  // a list that must hold nItems before the user acts; 0: none
  LONG nItems;
  std::function<void(HWND)> fnUser;      // what the user does on the page, by ids and keys
  std::optional<std::string> optAnswer;  // the English run's; none: the page gives no reply
};

void Keys(HWND hwnd, std::initializer_list<const char*> aKeys) {
  for (const char* psz : aKeys) EXPECT_TRUE(WinTestKey(hwnd, psz)) << psz;
}

// The keys go to the control, as after a click on it.
void KeysOn(HWND hwndDlg, ULONG id, std::initializer_list<const char*> aKeys) {
  HWND hwnd = WinWindowFromID(hwndDlg, id);
  WinSetFocus(HWND_DESKTOP, hwnd);
  Keys(hwnd, aKeys);
}

std::string Root() { return HarnessDirs_().strRoot; }

// Presses a button whose command opens a file dialog, which ends with OK and
// strPath chosen.
void ClickAndChoose(HWND hwndDlg, ULONG id, const std::string& strPath) {
  ULONG cBefore = WinTestLastFileDialog(nullptr, 0, nullptr, 0);
  WinTestAnswerFileDialogs(TRUE, strPath.c_str());
  EXPECT_TRUE(WinTestClick(hwndDlg, id));
  EXPECT_TRUE(PumpUntil([&] { return WinTestLastFileDialog(nullptr, 0, nullptr, 0) > cBefore; }))
      << "no file dialog";
  WinTestAnswerFileDialogs(FALSE, nullptr);
}

const std::vector<ANSWERCASE>& Cases() {
  static const std::vector<ANSWERCASE> v = {
      {"query, typed", TPK_QUERY, "!query Name\nold\nYour name?\nT", 0, 0,
       [](HWND h) {
         KeysOn(h, IDC_QUERYENTRY, {"Ctrl+A"});
         EXPECT_TRUE(WinTestType(WinWindowFromID(h, IDC_QUERYENTRY), "Ada Lovelace"));
         Keys(h, {"Return"});
       },
       "Ada Lovelace"},
      {"query, the default's bytes", TPK_QUERY, "!query Folder\n/opt/Größe/caf\xe9\nWhere?\nT", 0,
       0, [](HWND h) { Keys(h, {"Return"}); }, "/opt/Größe/caf\xe9"},
      {"query, a file browsed for", TPK_QUERY, "!query File\n\nWhich file?\nF", 0, 0,
       [](HWND h) {
         ClickAndChoose(h, IDC_QUERYBROWSE, Root() + "/Größe.txt");
         EXPECT_TRUE(WinTestClick(h, IDC_OK));  // Return would press Browse, which has the focus
       },
       Root() + "/Größe.txt"},
      {"choice", TPK_CHOICE, "!choice Größe\nWhich size?\nMittel\nKlein\nMittel\nGrößer", 0, 0,
       [](HWND h) {
         EXPECT_TRUE(WinTestClick(h, IDC_CHOICE1));
         Keys(h, {"Down", "Down", "Return"});
       },
       "Größer"},
      {"message", TPK_MESSAGE, "!message Note\nThe disk is ready.", 0, 0,
       [](HWND h) { Keys(h, {"Return"}); }, "OK"},
      {"okcancel, Return", TPK_OKCANCEL, "!okcancel Question\nProceed?", 0, 0,
       [](HWND h) { Keys(h, {"Return"}); }, "OK"},
      {"okcancel, Escape", TPK_OKCANCEL, "!okcancel Question\nProceed?", 0, 0,
       [](HWND h) { Keys(h, {"Escape"}); }, "Cancel"},
      {"okcancel, Cancel clicked", TPK_OKCANCEL, "!okcancel Frage\nWeiter mit Größe?", 0, 0,
       [](HWND h) { EXPECT_TRUE(WinTestClick(h, IDC_CANCEL)); }, "Cancel"},
      {"timedmsg", TPK_TIMEDMSG, "!timedmsg Wait\nSoon done.", 0, 0,
       [](HWND h) { Keys(h, {"Return"}); }, "OK"},
      {"checklist", TPK_CHECKLIST,
       "!checklist Fruit\nTick what you like.\nCatalog 7\napple\n!pear\nGröße", IDC_CHECKLIST, 3,
       [](HWND h) {
         // A click ticks pear and gives it the focus; Space unticks Größe.
         EXPECT_TRUE(WinTestClickItem(WinWindowFromID(h, IDC_CHECKLIST), 1));
         Keys(WinWindowFromID(h, IDC_CHECKLIST), {"Down", "Space"});
         EXPECT_TRUE(WinTestClick(h, IDC_CHECKOK));
       },
       "apple;pear"},
      {"checklist, all", TPK_CHECKLIST, "!checklist Fruit\nTick\nP\na\nb\nGröße", IDC_CHECKLIST, 3,
       [](HWND h) {
         EXPECT_TRUE(WinTestClick(h, IDC_CHECKALL));
         EXPECT_TRUE(WinTestClick(h, IDC_CHECKOK));
       },
       "a;b;Größe"},
      {"radiolist", TPK_RADIOLIST, "!radiolist Colour\nChoose one.\nPalette\nred\n!green\nGrün",
       IDC_RADIOLIST, 3,
       [](HWND h) {
         KeysOn(h, IDC_RADIOLIST, {"Down"});
         EXPECT_TRUE(WinTestClick(h, IDC_RADIOOK));
       },
       "Grün"},
      {"twopanel", TPK_TWOPANEL, "!twopanel Parts\nPick parts\nnone.cmd\n;Base\ncore\n!Größe",
       IDC_TPLIST, 3,
       [](HWND h) {
         EXPECT_TRUE(WinTestDoubleClickItem(WinWindowFromID(h, IDC_TPLIST), 2));
         EXPECT_TRUE(WinTestClick(h, IDC_TPOK));
       },
       ";Base#core#Größe"},
      {"twopanel, Escape", TPK_TWOPANEL, "!twopanel Parts\nPick parts\nnone.cmd\n;Base\ncore",
       IDC_TPLIST, 2, [](HWND h) { Keys(h, {"Escape"}); }, ""},
      {"editpath, saved", TPK_EDITPATH, "!editpath Search path\n/a;/b;/c\nEdit the directories.",
       IDC_EPLIST, 3,
       [](HWND h) {
         EXPECT_TRUE(WinTestClickItem(WinWindowFromID(h, IDC_EPLIST), 2));
         EXPECT_TRUE(WinTestClick(h, IDC_EPPROMOTE));
         EXPECT_TRUE(WinTestClick(h, IDC_EPSAVE));
       },
       "/a;/c;/b;"},
      {"editpath, a directory picked", TPK_EDITPATH, "!editpath Search path\n/a\nEdit them.",
       IDC_EPLIST, 1,
       [](HWND h) {
         // New puts the directory picked before the selected entry.
         EXPECT_TRUE(WinTestClickItem(WinWindowFromID(h, IDC_EPLIST), 0));
         ClickAndChoose(h, IDC_EPNEW, "/opt/Größe");
         EXPECT_TRUE(WinTestClick(h, IDC_EPSAVE));
       },
       "/opt/Größe;/a;"},
      {"editpath, Escape discards", TPK_EDITPATH, "!editpath Search path\n/a;/b\nEdit them.",
       IDC_EPLIST, 2,
       [](HWND h) {
         EXPECT_TRUE(WinTestClickItem(WinWindowFromID(h, IDC_EPLIST), 0));
         EXPECT_TRUE(WinTestClick(h, IDC_EPDELETE));
         Keys(h, {"Escape"});
       },
       "/a;/b"},
      // No reply; the recording has how it was closed, and its text.
      {"listpanel, an item looked at", TPK_LISTPANEL,
       "!listpanel Browse\nPick one to read of it.\nnone.cmd\nnone.cmd\nRead\nNo\none\nzwei",
       IDC_LISTLIST, 2,
       [](HWND h) {
         EXPECT_TRUE(WinTestClickItem(WinWindowFromID(h, IDC_LISTLIST), 1));
         EXPECT_TRUE(WinTestClick(h, IDC_LISTCLOSE));
       },
       std::nullopt},
  };
  return v;
}

// "ID<TAB>KIND<TAB>TITLE" lines and what follows them, without the ids, which
// count on over the languages.
std::string WithoutIds(const std::string& strList) {
  std::string str;
  size_t b = 0;
  while (b < strList.size()) {
    size_t e = strList.find('\n', b);
    if (e == std::string::npos) e = strList.size();
    std::string strLine = strList.substr(b, e - b);
    size_t iTab = strLine.find('\t');
    if (!strLine.empty() && strLine[0] != ' ' && iTab != std::string::npos)
      strLine = strLine.substr(iTab);
    str += strLine + "\n";
    b = e + 1;
  }
  return str;
}

struct RUN {
  std::vector<std::string> vAnswers;  // "name = [answer]"
  std::vector<std::string> vPending;  // what "!pending" said of each page
  std::string strRecording;
  std::vector<std::string>
      vUnmarked;  // pages whose default button lacked the pseudo-locale's markers
};

RUN RunLanguage(const char* pszLocale, const std::string& strTag) {
  RUN run;
  TolTrLoad((std::string(std::getenv("TOLVANE_BINARY_DIR")) + "/translations").c_str(), pszLocale);
  std::string strRecord = Root() + "/record." + strTag;
  EXPECT_EQ(Configure({"--record", strRecord}), -1);
  for (const ANSWERCASE& c : Cases()) {
    SCOPED_TRACE(strTag + ": " + c.pszName);
    const TOLPAGEKINDROW* prow = TolPageKindRow(c.kind);
    SendMessage(c.strRequest);
    HWND hwnd = 0;
    EXPECT_TRUE(PumpUntil([&] {
      hwnd = *prow->phwnd;
      return hwnd && (!c.idReady || LONGFROMMR(WinSendDlgItemMsg(hwnd, c.idReady, LM_QUERYITEMCOUNT,
                                                                 0, 0)) == c.nItems);
    })) << "the page did not open";
    if (!hwnd) continue;
    // The page's own posts (a first selection and what it starts) come in.
    PumpUntil([] { return WinQueryQueueCount() == 0; });
    run.vPending.push_back(WithoutIds(SendMessage("!pending")));
    if (ItemText(hwnd, prow->idDefault).rfind("[!! ", 0) != 0) run.vUnmarked.push_back(c.pszName);
    c.fnUser(hwnd);
    std::string strAnswer;
    if (c.optAnswer) {
      PumpUntil([] { return !NoReplyPending(); });
      strAnswer = WaitAnswer().value_or("<no answer>");
    }
    EXPECT_TRUE(PumpUntil([&] { return *prow->phwnd == 0; })) << "the page stayed";
    run.vAnswers.push_back(std::string(c.pszName) + " = [" + strAnswer + "]");
  }
  TolResetUnattended();
  run.strRecording = ReadFile(strRecord);
  return run;
}

class AnswersInEveryLanguage : public testing::Test {
 protected:
  void TearDown() override {
    TolResetUnattended();
    TolTrLoad("", "C");
  }
  static void SetUpTestSuite() {
    ASSERT_NE(std::getenv("TOLVANE_BINARY_DIR"), nullptr);
    ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  }
};

TEST_F(AnswersInEveryLanguage, EveryKindThatWaitsHasACase) {
  for (int k = 0; k < TPK_COUNT; k++) {
    if (!aTolPageRequests[k].fAnswers) continue;
    bool fCase = false;
    for (const ANSWERCASE& c : Cases()) fCase |= c.kind == k;
    EXPECT_TRUE(fCase) << aTolPageRequests[k].pszKeyword << " has no case";
  }
}

TEST_F(AnswersInEveryLanguage, AnswersPendingPagesAndTheRecordingAreTheEnglishRunsBytes) {
  WinTestAnswerMessageBoxes(TRUE);
  RUN en = RunLanguage("C.UTF-8", "en");
  ASSERT_STREQ(TolTrLanguage(), "");
  // What the English run answers is what the users were promised.
  ASSERT_EQ(en.vAnswers.size(), Cases().size());
  for (size_t i = 0; i < Cases().size(); i++) {
    const ANSWERCASE& c = Cases()[i];
    EXPECT_EQ(en.vAnswers[i], std::string(c.pszName) + " = [" + c.optAnswer.value_or("") + "]");
  }
  size_t cEntries = 0;
  for (size_t i = 0; (i = en.strRecording.find("\nanswer = ", i)) != std::string::npos; i++)
    cEntries++;
  EXPECT_EQ(cEntries, Cases().size()) << en.strRecording;

  struct {
    const char* pszLocale;
    const char* pszTag;
    const char* pszLanguage;
  } aLanguages[] = {{"de_DE.UTF-8", "de", "de"}, {"en_XA.UTF-8", "xa", "en_XA"}};
  for (const auto& l : aLanguages) {
    SCOPED_TRACE(l.pszTag);
    RUN run = RunLanguage(l.pszLocale, l.pszTag);
    ASSERT_STREQ(TolTrLanguage(), l.pszLanguage);
    // The pages were shown in the language, every one of them.
    if (std::string(l.pszTag) == "xa") {
      EXPECT_EQ(run.vUnmarked, std::vector<std::string>{});
    }
    EXPECT_EQ(run.vAnswers, en.vAnswers);
    EXPECT_EQ(run.vPending, en.vPending);
    EXPECT_EQ(run.strRecording, en.strRecording);
  }
  WinTestAnswerMessageBoxes(FALSE);
}

}  // namespace
