// The command table: which message each text becomes. The dispatcher is run
// directly and the main queue read without handling, so every post is seen
// exactly as the main loop would get it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "../displaymonitor/pagekinds.h"
#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/tolinit.h"
#include "../displaymonitor/tolutil/handles.h"
#include "../displaymonitor/tolutil/post.h"
#include "../platform/pm.h"
#include "support/harness.h"
#include "tolclient.h"

namespace {

struct Post {
  ULONG msg;
  std::string strText;
  LONG lMp2;
};

// Runs the dispatcher on a copy of the message and takes the one post it made.
Post Dispatch(const std::string& strMsg) {
  std::string strBuf = strMsg;
  ProcessMessage(strBuf.data());
  QMSG qmsg;
  Post post{WM_NULL, "", 0};
  if (WinWaitMsg(hab, &qmsg, 500)) {
    post.msg = qmsg.msg;
    if (qmsg.msg != WM_QUIT && qmsg.mp1) {
      post.strText = (const char*)qmsg.mp1;
      std::free(qmsg.mp1);
    }
    post.lMp2 = (LONG)LONGFROMMP(qmsg.mp2);
  }
  EXPECT_EQ(WinQueryQueueCount(), 0u) << "one message, one post: " << strMsg;
  return post;
}

// Keywords match by prefix in table order: each one that begins with an
// earlier keyword is never reached. Listed as "later (after earlier)".
std::vector<std::string> Unreachable(const std::vector<std::string>& v) {
  std::vector<std::string> vOut;
  for (size_t j = 0; j < v.size(); j++)
    for (size_t i = 0; i < j; i++)
      if (v[j].compare(0, v[i].size(), v[i]) == 0) vOut.push_back(v[j] + " (after " + v[i] + ")");
  return vOut;
}

std::string SourceFile(const char* pszPath) {
  const char* pszRoot = std::getenv("TOLVANE_SOURCE_DIR");
  return pszRoot ? ReadFile(std::string(pszRoot) + "/" + pszPath) : "";
}

// The keywords that a text offers as words of their own: "!name" followed by
// anything but a letter.
std::vector<std::string> Missing(const std::string& strText,
                                 const std::vector<std::string>& vKeywords) {
  std::vector<std::string> v;
  for (const std::string& kw : vKeywords)
    if (!std::regex_search(strText, std::regex(kw + "([^a-z]|$)"))) v.push_back(kw);
  return v;
}

}  // namespace

TEST(CommandTable, AKeywordThatBeginsWithAnEarlierOneIsFound) {
  struct Case {
    std::vector<std::string> v;
    std::vector<std::string> vUnreachable;
  } aCases[] = {
      {{"!log", "!logx"}, {"!logx (after !log)"}},
      {{"!logx", "!log"}, {}},  // the longer one first: both are reached
      {{"!a", "!b", "!ab", "!a"}, {"!ab (after !a)", "!a (after !a)"}},
      {{"!query", "!quit"}, {}},
  };
  for (const Case& c : aCases) EXPECT_EQ(Unreachable(c.v), c.vUnreachable) << c.v.front();
  EXPECT_EQ(Unreachable(TolCommandKeywords()), std::vector<std::string>{});
}

TEST(CommandTable, EveryPageKindRowStandsAtItsKindAndIsComplete) {
  for (int k = 0; k < TPK_COUNT; k++) {
    const TOLPAGEKINDROW& row = aTolPageKinds[k];
    const char* pszKeyword = aTolPageRequests[k].pszKeyword;
    EXPECT_EQ(row.kind, (TOLPAGEKIND)k) << pszKeyword;
    EXPECT_EQ(pszKeyword[0], '!');
    EXPECT_EQ(TolFindPageKind(TolPageKindName((TOLPAGEKIND)k)), k) << pszKeyword;
    EXPECT_EQ(TolFindPageRequest((std::string(pszKeyword) + " T").c_str()), &row) << pszKeyword;
    EXPECT_TRUE(row.msg && row.pfnInsert && row.phwnd && row.idTemplate && row.idDefault &&
                row.idClose && row.pszName && row.pfnAnswer && row.pfnDescribe)
        << pszKeyword;
    // The kinds that share a window share a message, and only those.
    for (int j = 0; j < k; j++)
      EXPECT_EQ(aTolPageKinds[j].msg == row.msg, aTolPageKinds[j].phwnd == row.phwnd)
          << pszKeyword << " and " << aTolPageRequests[j].pszKeyword;
  }
  for (int slot = 0; slot < TPS_COUNT; slot++)
    ASSERT_NE(TolPageSlotRow((TOLPAGESLOT)slot), nullptr) << "slot " << slot;
  EXPECT_EQ(TolFindPageRequest("!quit"), nullptr);
}

TEST(CommandTable, TheClientBindsExactlyThePageRequestsThatAnswer) {
  struct Case {
    const char* pszMsg;
    int fPage;
  } aCases[] = {
      {"!query T\nD\nP\nD", 1}, {"!radiolist T", 1}, {"!okcancel", 1},     {"!listpanel a\nb", 0},
      {"!dialogwait", 0},       {"!log !query", 0},  {"!bound !query", 0}, {"query", 0},
  };
  for (const Case& c : aCases)
    EXPECT_EQ(TolClientIsPageRequest(c.pszMsg, std::strlen(c.pszMsg)), c.fPage) << c.pszMsg;
  for (const TOLPAGEREQUEST& req : aTolPageRequests)
    EXPECT_EQ(TolClientIsPageRequest(req.pszKeyword, std::strlen(req.pszKeyword)),
              req.fAnswers ? 1 : 0)
        << req.pszKeyword;
}

TEST(CommandTable, CompletionAndManualOfferEveryKeywordScriptsWrite) {
  const std::vector<std::string> v = TolCommandKeywords(FALSE);
  ASSERT_FALSE(v.empty());
  // The completion's words for a "!": the list that compgen offers.
  std::string strCompletion = SourceFile("packaging/completion/tolsend");
  size_t w = strCompletion.find("compgen -W '!");
  ASSERT_NE(w, std::string::npos) << "no list of commands in the completion";
  w += std::strlen("compgen -W '");
  std::string strWords = strCompletion.substr(w, strCompletion.find('\'', w) - w);
  EXPECT_EQ(Missing(strWords, v), std::vector<std::string>{}) << "the bash completion";
  // The manual's command reference: from its heading to the next chapter.
  std::string strManual = SourceFile("displaymonitor/resources/tolvane.html");
  size_t b = strManual.find("<h2 id=\"commands\">");
  ASSERT_NE(b, std::string::npos) << "no command reference in the manual";
  std::string strReference = strManual.substr(b, strManual.find("<h2", b + 1) - b);
  EXPECT_EQ(Missing(strReference, v), std::vector<std::string>{}) << "the manual";
  // The check itself tells a keyword from a longer one that holds it.
  EXPECT_EQ(Missing("!logx !quit", {"!log", "!quit"}), std::vector<std::string>{"!log"});
}

TEST(Dispatch, EveryKeywordPostsItsMessageWithTheArgumentText) {
  struct Case {
    const char* pszMsg;
    ULONG msg;
    const char* pszText;
    LONG lMp2;
  } aCases[] = {
      {"!query Title\nDefault\nPrompt\nD", UM_QUERYPAGE, "Title\nDefault\nPrompt\nD", 0},
      {"!choice T\nx", UM_CHOICEPAGE, "T\nx", 0},
      {"!message T\nHello", UM_MESSAGEPAGE, "T\nHello", 0},
      {"!okcancel T\nSure?", UM_MESSAGEPAGE, "T\nSure?", 1},
      {"!timedmsg T\nSoon", UM_MESSAGEPAGE, "T\nSoon", 2},
      {"!checklist T\na", UM_CHECKLISTPAGE, "T\na", 0},
      {"!radiolist T\na", UM_RADIOLISTPAGE, "T\na", 0},
      {"!twopanel T\ncb\na", UM_TWOPANELPAGE, "T\ncb\na", 0},
      {"!tpcallback text", UM_TWOPANELUPDATE, "text", 0},
      {"!listpanel a\nb", UM_LISTPAGE, "a\nb", 0},
      {"!listcallback text", UM_LISTUPDATE, "text", 0},
      {"!editpath T\n/a;/b", UM_EDITPATHPAGE, "T\n/a;/b", 0},
      {"!apped L\nFoo", UM_APPLICATIONCMD, "L\nFoo", 0},
  };
  for (const Case& c : aCases) {
    Post post = Dispatch(c.pszMsg);
    EXPECT_EQ(post.msg, c.msg) << c.pszMsg;
    EXPECT_EQ(post.strText, c.pszText) << c.pszMsg;
    EXPECT_EQ(post.lMp2, c.lMp2) << c.pszMsg;
  }
}

TEST(Dispatch, SeparatorIsSkippedWhateverItIsAndMayBeMissing) {
  struct Case {
    const char* pszMsg;
    const char* pszText;
  } aCases[] = {
      {"!queryXTitle", "Title"},  // any character after the keyword is the separator
      {"!query\nTitle", "Title"}, {"!query", ""}, {"!query ", ""},
      {"!query  two", " two"},  // only one separator character is skipped
  };
  for (const Case& c : aCases) {
    Post post = Dispatch(c.pszMsg);
    EXPECT_EQ(post.msg, (ULONG)UM_QUERYPAGE) << c.pszMsg;
    EXPECT_EQ(post.strText, c.pszText) << c.pszMsg;
  }
}

TEST(Dispatch, EverythingElseIsALogLineKeptAsSent) {
  const char* apszLines[] = {
      "Installing the base system",
      "",  // an empty message is an empty line
      "!QUERY capitals are no keyword",
      "!Message neither",
      "!nosuchcommand with text",  // the mark stays
      "!",
      "line with CR LF\r\n",  // nothing is stripped from the end
      "  leading blanks",
  };
  for (const char* psz : apszLines) {
    Post post = Dispatch(psz);
    EXPECT_EQ(post.msg, (ULONG)UM_LOGMESSAGE) << psz;
    EXPECT_EQ(post.strText, psz);
  }
}

TEST(Dispatch, QuitPostsWmQuitToTheQueue) {
  Post post = Dispatch("!quit");
  EXPECT_EQ(post.msg, (ULONG)WM_QUIT);
}

TEST(Switches, OnlySlashNInAnyCaseAnywhereClearsTheInitRun) {
  struct Case {
    std::vector<std::string> vArgs;
    BOOL fInit;
  } aCases[] = {
      {{}, TRUE},
      {{"/n"}, FALSE},
      {{"/N"}, FALSE},
      {{"other", "/n"}, FALSE},
      {{"/n", "/n"}, FALSE},
      {{"-n"}, TRUE},
      {{"/nx"}, TRUE},
      {{"/"}, TRUE},
  };
  for (Case& c : aCases) {
    fApplicationEdInit = TRUE;
    std::vector<char*> argv{(char*)"tolvane"};
    for (std::string& s : c.vArgs) argv.push_back(s.data());
    TolReadSwitches((int)argv.size(), argv.data());
    EXPECT_EQ(fApplicationEdInit, c.fInit) << (c.vArgs.empty() ? "" : c.vArgs.back());
  }
  fApplicationEdInit = TRUE;
}
