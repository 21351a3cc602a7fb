// The spine end to end inside one process: the real endpoint, the reply slot,
// the Message page on real widgets, the timer, a second instance.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/toltimer.h"
#include "../displaymonitor/tolutil/fields.h"
#include "../displaymonitor/tolutil/post.h"
#include "../displaymonitor/unattended/tolunattended.h"
#include "../platform/pm.h"
#include "support/harness.h"
#include "tolclient.h"

// Checks the argument splitter against a table, then drives one monitor through its endpoint for
// the Spine tests. The test thread acts as the monitor's main thread, so a page opened by a
// command appears, and can be clicked, only while a pump from the harness is running. Commands go
// in through SendMessage, and answers come back through the single reply slot that "!dialogwait"
// reads. The Spine tests share that monitor, its message page and its slot, so TearDown has to
// bring all three back to rest between them.
TEST(ParsePipeArg, FieldsAndTheirEdges) {
  struct Case {
    const char* pszText;
    int n;
    const char* pszField;  // null: no such field
  } aCases[] = {
      {"Title\nPrompt", 1, "Title"},
      {"Title\nPrompt", 2, "Prompt"},
      {"Title\nPrompt", 3, nullptr},
      {"whole", 1, "whole"},
      {"", 1, ""},
      {"a\n", 2, ""},
      {"a\n\nc", 2, ""},
      {"a\n\nc", 3, "c"},
      {"a\r\nb", 1, "a\r"},
      {"x", 0, nullptr},
      {"x", -1, nullptr},
      {" q \"x\" ", 1, " q \"x\" "},
  };
  for (const Case& c : aCases) {
    // Fields count from 1 and end at a line feed only: "a\n\nc" yields "a", "" and "c", while
    // "a\r\nb" keeps the carriage return in field 1. An empty field is an empty string and a field
    // past the last is null. The result is heap memory that the caller frees.
    char* psz = parsePipeArg(c.pszText, c.n);
    if (!c.pszField) {
      EXPECT_EQ(psz, nullptr) << c.pszText << " #" << c.n;
    } else {
      ASSERT_NE(psz, nullptr) << c.pszText << " #" << c.n;
      EXPECT_STREQ(psz, c.pszField);
    }
    std::free(psz);
  }
}

class Spine : public testing::Test {
 protected:
  // HarnessStartMonitor starts the monitor once per process and afterwards returns the remembered
  // result, so another suite may already have started it.
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor()); }
  void TearDown() override {
    // Leave no page and no answer behind for the next test.
    if (hwndMessage) {
      // Sent only while a page is open. Closing the page puts an OK into the reply slot, so
      // DrainAnswer has to come after it; without a page the command would itself leave an OK
      // there.
      SendMessage("!msgquit");
      PumpUntil([] { return hwndMessage == 0; });
    }
    tCloseMessageTime = 0;
    DrainAnswer();
  }
  static bool CancelShown() { return WinIsWindowVisible(WinWindowFromID(hwndMessage, 305)); }
  static std::string MessageText() {
    char sz[2048] = "";
    WinQueryWindowText(WinWindowFromID(hwndMessage, 401), sizeof sz, sz);
    return sz;
  }
};

TEST_F(Spine, ReplySlotHoldsOneAnswerDeliveredOnce) {
  EXPECT_EQ(SendMessage("!dialogwait"), "")
      << "nothing pending: the connection closes without data";
  // Calling ProcessReturnCode directly fills the slot as an answered page would, with no widgets
  // involved.
  ProcessReturnCode("first");
  ProcessReturnCode("second");
  EXPECT_EQ(SendMessage("!dialogwait"), "dc=second") << "a newer answer replaces the older one";
  EXPECT_EQ(SendMessage("!dialogwait"), "") << "delivered once";
}

TEST_F(Spine, PageRequestsEmptyThePendingTextButListPanelDoesNot) {
  char sz[64];
  ProcessReturnCode("kept");
  SendMessage("!listpanel a\nb\nc\nd\ne\nf");
  EXPECT_EQ(SendMessage("!dialogwait"), "dc=kept");

  ProcessReturnCode("lost");
  SendMessage("!twopanel T\ncb\nitem");
  // An empty pending reply and an empty slot both come back as "" from "!dialogwait"; only
  // TolQueryPendingReply tells them apart, so it is asked before and after.
  ASSERT_TRUE(TolQueryPendingReply(sz, sizeof sz)) << "the slot stays pending...";
  EXPECT_STREQ(sz, "") << "...with its text emptied";
  EXPECT_EQ(SendMessage("!dialogwait"), "") << "an empty reply is written";
  EXPECT_FALSE(TolQueryPendingReply(sz, sizeof sz)) << "and the slot is empty afterwards";
}

// A main thread quicker than the pipe thread: the page is answered as soon
// as its request is posted. Emptying the reply text must not wipe that answer.
TEST_F(Spine, AnAnswerGivenRightAfterThePostIsKept) {
  WinTestOnPost([](ULONG msg) {
    if (msg == UM_MESSAGEPAGE) ProcessReturnCode("quick");
  });
  SendMessage("!okcancel T\nAnswered at once");
  // The hook would otherwise go on answering "quick" for each message page that later tests
  // request.
  WinTestOnPost(nullptr);
  EXPECT_EQ(SendMessage("!dialogwait"), "dc=quick");
}

// What a test can leave behind, however its timing falls: a request read
// and posted but not yet made into a page, a request not yet read, a page
// open, an answer pending. None of it may reach the next test.
TEST_F(Spine, WhatATestLeavesIsClearedAtItsEnd) {
  const std::vector<std::string> vTabsBefore = TabTexts();
  SendMessage("!query Open\nDefault\nLeft open");
  ASSERT_TRUE(PumpUntil([] { return hwndQuery != 0; }));
  std::thread([] {  // nobody pumps meanwhile: the page stays a post
    std::string s = "!okcancel Posted\nnot yet made";
    char achReply[16];  // read to the end: the request has been handled
    size_t cb = 0;
    TolClientSend(s.data(), s.size(), achReply, sizeof achReply, &cb);
  })
      .join();
  EXPECT_GT(WinQueryQueueCount(), 0u);
  EXPECT_EQ(hwndMessage, 0u);
  ASSERT_TRUE(SendRawMessage("!checklist Unread\nI\nnot yet taken\nx"));
  ProcessReturnCode("left");

  std::string strLeft;
  ASSERT_TRUE(HarnessSettle(&strLeft)) << strLeft;
  EXPECT_TRUE(NoReplyPending());
  EXPECT_EQ(WinQueryQueueCount(), 0u);
  // Had the settling not waited for the unread request, it would come now.
  EXPECT_EQ(SendMessage("!dialogwait"), "");
  PumpUntil([] { return WinQueryQueueCount() == 0; });
  for (int s = 0; s < TPS_COUNT; s++) EXPECT_EQ(TolPageWindow((TOLPAGESLOT)s), 0u) << "slot " << s;
  EXPECT_EQ(TabTexts(), vTabsBefore);
}

TEST_F(Spine, MessageTypesAnswerWithTheirButtons) {
  ULONG ulTopBefore = TopPageId();
  SendMessage("!message Notice\nThe disk is ready.");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  EXPECT_EQ(TopTabText(), "Notice");
  EXPECT_EQ(StatusLineText(TopPageId()), "Notice");
  EXPECT_EQ(MessageText(), "The disk is ready.");
  EXPECT_FALSE(CancelShown());
  // In this page's window 303 is the OK button, 305 the Cancel button and 401 the message text.
  EXPECT_TRUE(WinTestClick(hwndMessage, 303));
  EXPECT_EQ(WaitAnswer(), "OK");
  EXPECT_EQ(hwndMessage, 0u);
  EXPECT_EQ(TopPageId(), ulTopBefore) << "the page seen before is back on top";

  SendMessage("!okcancel Question\nProceed?");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  EXPECT_TRUE(CancelShown());
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(hwndMessage, 303)) << "focus on OK";
  EXPECT_TRUE(WinTestClick(hwndMessage, 305));
  EXPECT_EQ(WaitAnswer(), "Cancel");
}

// Esc presses Cancel where there is one, as in every dialog; a page with
// OK only is not dismissed by it, and a close request leaves either.
TEST_F(Spine, EscapeEnterAndCloseRequests) {
  SendMessage("!message Note\nRead me.");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  HWND hwnd = hwndMessage;
  EXPECT_TRUE(TryToDismiss(hwnd));
  EXPECT_EQ(hwndMessage.load(), hwnd) << "Esc and close requests leave an OK-only page";
  EXPECT_TRUE(NoReplyPending());
  WinTestKey(hwnd, "Return");
  EXPECT_EQ(WaitAnswer(), "OK") << "Enter presses the focused OK button";

  SendMessage("!okcancel Question\nProceed?");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  hwnd = hwndMessage;
  EXPECT_TRUE(TryToDismiss(hwnd, {}));
  EXPECT_EQ(hwndMessage.load(), hwnd) << "a close request leaves the question";
  EXPECT_TRUE(NoReplyPending());
  WinTestKey(hwnd, "Escape");
  EXPECT_EQ(WaitAnswer(), "Cancel") << "Esc presses Cancel";
}

TEST_F(Spine, ASecondRequestReusesThePage) {
  SendMessage("!timedmsg First\nsoon gone");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  HWND hwnd = hwndMessage;
  EXPECT_GT(tCloseMessageTime.load(), 0);

  SendMessage("!okcancel Second\nnow a question");
  // A fixed pump, because hwndMessage is already set and waiting for it to become nonzero would
  // succeed before the second request was handled.
  Pump(100);
  EXPECT_EQ(hwndMessage.load(), hwnd);
  EXPECT_EQ(TopTabText(), "First") << "a reused page keeps the title it was made with";
  EXPECT_EQ(MessageText(), "now a question");
  EXPECT_TRUE(CancelShown());
  EXPECT_EQ(tCloseMessageTime.load(), 0) << "the automatic close is cancelled";

  SendMessage("!message Third");  // no field 2: the text stays
  Pump(100);
  EXPECT_EQ(MessageText(), "now a question");
  EXPECT_FALSE(CancelShown());
}

TEST_F(Spine, MsgQuitClosesThePageOrAnswersOkAtOnce) {
  SendMessage("!okcancel Q\nclose me");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  SendMessage("!msgquit");
  EXPECT_EQ(WaitAnswer(), "OK");
  EXPECT_EQ(hwndMessage, 0u);

  // With no page left to close, the command stores the OK itself. TolQueryPendingReply looks
  // without taking, so this answer stays pending until TearDown drains it.
  SendMessage("!msgquit");
  char sz[16];
  EXPECT_TRUE(TolQueryPendingReply(sz, sizeof sz));
  EXPECT_STREQ(sz, "dc=OK");
}

// A script that shows a message and closes it at once, right after the user
// has answered the page before it: that page is still there, about to go,
// when the pipe thread reads "!msgquit", and only the main thread knows in
// turn which page the close is for. Closed too early, the new page stayed
// for good and the script waited for an answer nobody would give. The
// moment is a race, so the case is played a few times.
TEST_F(Spine, MsgQuitRightAfterAnAnsweredPageClosesTheNewMessage) {
  for (int i = 0; i < 5; i++) {
    SCOPED_TRACE("round " + std::to_string(i));
    SendMessage("!okcancel Q\nanswered just now");
    ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
    WinPostMsg(hwndMessage, WM_COMMAND, MPFROMSHORT(IDC_OK), 0);  // the user's OK, queued
    std::thread th([] {
      for (std::string s : {"!message Note\nshown and closed by its script", "!msgquit"})
        TolClientSend(s.data(), s.size(), nullptr, 0, nullptr);
    });
    th.join();
    EXPECT_TRUE(PumpUntil([] { return hwndMessage == 0; }, 2000)) << "the page stayed";
    EXPECT_EQ(WaitAnswer(), "OK");
  }
}

TEST_F(Spine, TimedMessageClosesItselfAfterTenToTwelveSeconds) {
  time_t tStart = time(nullptr);
  SendMessage("!timedmsg Wait\nThis closes by itself.");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  // The time-out lies beyond the 12 second bound, so a page that closes after 13 seconds fails
  // with its measured time and not just as a time-out.
  ASSERT_TRUE(PumpUntil([] { return hwndMessage == 0; }, 14000));
  time_t tClosed = time(nullptr);
  EXPECT_GE(tClosed - tStart, 10);
  EXPECT_LE(tClosed - tStart, 12);
  EXPECT_EQ(WaitAnswer(), "OK");
}

// The timed message closes behind a question that came later: the
// question stays in front, and the user's Enter answers it.
TEST_F(Spine, TimedMessageClosingBehindAQuestionLeavesItInFront) {
  SendMessage("!timedmsg Wait\nSoon gone.");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  SendMessage("!choice Kind\nWhich?\nb\na\nb");
  ASSERT_TRUE(PumpUntil([] { return hwndChoice != 0; }));
  ASSERT_EQ(TopPageId(), ulChoicePageId);
  tCloseMessageTime = time(nullptr);  // due now
  ASSERT_TRUE(PumpUntil([] { return hwndMessage == 0; }, 4000));
  EXPECT_EQ(WaitAnswer(), "OK");
  EXPECT_EQ(TopPageId(), ulChoicePageId);
  ASSERT_TRUE(WinTestKey(hwndChoice, "Return"));
  EXPECT_EQ(WaitAnswer(), "b");
}

// The Message page asked for again is the most recent request: when a
// later page goes, it comes to the front, not the page asked in between.
TEST_F(Spine, AReusedMessagePageIsTheMostRecentRequest) {
  SendMessage("!message First\nthe first text");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  SendMessage("!choice Kind\nWhich?\nb\na\nb");
  ASSERT_TRUE(PumpUntil([] { return hwndChoice != 0; }));
  SendMessage("!message Second\nthe second text");
  ASSERT_TRUE(PumpUntil([] { return TopPageId() == ulMessagePageId; }));
  SendMessage("!query Where\n/opt\nThe folder:\nT");
  ASSERT_TRUE(PumpUntil([] { return hwndQuery != 0; }));
  ASSERT_EQ(TopPageId(), ulQueryPageId);
  ASSERT_TRUE(WinTestClick(hwndQuery, IDC_OK));
  EXPECT_EQ(WaitAnswer(), "/opt");
  EXPECT_EQ(TopPageId(), ulMessagePageId);
  ASSERT_TRUE(WinTestClick(hwndMessage, IDC_OK));
  EXPECT_EQ(WaitAnswer(), "OK");
  EXPECT_EQ(TopPageId(), ulChoicePageId);
  ASSERT_TRUE(WinTestClick(hwndChoice, IDC_OK));
  EXPECT_EQ(WaitAnswer(), "b");
}

TEST_F(Spine, TimedMessageAnsweredEarlyLeavesNoSecondAnswer) {
  SendMessage("!timedmsg Wait\nAnswered at once.");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  WinTestClick(hwndMessage, 303);
  EXPECT_EQ(WaitAnswer(), "OK");
  Pump(12500);  // past the close time the page had
  char sz[16];
  EXPECT_FALSE(TolQueryPendingReply(sz, sizeof sz)) << "no spurious OK for the next script";
}

TEST_F(Spine, MessagesAtTheSizeLimits) {
  struct Case {
    // The longest message served is 60000 bytes; one byte more is refused.
    size_t cb;
    bool fServed;
  } aCases[] = {{59999, true}, {60000, true}, {60001, false}, {200000, false}};
  for (const Case& c : aCases) {
    std::string strLine(c.cb, 'x');
    // True here only means that the bytes were sent; whether the monitor accepts them shows in the
    // log.
    ASSERT_TRUE(SendRawMessage(strLine));
    std::string strAfter = "after " + std::to_string(c.cb);
    SendMessage(strAfter);
    // Seeing the later line first means that a missing long line was refused and is not merely
    // late.
    ASSERT_TRUE(WaitForLogLine(strAfter)) << "the server goes on after " << c.cb;
    bool fLogged = false;
    // Whole lines are compared, so a message that was cut short would not count as served.
    for (const std::string& s : LoggedLines()) fLogged |= s == strLine;
    EXPECT_EQ(fLogged, c.fServed) << c.cb;
    if (!c.fServed) {
      bool fReported = false;
      for (const std::string& s : LoggedLines())
        fReported |= s == "DosRead error: return code = 234";
      EXPECT_TRUE(fReported);
    }
  }
}

TEST_F(Spine, ASecondInstanceEndsWithExitCodeOneAndLeavesTheFirst) {
  std::string strExe = std::string(getenv("TOLVANE_BINARY_DIR")) + "/tolvane";
  pid_t pid = fork();
  if (pid == 0) {
    // The child inherits the runtime directory set by HarnessPrepare, which is how it meets the
    // instance already running here. Exit code 127 marks a failed exec and cannot be mistaken for
    // the expected 1.
    execl(strExe.c_str(), "tolvane", (char*)nullptr);
    _exit(127);
  }
  int status = 0;
  // Polling with WNOHANG keeps the first instance's main loop running while the second starts and
  // ends; a blocking wait would stall it.
  ASSERT_TRUE(PumpUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 20000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  SendMessage("!msgquit");
  EXPECT_EQ(WaitAnswer(), "OK") << "the first instance still serves its endpoint";
}
