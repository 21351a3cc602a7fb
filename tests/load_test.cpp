// The endpoint under load: sixteen clients send log lines, some of them
// oversized, empty, binary or cut off before writing, while a script asks
// for Message pages that a user answers. Afterwards every well-formed line
// is in the log exactly once and in its client's order, every answer has
// reached the script, and the monitor still answers.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/identity.h"
#include "../platform/pm.h"
#include "support/build.h"
#include "support/endpoint.h"
#include "support/harness.h"
#include "tolclient.h"

namespace {

// The instrumented builds run the same traffic at a tenth of the volume.
constexpr int kLines = ForBuild(200000, 20000);
constexpr int kClients = 16;
constexpr int kPerClient = kLines / kClients;
constexpr int kOddEvery = 250;  // one of each odd kind per this many lines
constexpr size_t kBinaryTruncated = 20;

// One connection: send the bytes (or nothing, when fSend is false) and close.
bool SendOne(const std::string& strBytes, bool fSend = true) {
  return SendOnce(EndpointPath(), strBytes, fSend);
}

std::string Tag(const char* pszKind, int k, int n) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "%s k=%02d n=%06d", pszKind, k, n);
  return sz;
}

// A well-formed line of varying length; the first of each client is exactly
// as long as the endpoint takes.
std::string LineOf(int k, int n) {
  std::string s = Tag("load", k, n);
  if (n == 0)
    s.resize(TOL_MSGMAX, 'x');
  else
    s.append((size_t)((n * 37 + k * 11) % 120), (char)('a' + n % 26));
  return s;
}

// Bytes of every value but NUL, line breaks included, after an ASCII tag so
// that the line can be told apart; every other one has a NUL after the tag,
// which ends the text there.
std::string BinaryOf(int k, int n) {
  std::string s = "\xfe" + Tag("bin", k, n) + " ";
  if ((n / kOddEvery) % 2 == 0) s += '\0';
  for (int i = 0; i < 300; i++) s += (char)(1 + (i * 7 + n + k) % 255);
  return s;
}

std::string BinaryLogged(int k, int n) {
  std::string s = BinaryOf(k, n);
  return s.substr(0, std::strlen(s.c_str()));
}

struct ClientResult {
  int nSent = 0, nOversized = 0, nEmpty = 0, nBinary = 0, nCutOff = 0, nFailed = 0;
  int nBinaryNul = 0;  // binary messages with a NUL byte: each gets a note in the log
};

void RunClient(int k, ClientResult* pr) {
  for (int n = 0; n < kPerClient; n++) {
    if (n % kOddEvery == 1) {
      std::string s = Tag("big", k, n);
      s.resize(TOL_MSGMAX + 1 + (size_t)(n % 5000), 'B');
      pr->nOversized++;
      if (!SendOne(s)) pr->nFailed++;
    }
    if (n % kOddEvery == 2) {
      pr->nEmpty++;
      if (!SendOne("")) pr->nFailed++;
    }
    if (n % kOddEvery == 3) {
      pr->nCutOff++;
      if (!SendOne("", false)) pr->nFailed++;
    }
    if (n % kOddEvery == 4) {
      pr->nBinary++;
      std::string s = BinaryOf(k, n);
      if (std::strlen(s.c_str()) < s.size()) pr->nBinaryNul++;
      if (!SendOne(s)) pr->nFailed++;
    }
    if (SendOne(LineOf(k, n)))
      pr->nSent++;
    else
      pr->nFailed++;
  }
}

// The script: asks for a question page and waits for the user's answer, or
// for a message page that it closes itself.
struct ScriptResult {
  std::atomic<int> nAsked{0}, nDelivered{0}, nWrong{0}, nMissing{0};
};

std::string RoundText(int i) { return "Round " + std::to_string(i); }
bool ClosedByScript(int i) { return i % 3 == 2; }
const char* AnswerFor(int i) { return ClosedByScript(i) || i % 3 == 0 ? "OK" : "Cancel"; }

void RunScript(const std::atomic<bool>* pfStop, ScriptResult* pr) {
  for (int i = 0; !*pfStop || i < 20; i++) {
    std::string s =
        std::string(ClosedByScript(i) ? "!message" : "!okcancel") + " Load\n" + RoundText(i);
    pr->nAsked++;
    TolClientSend(s.data(), s.size(), nullptr, 0, nullptr);
    if (ClosedByScript(i)) TolClientSend("!msgquit", 8, nullptr, 0, nullptr);
    char* pszAnswer = nullptr;
    if (TolClientWaitAnswer(&pszAnswer, nullptr, 10, 120000) != TOLC_OK) {
      pr->nMissing++;
      continue;
    }
    pr->nDelivered++;
    if (std::strcmp(pszAnswer, AnswerFor(i)) != 0) pr->nWrong++;
    std::free(pszAnswer);
  }
}

// The user: answers each question page by what it asks, once.
class User {
 public:
  void Act() {
    HWND hwnd = hwndMessage;
    if (!hwnd || !WinTestIsShown(hwnd)) return;
    char sz[64] = "";
    WinQueryDlgItemText(hwnd, IDC_MESSAGETEXT, sizeof sz, sz);
    if (std::strncmp(sz, "Round ", 6) != 0) return;
    int i = std::atoi(sz + 6);
    if (i == iLastAnswered_ || ClosedByScript(i)) return;
    iLastAnswered_ = i;
    WinTestClick(hwnd, std::strcmp(AnswerFor(i), "OK") == 0 ? IDC_OK : IDC_CANCEL);
  }

 private:
  int iLastAnswered_ = -1;
};

struct Tally {
  std::vector<int> vNext = std::vector<int>(kClients, 0);  // next n expected per client
  int nLogged = 0, nDuplicated = 0, nOutOfOrder = 0, nOversizedSeen = 0, nEmptySeen = 0;
  int nBinarySeen = 0, nBinaryWrong = 0, nOversizedLeaked = 0, nReadErrors = 0, nOther = 0;
  int nNulNotes = 0;
  std::vector<int> vNextBinary = std::vector<int>(kClients, 4);
};

void Count(const std::string& s, Tally* pt) {
  int k = 0, n = 0;
  if (std::sscanf(s.c_str(), "load k=%d n=%d", &k, &n) == 2 && k >= 0 && k < kClients) {
    pt->nLogged++;
    if (n < pt->vNext[k])
      pt->nDuplicated++;
    else if (n > pt->vNext[k])
      pt->nOutOfOrder++;
    if (s != LineOf(k, n)) pt->nOther++;
    if (n >= pt->vNext[k]) pt->vNext[k] = n + 1;
  } else if (std::sscanf(s.c_str(),
                         "\xfe"
                         "bin k=%d n=%d",
                         &k, &n) == 2 &&
             k >= 0 && k < kClients) {
    pt->nBinarySeen++;
    if (n != pt->vNextBinary[k] || s != BinaryLogged(k, n)) {
      if (pt->nBinaryWrong++ == 0)
        std::printf("load: unexpected binary line k=%d n=%d (wanted n=%d), %zu bytes, want %zu\n",
                    k, n, pt->vNextBinary[k], s.size(), BinaryLogged(k, n).size());
    }
    pt->vNextBinary[k] = n + kOddEvery;
  } else if (s.rfind("big k=", 0) == 0) {
    pt->nOversizedLeaked++;
  } else if (s.empty()) {
    pt->nEmptySeen++;
  } else if (s == "DosRead error: return code = 234") {
    pt->nOversizedSeen++;
  } else if (s.rfind("DosRead error", 0) == 0) {
    pt->nReadErrors++;
  } else if (s.rfind("A message held a NUL byte after ", 0) == 0) {
    pt->nNulNotes++;
  } else {
    pt->nOther++;
  }
}

// The saved view: lines separated by CR LF. Binary lines may hold line
// breaks of their own and are not looked at here.
struct ViewTally {
  int nLines = 0, nLost = 0, nDuplicated = 0, nOutOfOrder = 0, nOversized = 0;
};

ViewTally TallyView(const std::string& strText) {
  ViewTally vt;
  std::vector<int> vNext(kClients, 0);
  size_t i = 0;
  while (i <= strText.size()) {
    size_t iEnd = strText.find("\r\n", i);
    if (iEnd == std::string::npos) iEnd = strText.size();
    std::string s = strText.substr(i, iEnd - i);
    i = iEnd + 2;
    int k = 0, n = 0;
    if (s.rfind("big k=", 0) == 0) vt.nOversized++;
    if (std::sscanf(s.c_str(), "load k=%d n=%d", &k, &n) != 2 || k < 0 || k >= kClients) continue;
    vt.nLines++;
    if (s != LineOf(k, n))
      vt.nOutOfOrder++;
    else if (n < vNext[k])
      vt.nDuplicated++;
    else if (n > vNext[k])
      vt.nOutOfOrder++;
    if (n >= vNext[k]) vNext[k] = n + 1;
  }
  for (int k = 0; k < kClients; k++) vt.nLost += kPerClient - vNext[k];
  return vt;
}

}  // namespace

TEST(Load, SixteenClientsWithBadInputWhilePagesAreAnswered) {
  ASSERT_TRUE(HarnessStartMonitor({"/n"}));
  DrainAnswer();
  size_t iFirst = LoggedLines().size();
  auto tpStart = std::chrono::steady_clock::now();

  std::vector<ClientResult> vResults(kClients);
  std::atomic<int> nClientsDone{0};
  std::vector<std::thread> vClients;
  for (int k = 0; k < kClients; k++)
    vClients.emplace_back([&, k] {
      RunClient(k, &vResults[k]);
      nClientsDone++;
    });
  std::atomic<bool> fStopScript{false}, fScriptDone{false};
  ScriptResult script;
  std::thread thScript([&] {
    RunScript(&fStopScript, &script);
    fScriptDone = true;
  });

  User user;
  bool fDone = PumpUntil(
      [&] {
        user.Act();
        if (nClientsDone == kClients) fStopScript = true;
        return fScriptDone.load();
      },
      900000);
  for (std::thread& th : vClients) th.join();
  thScript.join();
  ASSERT_TRUE(fDone) << "the load did not end in time";

  ClientResult total;
  for (const ClientResult& r : vResults) {
    total.nSent += r.nSent;
    total.nOversized += r.nOversized;
    total.nEmpty += r.nEmpty;
    total.nBinary += r.nBinary;
    total.nCutOff += r.nCutOff;
    total.nFailed += r.nFailed;
    total.nBinaryNul += r.nBinaryNul;
  }
  // Everything sent has been read by now; what remains is in the queue.
  size_t nExpected = (size_t)(total.nSent + total.nOversized + total.nEmpty + total.nBinary +
                              total.nBinaryNul + total.nCutOff);
  PumpUntil([&] { return LoggedLines().size() - iFirst >= nExpected; }, 120000);
  Pump(200);
  double sTook = std::chrono::duration<double>(std::chrono::steady_clock::now() - tpStart).count();

  // The monitor still answers: a last question, answered by the user.
  std::atomic<bool> fLastDone{false};
  std::string strLast;
  std::thread thLast([&] {
    std::string s = "!okcancel Load\nRound 1";
    TolClientSend(s.data(), s.size(), nullptr, 0, nullptr);
    char* psz = nullptr;
    if (TolClientWaitAnswer(&psz, nullptr, 10, 20000) == TOLC_OK) {
      strLast = psz;
      std::free(psz);
    }
    fLastDone = true;
  });
  User userLast;
  PumpUntil(
      [&] {
        userLast.Act();
        return fLastDone.load();
      },
      30000);
  thLast.join();

  // What the user sees: the Log page's whole view, saved as a file.
  std::string strSaved = HarnessDirs_().strRoot + "/load-log.txt";
  WinTestAnswerMessageBoxes(TRUE);
  ASSERT_TRUE(SaveLogViewAs(strSaved));
  ViewTally view = TallyView(ReadFile(strSaved));

  Tally t;
  const std::vector<std::string>& v = LoggedLines();
  for (size_t i = iFirst; i < v.size(); i++) Count(v[i], &t);
  int nLost = 0;
  for (int k = 0; k < kClients; k++) nLost += kPerClient - t.vNext[k];

  std::printf("load: %d clients, %.1f s\n", kClients, sTook);
  std::printf("load: lines sent %d, lines logged %d, lost %d, duplicated %d, out of order %d\n",
              total.nSent, t.nLogged, nLost, t.nDuplicated, t.nOutOfOrder);
  std::printf(
      "load: oversized %d (refused with a read error: %d), empty %d, cut off %d "
      "(empty lines logged: %d), binary %d (logged: %d)\n",
      total.nOversized, t.nOversizedSeen, total.nEmpty, total.nCutOff, t.nEmptySeen, total.nBinary,
      t.nBinarySeen);
  std::printf(
      "load: in the Log page's view (saved as a file): lines %d, lost %d, duplicated "
      "%d, out of order %d\n",
      view.nLines, view.nLost, view.nDuplicated, view.nOutOfOrder);
  std::printf("load: page requests %d, answers delivered %d, wrong %d, missing %d\n",
              script.nAsked.load(), script.nDelivered.load(), script.nWrong.load(),
              script.nMissing.load());

  EXPECT_EQ(total.nFailed, 0) << "connections that failed on the client's side";
  EXPECT_EQ(total.nSent, kLines);
  EXPECT_EQ(t.nLogged, kLines);
  EXPECT_EQ(nLost, 0);
  EXPECT_EQ(t.nDuplicated, 0);
  EXPECT_EQ(t.nOutOfOrder, 0);
  EXPECT_EQ(t.nOther, 0) << "lines that are none of what was sent";
  EXPECT_EQ(t.nOversizedLeaked, 0) << "oversized messages must not be processed";
  EXPECT_EQ(t.nOversizedSeen, total.nOversized);
  EXPECT_EQ(t.nReadErrors, 0);
  EXPECT_EQ(t.nEmptySeen, total.nEmpty + total.nCutOff);
  EXPECT_EQ(t.nBinarySeen, total.nBinary);
  EXPECT_EQ(t.nBinaryWrong, 0);
  EXPECT_GT(total.nBinaryNul, 0);
  EXPECT_EQ(t.nNulNotes, total.nBinaryNul) << "every message cut at a NUL byte is noted";
  EXPECT_EQ(view.nLines, kLines);
  EXPECT_EQ(view.nLost, 0);
  EXPECT_EQ(view.nDuplicated, 0);
  EXPECT_EQ(view.nOutOfOrder, 0);
  EXPECT_EQ(view.nOversized, 0);
  EXPECT_GE(script.nAsked.load(), 20);
  EXPECT_EQ(script.nDelivered.load(), script.nAsked.load());
  EXPECT_EQ(script.nWrong.load(), 0);
  EXPECT_EQ(script.nMissing.load(), 0);
  EXPECT_EQ(strLast, "Cancel") << "the monitor no longer answers after the load";
}
