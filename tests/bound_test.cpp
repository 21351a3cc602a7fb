// Bound page requests and the endpoint's event loop, through the real
// endpoint, the real pages and the client library that scripts use.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../displaymonitor/tolbound.h"
#include "../displaymonitor/tolcom.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolrexx.h"
#include "../displaymonitor/toltimer.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "support/endpoint.h"
#include "support/harness.h"
#include "tolclient.h"

namespace {

typedef std::chrono::steady_clock Clock;

double SecondsSince(Clock::time_point tp) {
  return std::chrono::duration<double>(Clock::now() - tp).count();
}

// One script asking in the bound form on a thread of its own.
struct Asker {
  std::thread th;
  std::atomic<bool> fDone{false};
  int rc = -1;
  std::string strAnswer, strWhy;
  double sTook = 0;

  Asker(const std::string& strMsg, unsigned ulTimeoutMs) {
    th = std::thread([this, strMsg, ulTimeoutMs] {
      auto tp = Clock::now();
      char* psz = nullptr;
      size_t cb = 0;
      rc = TolClientAsk(strMsg.data(), strMsg.size(), &psz, &cb, ulTimeoutMs);
      if (psz)
        strAnswer.assign(psz, cb);
      else
        strWhy = TolClientError(rc);
      std::free(psz);
      sTook = SecondsSince(tp);
      fDone = true;
    });
  }
  bool Finish(ULONG ulMs = 5000) {
    bool f = PumpUntil([this] { return fDone.load(); }, ulMs);
    if (f) th.join();
    return f;
  }
  ~Asker() {
    if (th.joinable()) {
      PumpUntil([this] { return fDone.load(); }, 20000);
      th.join();
    }
  }
};

int ConnectRaw() { return ConnectTo(EndpointPath()); }

// The user turns to the page (scripts' pages pile up in front) and presses
// the button.
bool Press(HWND hwndPage, ULONG ulPageId, ULONG idButton) {
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulPageId), 0);
  return WinTestClick(hwndPage, idButton);
}

class Bound : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(HarnessStartMonitor()); }
  void TearDown() override {
    if (hwndMessage) WinTestClick(hwndMessage, IDC_OK);
    if (hwndQuery) WinTestClick(hwndQuery, IDC_OK);
    PumpUntil([] { return !hwndMessage && !hwndQuery; });
    tCloseMessageTime = 0;
    DrainAnswer();
  }
};

// Two scripts ask at once, a question each; the user answers them in either
// order. Each gets the answer to its own question, and the reply slot that
// old scripts read stays out of it.
TEST_F(Bound, TwoAskersAtOnceEachGetTheirOwnAnswer) {
  const int nRounds = 200;
  int nSwapped = 0, nFailed = 0;
  for (int i = 0; i < nRounds; i++) {
    std::string strMine = "query-" + std::to_string(i);
    Asker a("!query Q" + std::to_string(i) + "\n" + strMine + "\nType\nD", 20000);
    Asker b("!okcancel M" + std::to_string(i) + "\nGo on?", 20000);
    ASSERT_TRUE(PumpUntil([] { return hwndQuery && hwndMessage; })) << "round " << i;
    bool fCancel = i % 2;
    if (i % 3 == 0) {
      ASSERT_TRUE(Press(hwndMessage, ulMessagePageId, fCancel ? IDC_CANCEL : IDC_OK));
      ASSERT_TRUE(Press(hwndQuery, ulQueryPageId, IDC_OK));
    } else {
      ASSERT_TRUE(Press(hwndQuery, ulQueryPageId, IDC_OK));
      ASSERT_TRUE(Press(hwndMessage, ulMessagePageId, fCancel ? IDC_CANCEL : IDC_OK));
    }
    ASSERT_TRUE(a.Finish());
    ASSERT_TRUE(b.Finish());
    if (a.rc != TOLC_OK || b.rc != TOLC_OK) nFailed++;
    if (a.strAnswer != strMine || b.strAnswer != (fCancel ? "Cancel" : "OK")) nSwapped++;
    EXPECT_TRUE(NoReplyPending()) << "a bound answer reached the reply slot, round " << i;
  }
  EXPECT_EQ(nFailed, 0);
  EXPECT_EQ(nSwapped, 0) << "answers swapped out of " << nRounds << " rounds";
}

// A script that gave up: its page goes at once, a log line says why, and the
// user's next answer belongs to the next question, not to the old page.
TEST_F(Bound, AskerThatGivesUpTakesItsPageWithIt) {
  Asker a("!query T\nd\np\nT", 400);
  ASSERT_TRUE(PumpUntil([] { return hwndQuery != 0; }));
  ASSERT_TRUE(a.Finish());
  EXPECT_EQ(a.rc, TOLC_TIMEOUT) << a.strWhy;
  EXPECT_LT(a.sTook, 0.4 + 0.5);
  EXPECT_TRUE(PumpUntil([] { return hwndQuery == 0; })) << "the page lingered";
  EXPECT_TRUE(
      WaitForLogLine("The script that asked for the query page has gone; the page was removed."));
  EXPECT_TRUE(NoReplyPending()) << "the removed page's answer went into the reply slot";

  Asker b("!okcancel Danger\nDelete all your files?", 10000);
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  ASSERT_TRUE(WinTestClick(hwndMessage, IDC_CANCEL));
  ASSERT_TRUE(b.Finish());
  EXPECT_EQ(b.rc, TOLC_OK);
  EXPECT_EQ(b.strAnswer, "Cancel");
}

// Killed outright rather than timing out: the same.
TEST_F(Bound, AskerKilledTakesItsPageWithIt) {
  int fd = ConnectRaw();
  ASSERT_GE(fd, 0);
  std::string str = "!bound !okcancel Gone\nNobody waits";
  ASSERT_EQ(send(fd, str.data(), str.size(), MSG_NOSIGNAL), (ssize_t)str.size());
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  close(fd);
  EXPECT_TRUE(PumpUntil([] { return hwndMessage == 0; }));
  EXPECT_TRUE(
      WaitForLogLine("The script that asked for the message page has gone; the page was removed."));
  EXPECT_TRUE(NoReplyPending());
}

// A second request for a page of a kind that is open is refused to its asker
// at once, whether the open page was asked bound or the old way; the first
// asker still gets its answer.
TEST_F(Bound, RefusedRequestTellsItsAsker) {
  struct Case {
    const char* pszName;
    bool fFirstBound;
  } aCases[] = {{"open page asked bound", true}, {"open page asked the old way", false}};
  for (const Case& c : aCases) {
    std::unique_ptr<Asker> pFirst;
    if (c.fFirstBound)
      pFirst = std::make_unique<Asker>("!query First\none\np\nD", 20000);
    else
      SendMessage("!query First\none\np\nD");
    ASSERT_TRUE(PumpUntil([] { return hwndQuery != 0; })) << c.pszName;
    HWND hwndFirst = hwndQuery;
    Asker second("!query Second\ntwo\np\nD", 20000);
    ASSERT_TRUE(second.Finish()) << c.pszName;
    EXPECT_EQ(second.rc, TOLC_OPEN) << c.pszName;
    EXPECT_EQ(second.strWhy, "refused: a query page is already open") << c.pszName;
    EXPECT_LT(second.sTook, 1.0) << c.pszName;
    EXPECT_EQ(hwndQuery.load(), hwndFirst) << "the open page was disturbed";
    ASSERT_TRUE(WinTestClick(hwndQuery, IDC_OK));
    if (pFirst) {
      ASSERT_TRUE(pFirst->Finish());
      EXPECT_EQ(pFirst->rc, TOLC_OK);
      EXPECT_EQ(pFirst->strAnswer, "one");
    } else {
      EXPECT_EQ(WaitAnswer(), std::optional<std::string>("one"));
    }
  }
}

// What a page or the main thread uses to turn a bound request down with a
// code of its own; the page's answer is dropped afterwards. A page asked the
// old way has nobody to tell: the reason goes to the log.
TEST_F(Bound, PageRequestRefusedWithACode) {
  Asker a("!okcancel Unattended\nProceed?", 20000);
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  EXPECT_TRUE(TolRefusePageRequest(hwndMessage, TOL_RC_UNANSWERED, "nobody is there to answer"));
  ASSERT_TRUE(a.Finish());
  EXPECT_EQ(a.rc, TOLC_UNANSWERED);
  EXPECT_EQ(a.strWhy, "refused: nobody is there to answer");
  ASSERT_TRUE(WinTestClick(hwndMessage, IDC_OK));
  Pump(50);
  EXPECT_TRUE(NoReplyPending()) << "the refused page's answer reached the reply slot";

  SendMessage("!okcancel Old\nProceed?");
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  EXPECT_FALSE(TolRefusePageRequest(hwndMessage, TOL_RC_UNANSWERED, "refused without an asker"));
  EXPECT_TRUE(WaitForLogLine("refused without an asker"));
}

// A request the old way that takes over an open Message page of a bound
// asker: that asker learns that its question is no longer shown.
TEST_F(Bound, MessageTakenOverByAnOldRequestTellsTheBoundAsker) {
  Asker a("!message First\nshown first", 20000);
  ASSERT_TRUE(PumpUntil([] { return hwndMessage != 0; }));
  SendMessage("!message Second\nshown instead");
  ASSERT_TRUE(a.Finish());
  EXPECT_EQ(a.rc, TOLC_GONE);
  EXPECT_EQ(a.strWhy, "the message was replaced by another request");
  ASSERT_TRUE(WinTestClick(hwndMessage, IDC_OK));
  EXPECT_EQ(WaitAnswer(), std::optional<std::string>("OK"));
}

// Scripts written for the single reply slot work as they always have.
TEST_F(Bound, OldStyleScriptStillWorks) {
  SendMessage("!query Old\nanswer\nprompt\nD");
  ASSERT_TRUE(PumpUntil([] { return hwndQuery != 0; }));
  EXPECT_EQ(SendMessage("!dialogwait"), "") << "nothing pending yet";
  ASSERT_TRUE(WinTestClick(hwndQuery, IDC_OK));
  EXPECT_EQ(WaitAnswer(), std::optional<std::string>("answer"));
  EXPECT_EQ(SendMessage("!dialogwait"), "") << "delivered once";
}

// A request that is no page request with an answer cannot be bound.
TEST_F(Bound, OnlyPageRequestsCanBeBound) {
  for (const char* psz :
       {"!bound !listpanel T\nm", "!bound hello", "!bound", "!bound !dialogwait"}) {
    std::string strReply = SendMessage(psz);
    EXPECT_EQ(strReply.rfind("no=2 ", 0), 0u) << psz << ": " << strReply;
  }
}

// Eight clients at once, one numbered line per connection, as scripts log:
// every line arrives once and none as an empty line. (The long run of a
// million connections is bench/endpoint_bench stress.)
TEST_F(Bound, ManyOneMessageConnectionsLoseNothing) {
  const int nClients = 8, nConnections = 40000;
  size_t iFirst = LoggedLines().size();
  std::atomic<int> nFailed{0};
  std::thread thClients([&] {
    std::vector<std::thread> v;
    for (int c = 0; c < nClients; c++)
      v.emplace_back([&, c] {
        for (int i = c; i < nConnections; i += nClients) {
          std::string str = "numbered " + std::to_string(i);
          if (TolClientSend(str.data(), str.size(), nullptr, 0, nullptr) != TOLC_OK) nFailed++;
        }
      });
    for (auto& t : v) t.join();
  });
  PumpUntil([&] { return LoggedLines().size() >= iFirst + nConnections; }, 120000);
  thClients.join();
  Pump(200);
  std::vector<int> aSeen(nConnections, 0);
  int nEmpty = 0, nDuplicated = 0;
  for (const std::string& str : LoggedSince(iFirst)) {
    int i = -1;
    if (str.empty())
      nEmpty++;
    else if (std::sscanf(str.c_str(), "numbered %d", &i) == 1 && i >= 0 && i < nConnections)
      nDuplicated += aSeen[i]++ > 0;
  }
  EXPECT_EQ(nFailed.load(), 0);
  EXPECT_EQ(std::count(aSeen.begin(), aSeen.end(), 0), 0) << "lines lost";
  EXPECT_EQ(nDuplicated, 0);
  EXPECT_EQ(nEmpty, 0) << "lines turned into empty ones";
}

// Ten clients that connect and say nothing hold up no one.
TEST_F(Bound, TenSilentClientsAndOneNormalOne) {
  std::vector<int> afd;
  for (int i = 0; i < 10; i++) {
    int fd = ConnectRaw();
    ASSERT_GE(fd, 0);
    afd.push_back(fd);
  }
  Pump(100);  // the server has taken them all
  auto tp = Clock::now();
  std::atomic<double> sServed{-1};
  std::thread th([&] {
    const char sz[] = "served beside ten silent clients";
    if (TolClientSend(sz, sizeof sz - 1, nullptr, 0, nullptr) == TOLC_OK) sServed = 0;
  });
  EXPECT_TRUE(WaitForLogLine("served beside ten silent clients", 5000));
  double s = SecondsSince(tp);
  th.join();
  EXPECT_LT(s, 0.050) << "the normal client waited behind the silent ones";
  for (int fd : afd) close(fd);
}

// The server held busy (its thread waits in a blocking send to the main
// thread, which is not taking messages): every way of waiting for an answer
// gives up within its limit.
TEST_F(Bound, TimeLimitsHoldWhileTheServerIsBusy) {
  std::thread thHold([] {
    const char sz[] = "!line holds the server";
    TolClientSend(sz, sizeof sz - 1, nullptr, 0, nullptr);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // not pumping: the send waits
  struct Case {
    const char* pszName;
    std::function<int(unsigned)> fn;
  } aCases[] = {
      {"bound ask",
       [](unsigned ulMs) {
         char* psz = nullptr;
         int rc = TolClientAsk("!okcancel T\nx", 13, &psz, nullptr, ulMs);
         std::free(psz);
         return rc;
       }},
      {"old-way wait",
       [](unsigned ulMs) {
         char* psz = nullptr;
         int rc = TolClientWaitAnswer(&psz, nullptr, 100, ulMs);
         std::free(psz);
         return rc;
       }},
      {"send and read the reply",
       [](unsigned ulMs) {
         char sz[64];
         size_t cb;
         return TolClientSendEx("!dialogwait", 11, sz, sizeof sz, &cb, ulMs);
       }},
  };
  for (const Case& c : aCases) {
    auto tp = Clock::now();
    int rc = c.fn(700);
    double s = SecondsSince(tp);
    EXPECT_EQ(rc, TOLC_TIMEOUT) << c.pszName;
    EXPECT_GE(s, 0.65) << c.pszName;
    EXPECT_LT(s, 0.7 + 0.3) << c.pszName;
  }
  thHold.join();  // the client is done once its message is written
  Pump(300);      // lets the held send through
  // The bound request taken late: its asker has gone, so its page goes too.
  EXPECT_TRUE(PumpUntil([] { return hwndMessage == 0; }));
}

// "tolsend -w '!dialogwait'": the message is the wait itself, and its own
// reply is the answer, every time.
TEST_F(Bound, TolsendWaitWithDialogWaitGetsEveryAnswer) {
  const char* pszBin = std::getenv("TOLVANE_BINARY_DIR");
  ASSERT_NE(pszBin, nullptr);
  std::string strCommand = std::string(pszBin) + "/tolsend -w -t 5 '!dialogwait' 2>&1";
  size_t iFirst = LoggedLines().size();
  const int nRuns = 200;
  int nLost = 0;
  for (int i = 0; i < nRuns; i++) {
    std::string strAnswer = "answer " + std::to_string(i);
    ProcessReturnCode(strAnswer.c_str());
    std::atomic<bool> fDone{false};
    std::string strOut;
    std::thread th([&] {
      FILE* pf = popen(strCommand.c_str(), "r");
      char sz[256];
      while (pf && std::fgets(sz, sizeof sz, pf)) strOut += sz;
      if (pf) pclose(pf);
      fDone = true;
    });
    PumpUntil([&] { return fDone.load(); }, 10000);
    th.join();
    if (strOut != strAnswer + "\n") nLost++;
  }
  EXPECT_EQ(nLost, 0) << "answers lost out of " << nRuns;
  EXPECT_TRUE(NoReplyPending());
  for (const std::string& s : LoggedSince(iFirst)) EXPECT_NE(s.rfind("DosWrite error", 0), 0u) << s;
}

// TolLog: its text goes out as "!log " and the text, for the run's log.
TEST_F(Bound, TolLogSendsALogCommand) {
  WriteFile(HarnessDirs_().strProgram + "/logline.cmd",
            "/* */\ncall TolLog 'written through TolLog'\nexit\n");
  char szBuf[64];
  ASSERT_TRUE(StartRexx("logline.cmd", "", szBuf, sizeof szBuf));
  // As it stands until the monitor knows "!log", or as the command logs it.
  EXPECT_TRUE(PumpUntil([] {
    for (const std::string& s : LoggedLines())
      if (s == "!log written through TolLog" || s == "written through TolLog") return true;
    return false;
  }));
}

}  // namespace
