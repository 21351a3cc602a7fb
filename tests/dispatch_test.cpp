// The command table: which message each text becomes. The dispatcher is run
// directly and the main queue read without handling, so every post is seen
// exactly as the main loop would get it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/tolinit.h"
#include "../displaymonitor/tolutil/handles.h"
#include "../displaymonitor/tolutil/post.h"
#include "../platform/pm.h"
#include "support/harness.h"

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

}  // namespace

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
