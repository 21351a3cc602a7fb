// The catalogue reader on files that lrelease writes from small catalogues
// made here: lookups by context and English text, the language taken from
// a locale name, and translations that are never used.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../platform/toltr.h"
#include "support/harness.h"
#include "tolclient.h"

namespace {

const char szTs[] = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Page</name>
    <message><source>~Cancel</source><translation>~Abbrechen</translation></message>
    <message><source>%d items</source><translation>%d Einträge</translation></message>
    <message><source>%s of %d</source><translation>%d von %s</translation></message>
    <message><source>Saved as %s.</source><translation>Gespeichert als %s%s.</translation></message>
    <message><source>Unfinished</source><translation type="unfinished"></translation></message>
    <message><source>Star</source><translation>Stern &#x1F31F;</translation></message>
</context>
<context>
    <name>Other</name>
    <message><source>~Cancel</source><translation>Abbruch</translation></message>
</context>
<context>
    <name>Refusal</name>
    <message><source>out of memory</source><translation>kein Speicher mehr frei</translation></message>
    <message><source>a %s page is already open</source><translation>eine %s-Seite ist bereits offen</translation></message>
    <message><source>no page waits for an answer with the id %s</source><translation>keine Seite mit der ID %s wartet auf eine Antwort</translation></message>
    <message><source>&quot;%s&quot; is not one of the choices (%s)</source><translation>„%s“ ist keine der Auswahlmöglichkeiten (%s)</translation></message>
    <message><source>&quot;%s&quot; is not an item of this list</source><translation>„%s“ ist kein Eintrag dieser Liste</translation></message>
</context>
</TS>
)";

class Catalogue : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    strDir = HarnessDirs_().strRoot + "/catalogues";
    std::filesystem::create_directories(strDir);
    std::ofstream(strDir + "/fixture.ts") << szTs;
    std::string strCmd = "/usr/lib/qt6/bin/lrelease -silent " + strDir + "/fixture.ts -qm " +
                         strDir + "/tolvane_de.qm";
    ASSERT_EQ(std::system(strCmd.c_str()), 0);
    // A file that is no catalogue, and one cut short in its messages.
    std::ofstream(strDir + "/tolvane_fr.qm") << "not a catalogue";
    std::ifstream in(strDir + "/tolvane_de.qm", std::ios::binary);
    std::string strQm((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(strDir + "/tolvane_nl.qm", std::ios::binary) << strQm.substr(0, strQm.size() - 9);
  }
  static std::string strDir;
};
std::string Catalogue::strDir;

TEST_F(Catalogue, TheLanguageComesFromTheLocaleName) {
  struct {
    const char* pszLocale;
    const char* pszLanguage;
  } aCases[] = {
      {"de_DE.UTF-8", "de"},
      {"de_AT.UTF-8@euro", "de"},
      {"de", "de"},
      {"C", ""},
      {"C.UTF-8", ""},
      {"POSIX", ""},
      {"", ""},
      {"fr_FR.UTF-8", ""},
      {"nl_NL.UTF-8", ""},
      {"ja_JP.UTF-8", ""},
  };
  for (const auto& c : aCases) {
    TolTrLoad(strDir.c_str(), c.pszLocale);
    EXPECT_STREQ(TolTrLanguage(), c.pszLanguage) << c.pszLocale;
  }
}

TEST_F(Catalogue, LooksUpByContextAndEnglishText) {
  TolTrLoad(strDir.c_str(), "de_DE.UTF-8");
  struct {
    const char* pszContext;
    const char* pszText;
    const char* pszShown;
  } aCases[] = {
      {"Page", "~Cancel", "~Abbrechen"},
      {"Other", "~Cancel", "Abbruch"},
      {"Nowhere", "~Cancel", "~Cancel"},
      {"Page", "%d items", "%d Einträge"},
      // Other conversions than the English text's would read arguments
      // that were never passed.
      {"Page", "%s of %d", "%s of %d"},
      {"Page", "Saved as %s.", "Saved as %s."},
      {"Page", "Unfinished", "Unfinished"},
      {"Page", "Star", "Stern \xf0\x9f\x8c\x9f"},
      {"Page", "", ""},
  };
  for (const auto& c : aCases)
    EXPECT_STREQ(TolTr(c.pszContext, c.pszText), c.pszShown) << c.pszText;
  EXPECT_STREQ(TolTrTemplate(400, "~Cancel"), "~Cancel");
}

// The monitor's reasons come in English; the client shows a fixed one by
// its translation and one made with values from its text's template, the
// values as they came (a "%" in one is no conversion).
TEST_F(Catalogue, RefusalReasonsAreShownTranslated) {
  TolTrLoad(strDir.c_str(), "de_DE.UTF-8");
  struct {
    const char* pszReason;
    const char* pszShown;
  } aCases[] = {
      {"out of memory", "kein Speicher mehr frei"},
      {"a query page is already open", "eine query-Seite ist bereits offen"},
      {"no page waits for an answer with the id 12",
       "keine Seite mit der ID 12 wartet auf eine Antwort"},
      {"no page waits for an answer with the id %n%s",
       "keine Seite mit der ID %n%s wartet auf eine Antwort"},
      // Two values, each up to the text that follows it; an empty one.
      {"\"Full\" is not one of the choices (\"Typical\", \"Minimal\")",
       "„Full“ ist keine der Auswahlmöglichkeiten (\"Typical\", \"Minimal\")"},
      {"\"\" is not an item of this list", "„“ ist kein Eintrag dieser Liste"},
      // Only like a template, or with text after its end: as it came.
      {"a page is already open", "a page is already open"},
      {"\"x\" is not one of the choices", "\"x\" is not one of the choices"},
      {"a query page is already open!", "a query page is already open!"},
      {"the page could not be built", "the page could not be built"},
      {"", ""},
  };
  for (const auto& c : aCases) EXPECT_STREQ(TolClientShownReason(c.pszReason), c.pszShown);
  TolTrLoad(strDir.c_str(), "C");
  EXPECT_STREQ(TolClientShownReason("a query page is already open"),
               "a query page is already open");
}

// No catalogue, one that is none (fr) or is cut short (nl), or the C locale:
// English.
TEST_F(Catalogue, EnglishWithoutAUsableCatalogue) {
  for (const char* pszLocale : {"fr_FR.UTF-8", "nl_NL.UTF-8", "C", "de_DE.UTF-8"}) {
    TolTrLoad(pszLocale[0] == 'd' ? (strDir + "/missing").c_str() : strDir.c_str(), pszLocale);
    EXPECT_STREQ(TolTr("Page", "~Cancel"), "~Cancel") << pszLocale;
    EXPECT_FALSE(TolTrRightToLeft());
  }
}

}  // namespace
