// The sample kit fed with hostile data: sequence, catalogue and file names
// that are the monitor's own command words, catalogue entries whose paths
// lead out of their folders, missing and broken catalogues. The monitor
// must keep serving and log the names as text; nothing may be written
// outside the target folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolrexx.h"
#include "../platform/pm.h"
#include "support/commands.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string>& vKeywords = vCommandKeywords;

std::string Prog() { return HarnessDirs_().strProgram; }
std::string ProgFile(const std::string& strName) { return Prog() + "/" + strName; }

bool NoPageOpen() {
  return !hwndQuery && !hwndMessage && !hwndChoice && !hwndChecklist && !hwndRadiolist &&
         !hwndTwoPanel && !hwndList && !hwndEditPath;
}

std::vector<std::string> AppItems() {
  return ListItems(WinWindowFromID(hwndApplication, IDC_APPLIST));
}

// Every file below a folder, as paths relative to it.
std::vector<std::string> FilesBelow(const std::string& strDir) {
  std::vector<std::string> v;
  if (!fs::exists(strDir)) return v;
  for (const auto& e : fs::recursive_directory_iterator(strDir))
    v.push_back(e.path().lexically_relative(strDir).string());
  std::sort(v.begin(), v.end());
  return v;
}

// The monitor's own threads of this process, every script in one of its
// own: those with no name but the program's. (The toolkit names its
// threads, and keeps a pool of them for a while after use.)
std::string ThreadName(const fs::path& pathTask) {
  std::ifstream f(pathTask / "comm");
  std::string str;
  std::getline(f, str);
  return str;
}
size_t ThreadCount() {
  const std::string strProgram = ThreadName("/proc/self");
  size_t n = 0;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator("/proc/self/task", ec))
    n += ThreadName(e.path()) == strProgram;
  return n;
}

class KitHostile : public testing::Test {
 protected:
  static inline size_t cThreadsIdle = 0;

  static void SetUpTestSuite() {
    ASSERT_TRUE(CopyKit());
    ASSERT_TRUE(HarnessStartMonitor({"/n"}));
    Pump(200);
    cThreadsIdle = ThreadCount();
  }

  void TearDown() override {
    EXPECT_EQ(QuitsSeen(), 0u) << "the monitor was told to quit";
    EXPECT_TRUE(NoPageOpen()) << "a page was opened";
    ASSERT_TRUE(PumpUntil([] { return !fs::exists(ProgFile("context.dat")); }, 15000));
    // A script still running sends its last lines into the next test (the
    // list a finished install sends, for one).
    ASSERT_TRUE(PumpUntil([] { return ThreadCount() <= cThreadsIdle; }, 15000))
        << ThreadCount() << " threads, " << cThreadsIdle << " when idle: a script still runs";
  }

  size_t nLogStart = LoggedLines().size();
  bool WaitLogged(const std::string& strLine, ULONG ulMs = 15000) const {
    return PumpUntil(
        [&] {
          const std::vector<std::string>& v = LoggedLines();
          return std::find(v.begin() + (long)nLogStart, v.end(), strLine) != v.end();
        },
        ulMs);
  }
  bool LoggedContaining(const std::string& strPart) const {
    const std::vector<std::string>& v = LoggedLines();
    for (size_t i = nLogStart; i < v.size(); i++)
      if (v[i].find(strPart) != std::string::npos) return true;
    return false;
  }

  static void Run(const char* pszScript, const std::string& strArg) {
    char szBuf[256];
    ASSERT_TRUE(StartRexx(pszScript, strArg.c_str(), szBuf, sizeof szBuf));
  }
  static void AnswerQuery(const std::string& strAnswer) {
    ASSERT_TRUE(PumpUntil([] { return hwndQuery != 0; }, 10000)) << "no Query page";
    WinSetDlgItemText(hwndQuery, IDC_QUERYENTRY, strAnswer.c_str());
    ASSERT_TRUE(WinTestClick(hwndQuery, IDC_OK));
    ASSERT_TRUE(PumpUntil([] { return hwndQuery == 0; }));
  }
  static void AnswerMessage() {
    ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }, 10000)) << "no Message page";
    ASSERT_TRUE(WinTestClick(hwndMessage, IDC_OK));
    ASSERT_TRUE(PumpUntil([] { return hwndMessage == 0; }));
  }
  static void WriteCatalogue(const std::string& strText) {
    WriteFile(ProgFile("catalogue/catalogue.txt"), strText);
  }
};

TEST_F(KitHostile, SequenceFileNamesTitlesAndStepTextsThatAreCommandsStayText) {
  // A bad step makes the run name its file in the log.
  for (const std::string& kw : vKeywords) {
    WriteFile(ProgFile(kw + ".seq"), "TITLE " + kw + "\nBOGUS step\n");
    Run("tolbatch.cmd", "START " + kw + ".seq");
    EXPECT_TRUE(WaitLogged(kw + ".seq, line 2: unknown step \"BOGUS\".")) << kw;
  }
  // A run whose title and application names are command words.
  std::string strSeq = "TITLE !quit\nTARGET hostile\n";
  for (const std::string& kw : vKeywords) strSeq += "APP " + kw + "\nLOG as text: " + kw + "\n";
  WriteFile(ProgFile("Hostile.seq"), strSeq);
  Run("tolbatch.cmd", "START Hostile.seq");
  const std::string strSteps = std::to_string(2 * vKeywords.size());
  ASSERT_TRUE(
      WaitLogged("Sequence \"!quit\" finished after " + strSteps + " of " + strSteps + " steps."));
  for (size_t i = 0; i < vKeywords.size(); i++) {
    const std::string& kw = vKeywords[i];
    EXPECT_TRUE(WaitLogged("Step " + std::to_string(2 * i + 1) + ": working on " + kw + ".", 100))
        << kw;
    EXPECT_TRUE(WaitLogged("as text: " + kw, 100)) << kw;
  }
  // The monitor still serves.
  SendMessage("still here");
  EXPECT_TRUE(WaitLogged("still here"));
  for (const std::string& kw : vKeywords) fs::remove(ProgFile(kw + ".seq"));
  fs::remove(ProgFile("Hostile.seq"));
}

TEST_F(KitHostile, ALogStepTheMonitorCannotTakeFailsTheRun) {
  WriteFile(ProgFile("Big.seq"),
            "TARGET big\nLOG short\nLOG " + std::string(60001, 'x') + "\nLOG never logged\n");
  Run("tolbatch.cmd", "START Big.seq");
  ASSERT_TRUE(WaitLogged("Sequence \"Big\" failed after 1 of 3 steps."));
  EXPECT_TRUE(WaitLogged("Step 2 failed: its text of 60001 characters was not logged (error 4)."));
  EXPECT_TRUE(WaitLogged("short", 100));
  EXPECT_FALSE(LoggedContaining("never logged"));
  fs::remove(ProgFile("Big.seq"));
}

// Step paths that lead out through symbolic links fail their step when it
// is about to use them; nothing reaches the place the link leads to.
TEST_F(KitHostile, StepPathsThatLeadOutThroughLinksFailTheRun) {
  const std::string strOutside = HarnessDirs_().strRoot + "/seq-outside";
  const std::string strTarget = ProgFile("linked");
  fs::create_directories(strOutside);
  WriteFile(strOutside + "/secret.txt", "secret\n");
  fs::create_directories(strTarget);
  if (!fs::is_symlink(strTarget + "/sub")) fs::create_symlink(strOutside, strTarget + "/sub");
  if (!fs::is_symlink(ProgFile("leak"))) fs::create_symlink(strOutside, ProgFile("leak"));
  struct Case {
    const char* pszStep;
    std::string strLine;
  } aCases[] = {
      {"COPY files/viewer.cfg sub/viewer.cfg",
       "Step 1 failed: " + strTarget + "/sub/viewer.cfg leads outside " + strTarget + "."},
      {"WRITE sub/note.txt hello",
       "Step 1 failed: " + strTarget + "/sub/note.txt leads outside " + strTarget + "."},
      {"MKDIR sub/deeper",
       "Step 1 failed: " + strTarget + "/sub/deeper leads outside " + strTarget + "."},
      {"UNPACK archives/viewer.tar.gz sub",
       "Step 1 failed: " + strTarget + "/sub leads outside " + strTarget + "."},
      {"COPY leak/secret.txt stolen.txt",
       "Step 1 failed: " + Prog() + "/leak/secret.txt leads outside " + Prog() + "."},
      {"COPY /etc/hostname stolen.txt",
       "Linked.seq, line 2: the path \"/etc/hostname\" must be relative."},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszStep);
    nLogStart = LoggedLines().size();
    WriteFile(ProgFile("Linked.seq"), std::string("TARGET linked\n") + c.pszStep + "\n");
    Run("tolbatch.cmd", "START Linked.seq");
    EXPECT_TRUE(WaitLogged(c.strLine)) << c.strLine;
    ASSERT_TRUE(PumpUntil([] { return !fs::exists(ProgFile("context.dat")); }, 15000));
    EXPECT_EQ(FilesBelow(strOutside), std::vector<std::string>{"secret.txt"});
    EXPECT_EQ(FilesBelow(strTarget), std::vector<std::string>{"sub"});
  }
  fs::remove(ProgFile("Linked.seq"));
}

TEST_F(KitHostile, CatalogueAndFileNamesThatAreCommandsStayText) {
  std::string strCatalogue, strFiles;
  for (const std::string& kw : vKeywords) {
    WriteFile(ProgFile("catalogue/hostile/" + kw), kw + " file\n");
    strFiles += " " + kw;
  }
  for (const std::string& kw : vKeywords)
    strCatalogue += "Name: " + kw + "\nFolder: hostile\nVersion: 1.0\nFiles:" + strFiles +
                    "\nDescription: " + kw + "\n\n";
  WriteCatalogue(strCatalogue);
  std::vector<std::string> vSorted = vKeywords;
  std::sort(vSorted.begin(), vSorted.end());
  Run("ApplicationEd.cmd", "INIT");
  ASSERT_TRUE(PumpUntil(
      [&] {
        std::vector<std::string> v = AppItems();
        std::sort(v.begin(), v.end());
        return v == vSorted;
      },
      10000));

  const std::string strTarget = HarnessDirs_().strRoot + "/hostile-apps/quit";
  Run("ApplicationEd.cmd", "INSTALL !quit");
  AnswerQuery(strTarget);
  AnswerMessage();  // "Install !quit 1.0 into ...?"
  ASSERT_TRUE(WaitLogged("Installed !quit 1.0 in " + strTarget, 30000));
  EXPECT_TRUE(WaitLogged("Installing !quit 1.0 into " + strTarget, 100));
  for (const std::string& kw : vKeywords) {
    EXPECT_TRUE(WaitLogged("Copied " + kw, 100)) << kw;
    EXPECT_EQ(ReadFile(strTarget + "/" + kw), kw + " file\n") << kw;
  }
  SendMessage("still here");
  EXPECT_TRUE(WaitLogged("still here"));
}

// Entries whose paths leave their folders. Those that show in the text are
// refused when the catalogue is read; those that only show on the disk
// (symbolic links) when the install is about to start. Either way nothing
// is written, inside the target or outside it.
TEST_F(KitHostile, CataloguePathsThatLeaveTheirFolderAreRefused) {
  const std::string strSandbox = HarnessDirs_().strRoot + "/sandbox";
  const std::string strOutside = strSandbox + "/outside";
  WriteFile(strOutside + "/secret.txt", "secret\n");
  WriteFile(ProgFile("catalogue/good/README.txt"), "good\n");
  WriteFile(ProgFile("catalogue/good/sub/x.txt"), "x\n");
  WriteFile(ProgFile("catalogue/linkout/README.txt"), "readme\n");
  fs::create_symlink(strOutside + "/secret.txt", ProgFile("catalogue/linkout/leak.txt"));
  fs::create_symlink(strOutside, ProgFile("catalogue/linkdir"));

  struct Case {
    const char* pszName;
    const char* pszFolder;
    const char* pszFiles;
    bool fLinkedTarget;      // the target holds "sub", a link to the outside folder
    std::string strRefused;  // the log line's reason when the catalogue is read
    std::string strFailed;   // the reason when the install is about to start
  } aCases[] = {
      {"Climber", "../../../etc", "README.txt", false,
       "Folder \"../../../etc\" must not contain \"..\", \".\" or empty parts", ""},
      {"Rooted", "/etc", "README.txt", false, "Folder \"/etc\" must be a relative path", ""},
      {"Escaper", "good", "README.txt ../escape.txt", false,
       "Files entry \"../escape.txt\" must not contain \"..\", \".\" or empty parts", ""},
      {"Absolute", "good", "/etc/hostname", false,
       "Files entry \"/etc/hostname\" must be a relative path", ""},
      {"Sneaky", "good", "sub/../../x.txt", false,
       "Files entry \"sub/../../x.txt\" must not contain \"..\", \".\" or empty parts", ""},
      {"Homeward", "~", "README.txt", false, "Folder \"~\" must be a relative path", ""},
      {"LinkOut", "linkout", "README.txt leak.txt", false, "",
       "The file \"leak.txt\" is not a file inside " + ProgFile("catalogue/linkout") + "."},
      {"LinkDir", "linkdir", "secret.txt", false, "",
       "The catalogue folder \"linkdir\" is not a folder inside " + ProgFile("catalogue") + "."},
      {"TargetLink", "good", "README.txt sub/x.txt", true, "",
       "The file \"sub/x.txt\" would be written outside " + strSandbox + "/TargetLink."},
  };
  std::string strCatalogue = "# hostile entries\n\n";
  int nLine = 2;
  std::vector<int> vLines;
  for (const Case& c : aCases) {
    nLine++;
    vLines.push_back(nLine);
    strCatalogue += std::string("Name: ") + c.pszName + "\nFolder: " + c.pszFolder +
                    "\nVersion: 1.0\nFiles: " + c.pszFiles + "\n\n";
    nLine += 4;
  }
  strCatalogue += "Name: Fine\nFolder: good\nVersion: 1.0\nFiles: README.txt sub/x.txt\n";
  WriteCatalogue(strCatalogue);

  Run("ApplicationEd.cmd", "INIT");
  std::vector<std::string> vListed = {"Fine"};
  for (const Case& c : aCases)
    if (c.strRefused.empty()) vListed.push_back(c.pszName);
  std::sort(vListed.begin(), vListed.end());
  ASSERT_TRUE(PumpUntil([&] { return AppItems() == vListed; }, 10000));
  for (size_t i = 0; i < std::size(aCases); i++) {
    const Case& c = aCases[i];
    if (c.strRefused.empty()) continue;
    EXPECT_TRUE(WaitLogged(std::string("Catalogue entry \"") + c.pszName + "\" (line " +
                           std::to_string(vLines[i]) + ") refused: " + c.strRefused + "."))
        << c.pszName;
  }

  for (size_t i = 0; i < std::size(aCases); i++) {
    const Case& c = aCases[i];
    SCOPED_TRACE(c.pszName);
    const std::string strTarget = strSandbox + "/" + c.pszName;
    if (c.fLinkedTarget) {
      fs::create_directories(strTarget);
      fs::create_symlink(strOutside, strTarget + "/sub");
    }
    std::vector<std::string> vBefore = FilesBelow(strSandbox);
    nLogStart = LoggedLines().size();
    Run("ApplicationEd.cmd", std::string("INSTALL ") + c.pszName);
    if (!c.strRefused.empty()) {
      EXPECT_TRUE(WaitLogged(std::string("Catalogue entry \"") + c.pszName + "\" (line " +
                             std::to_string(vLines[i]) + ") refused: " + c.strRefused + "."));
      Pump(200);
      EXPECT_TRUE(NoPageOpen());
    } else {
      AnswerQuery(strTarget);
      AnswerMessage();  // the confirmation
      AnswerMessage();  // what went wrong
      EXPECT_TRUE(WaitLogged(std::string("Installing ") + c.pszName + " failed: " + c.strFailed));
      // The script ends with the description; only then may the next one
      // ask for a page, or the answer meant for it could go to this one.
      EXPECT_TRUE(PumpUntil([&] {
        return ItemText(hwndApplication, IDC_APPDESCRIPTION)
                   .rfind(std::string(c.pszName) + " 1.0", 0) == 0;
      }));
    }
    EXPECT_EQ(FilesBelow(strSandbox), vBefore) << "something was written";
    EXPECT_FALSE(fs::exists(strSandbox + "/escape.txt"));
  }
  // The sound entry beside them installs.
  nLogStart = LoggedLines().size();
  Run("ApplicationEd.cmd", "INSTALL Fine");
  AnswerQuery(strSandbox + "/Fine");
  AnswerMessage();
  ASSERT_TRUE(WaitLogged("Installed Fine 1.0 in " + strSandbox + "/Fine", 30000));
  EXPECT_EQ(FilesBelow(strSandbox + "/Fine"),
            (std::vector<std::string>{"README.txt", "sub", "sub/x.txt"}));
  EXPECT_EQ(ReadFile(strOutside + "/secret.txt"), "secret\n");
  EXPECT_EQ(FilesBelow(strOutside), (std::vector<std::string>{"secret.txt"}));
}

// A catalogue that cannot be used is said in the log, and so on the
// Application page's message line, instead of an empty list without a word.
TEST_F(KitHostile, AMissingOrBrokenCatalogueIsReported) {
  const std::string strFile = ProgFile("catalogue/catalogue.txt");
  struct Case {
    const char* pszRow;
    std::string strContent;  // empty: no file at all
    std::string strLine;
  } aCases[] = {
      {"missing", "", "The catalogue " + strFile + " is missing: no application can be listed."},
      {"empty", "# nothing here\n",
       "The catalogue " + strFile + " holds no application: it is empty or not a catalogue."},
      {"garbage",
       std::string("\x7f"
                   "ELF\x01\x01\x01",
                   7) +
           "\n",
       "Catalogue entry \"\" (line 1) refused: line 1 is no \"Key: value\" line."},
      {"unknown key", "Name: Odd\nFolder: good\nVersion: 1\nColour: red\n",
       "Catalogue entry \"Odd\" (line 1) refused: line 4 has the unknown key \"Colour\" (the keys "
       "are Name, Folder, Version, Source, Files and Description)."},
      {"unknown key in another case", "name: Odd\n  SUMMARY : short\nFolder: good\nVersion: 1\n",
       "Catalogue entry \"Odd\" (line 1) refused: line 2 has the unknown key \"SUMMARY\" (the keys "
       "are Name, Folder, Version, Source, Files and Description)."},
      {"no version", "Name: Bare\nFolder: good\n",
       "Catalogue entry \"Bare\" (line 1) refused: it has no Version."},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pszRow);
    fs::remove(strFile);
    if (!c.strContent.empty()) WriteCatalogue(c.strContent);
    nLogStart = LoggedLines().size();
    Run("ApplicationEd.cmd", "REFRESH");
    EXPECT_TRUE(WaitLogged(c.strLine)) << c.strLine;
    EXPECT_TRUE(PumpUntil([&] { return ItemText(hwndApplication, IDC_APPMESSAGE) == c.strLine; }))
        << ItemText(hwndApplication, IDC_APPMESSAGE);
    EXPECT_TRUE(AppItems().empty());
  }
}

}  // namespace
