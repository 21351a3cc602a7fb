// Test harness (see harness.h).
#include "harness.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../../displaymonitor/tolcom.h"
#include "../../displaymonitor/toldlg/pages.h"
#include "../../displaymonitor/tolid.h"
#include "../../displaymonitor/tolinit.h"
#include "../../displaymonitor/tolmain.h"
#include "../../displaymonitor/tolutil/handles.h"
#include "../../displaymonitor/tolutil/identity.h"
#include "../../displaymonitor/tolutil/post.h"
#include "../../displaymonitor/tolwin.h"
#include "../../displaymonitor/unattended/tolunattended.h"
#include "../../platform/pm.h"
#include "endpoint.h"
#include "tolclient.h"

// An empty strRoot means nothing has been prepared yet. HarnessPrepare fills the paths once, and
// they stay the same for the life of the process.
static HarnessDirs dirs;
// Lines are only ever appended here, so an index into the list stays good and a caller can note
// the size now and pass it to LoggedSince later.
static std::vector<std::string> vLogged;

// Runs one message as the main loop does, noting log lines on the way.
static ULONG nQuits = 0;

static void HandleMsg(QMSG* pqmsg) {
  if (pqmsg->msg == WM_QUIT) nQuits++;
  // The text is copied before the message is handed on, so the record does not depend on what the
  // handler does with the pointer.
  if (pqmsg->msg == UM_LOGMESSAGE && pqmsg->mp1) vLogged.emplace_back((const char*)pqmsg->mp1);
  TolHandleMsg(pqmsg);
}

const std::vector<std::string>& LoggedLines() { return vLogged; }
ULONG QuitsSeen() { return nQuits; }

// The buffer starts out all zero and is cut at the first NUL, so a query that writes nothing gives
// an empty string.
std::string ItemText(HWND hwndDlg, ULONG id) {
  std::string s(TOL_MSGMAX + 1, '\0');
  WinQueryDlgItemText(hwndDlg, id, (LONG)s.size(), s.data());
  s.resize(std::strlen(s.c_str()));
  return s;
}

// Each item is asked for its length first. A text of 5 characters gets a buffer of 6 for the
// terminator, which the second resize takes off again.
std::vector<std::string> ListItems(HWND hwndBox) {
  std::vector<std::string> v;
  LONG n = LONGFROMMR(WinSendMsg(hwndBox, LM_QUERYITEMCOUNT, 0, 0));
  for (LONG i = 0; i < n; i++) {
    LONG cch = LONGFROMMR(WinSendMsg(hwndBox, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(i), 0));
    std::string s((size_t)cch + 1, 0);
    WinSendMsg(hwndBox, LM_QUERYITEMTEXT, MPFROM2SHORT(i, cch + 1), MPFROMP(s.data()));
    s.resize((size_t)cch);
    v.push_back(s);
  }
  return v;
}

// Reads the whole view in pieces of at most 512 bytes, so 1200 bytes take at least three turns.
// The format is set before the length is asked for, because the length depends on how line breaks
// are exported.
std::string LogViewText() {
  HWND hwndMle = WinWindowFromID(hwndLog, IDC_LOGTEXT);
  std::string strText;
  char achBuf[512];
  WinSendMsg(hwndMle, MLM_FORMAT, MPFROMSHORT(MLFIE_CFTEXT), 0);
  WinSendMsg(hwndMle, MLM_SETIMPORTEXPORT, MPFROMP(achBuf), MPFROMLONG(sizeof achBuf));
  LONG lOffset = 0;
  ULONG cb = LONGFROMMR(WinSendMsg(hwndMle, MLM_QUERYFORMATTEXTLENGTH, 0, MPFROMLONG(-1)));
  while (cb > 0) {
    // The export moves lOffset on and lowers cb, which is what ends the loop. The check for 0
    // stops it when nothing more comes although cb still says otherwise.
    ULONG n = LONGFROMMR(WinSendMsg(hwndMle, MLM_EXPORT, MPFROMP(&lOffset), MPFROMP(&cb)));
    if (n == 0) break;
    strText.append(achBuf, n);
  }
  return strText;
}

// With 5 lines logged, an iFirst of 3 gives the last two; an iFirst at or past the end gives an
// empty list.
std::vector<std::string> LoggedSince(size_t iFirst) {
  if (iFirst >= vLogged.size()) return {};
  return std::vector<std::string>(vLogged.begin() + (long)iFirst, vLogged.end());
}

// The search starts at the first line ever logged, so a line that came before the call counts too.
// The whole line must match.
bool WaitForLogLine(const std::string& strLine, ULONG ulTimeoutMs) {
  size_t i = 0;
  return PumpUntil(
      [&] {
        // The index lives outside the predicate, so each turn looks only at lines that arrived
        // since the last one.
        for (; i < vLogged.size(); i++)
          if (vLogged[i] == strLine) return true;
        return false;
      },
      ulTimeoutMs);
}
static bool fStarted = false;
static BOOL fInitResult = FALSE;

static std::string MakeDir(const std::string& strPath) {
  mkdir(strPath.c_str(), 0700);
  return strPath;
}

// The caller's own settings would lead the monitor elsewhere: its run log
// into the caller's file, its endpoint into the caller's runtime directory.
// Kept are where the sources and the build are, and the requests to keep a
// test's files.
static void ClearCallersSettings() {
  // The names are collected first and removed afterwards, since unsetenv changes the very array
  // this loop walks.
  std::vector<std::string> vNames;
  for (char** pp = environ; *pp; pp++) {
    std::string strName(*pp, std::strcspn(*pp, "="));
    bool fOurs = strName.rfind("TOLVANE_", 0) == 0 || strName.rfind("XDG_", 0) == 0;
    bool fKept = strName == "TOLVANE_SOURCE_DIR" || strName == "TOLVANE_BINARY_DIR" ||
                 strName.rfind("TOLVANE_KEEP_", 0) == 0;
    if (fOurs && !fKept) vNames.push_back(strName);
  }
  for (const std::string& s : vNames) unsetenv(s.c_str());
}

const HarnessDirs& HarnessPrepare() {
  if (!dirs.strRoot.empty()) return dirs;
  // This must come before the setenv calls below, or it would remove the harness's own TOLVANE_
  // and XDG_ variables again.
  ClearCallersSettings();
  char szTemplate[] = "/tmp/tolvane-test-XXXXXX";
  char* psz = mkdtemp(szTemplate);
  if (!psz) std::abort();
  dirs.strRoot = psz;
  dirs.strRuntime = MakeDir(dirs.strRoot + "/run");
  dirs.strProgram = MakeDir(dirs.strRoot + "/program");
  dirs.strStart = MakeDir(dirs.strRoot + "/start");
  MakeDir(dirs.strRoot + "/home");
  MakeDir(dirs.strRoot + "/config");
  MakeDir(dirs.strRoot + "/data");
  MakeDir(dirs.strRoot + "/state");
  setenv("TOLVANE_RUNTIME_DIR", dirs.strRuntime.c_str(), 1);
  setenv("TOLVANE_PROGRAM_DIR", dirs.strProgram.c_str(), 1);
  setenv("HOME", (dirs.strRoot + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (dirs.strRoot + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (dirs.strRoot + "/data").c_str(), 1);
  setenv("XDG_STATE_HOME", (dirs.strRoot + "/state").c_str(), 1);
  setenv("XDG_DESKTOP_DIR", (dirs.strRoot + "/home/Desktop").c_str(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The working directory is deliberately not the program directory, so a file wrongly looked up
  // relative to the process is not found by luck.
  if (chdir(dirs.strStart.c_str()) != 0) std::abort();
  return dirs;
}

const HarnessDirs& HarnessDirs_() { return dirs; }

// The monitor starts once per process. Later calls return the first result and ignore their
// arguments, so a test that needs other arguments needs another process.
BOOL HarnessStartMonitor(const std::vector<std::string>& vArgs) {
  if (fStarted) return fInitResult;
  fStarted = true;
  std::vector<char*> argv;
  static std::string strName = "tolvane";
  argv.push_back(strName.data());
  // The argument vector points into these strings; being static, they outlive this call. vKeep is
  // filled completely before a pointer into it is taken.
  static std::vector<std::string> vKeep;
  vKeep = vArgs;
  for (std::string& s : vKeep) argv.push_back(s.data());
  argv.push_back(nullptr);
  // The closing null is not counted: for {"/n"} the vector holds three entries and the count
  // passed is 2.
  fInitResult = TolInit((int)argv.size() - 1, argv.data());
  Pump(50);
  return fInitResult;
}

void Pump(ULONG ulMs) {
  auto tpEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(ulMs);
  for (;;) {
    auto tpNow = std::chrono::steady_clock::now();
    if (tpNow >= tpEnd) break;
    ULONG ulLeft =
        (ULONG)std::chrono::duration_cast<std::chrono::milliseconds>(tpEnd - tpNow).count();
    QMSG qmsg;
    if (WinWaitMsg(hab, &qmsg, ulLeft)) HandleMsg(&qmsg);
  }
}

// The condition is tested before the clock, so one that already holds succeeds even with a
// time-out of 0, and no message is run.
bool PumpUntil(const std::function<bool()>& pred, ULONG ulTimeoutMs) {
  auto tpEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(ulTimeoutMs);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= tpEnd) return false;
    QMSG qmsg;
    // The short wait lets the loop notice a condition that another thread changed without posting
    // a message.
    if (WinWaitMsg(hab, &qmsg, 10)) HandleMsg(&qmsg);
  }
  return true;
}

// The caller acts as the monitor's main thread and must keep running messages while the client
// waits for its reply, so the sending happens on a second thread. A failed send and an empty reply
// both give an empty string.
std::string SendMessage(const std::string& strMsg) {
  std::atomic<bool> fDone{false};
  std::string strReply;
  std::thread th([&] {
    std::vector<char> buf(TOLC_MSGMAX + 1);
    size_t cb = 0;
    // Bounded as the pumping is: an endpoint nobody serves (its server
    // stopped, the socket made again) must not hold the test for ever.
    if (TolClientSendEx(strMsg.data(), strMsg.size(), buf.data(), buf.size(), &cb, 20000) ==
        TOLC_OK)
      strReply.assign(buf.data(), cb);
    fDone = true;
  });
  PumpUntil([&] { return fDone.load(); }, 20000);
  // The thread writes to locals of this function, so it must have ended before the reply is read
  // or the function returns, even when the pumping timed out.
  th.join();
  return strReply;
}

// The library only supplies the path; the bytes bypass its own sending, and no reply is read.
bool SendRawMessage(const std::string& strBytes) {
  char szPath[512], szWhy[512];
  if (!TolClientEndpoint(szPath, sizeof szPath, szWhy, sizeof szWhy)) return false;
  return SendOnce(szPath, strBytes);
}

// Asks at least once, whatever the time-out. A reply "dc=OK" gives "OK", and a bare "dc=" gives an
// empty string, which differs from no answer at all.
std::optional<std::string> WaitAnswer(ULONG ulTimeoutMs) {
  auto tpEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(ulTimeoutMs);
  for (;;) {
    std::string s = SendMessage("!dialogwait");
    if (s.rfind("dc=", 0) == 0) return s.substr(3);
    if (std::chrono::steady_clock::now() >= tpEnd) return std::nullopt;
    Pump(20);
  }
}

void DrainAnswer() {
  Pump(20);
  SendMessage("!dialogwait");
}

bool NoReplyPending() {
  char sz[64];
  return !TolQueryPendingReply(sz, sizeof sz);
}

// The button of each temporary page that ends it with the least effect.
static const struct {
  TOLPAGESLOT slot;
  USHORT usId;
  const char* pszName;
} aPageEnds[] = {
    {TPS_QUERY, IDC_OK, "Query"},
    {TPS_CHOICE, IDC_OK, "Choice"},
    {TPS_MESSAGE, IDC_OK, "Message"},
    {TPS_CHECKLIST, IDC_CHECKOK, "Checklist"},
    {TPS_RADIOLIST, IDC_RADIOOK, "Radiolist"},
    {TPS_TWOPANEL, IDC_TPCANCEL, "Two Panel"},
    {TPS_EDITPATH, IDC_EPDISCARD, "EditPath"},
    {TPS_LIST, IDC_LISTCLOSE, "List"},
};

static std::string WhatIsLeft() {
  std::string s;
  for (const auto& e : aPageEnds)
    if (TolPageWindow(e.slot)) s += std::string(s.empty() ? "" : ", ") + e.pszName + " page";
  if (!NoReplyPending()) s += std::string(s.empty() ? "" : ", ") + "a pending reply";
  if (ULONG n = WinQueryQueueCount())
    s += (s.empty() ? "" : ", ") + std::to_string(n) + " posts in the main queue";
  return s;
}

// Works in rounds under one limit of 30 seconds, because ending a page can itself leave posts or
// an answer behind. It succeeds only after a round that found no page open, no reply pending and
// an empty queue.
bool HarnessSettle(std::string* pstrLeft) {
  if (!fStarted) return true;
  auto tpEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  auto msLeft = [&] {
    auto d = std::chrono::duration_cast<std::chrono::milliseconds>(
        tpEnd - std::chrono::steady_clock::now());
    // Past the deadline the difference is negative, and without the clamp it would turn into a
    // huge unsigned wait.
    return (ULONG)std::max<long long>(d.count(), 0);
  };
  for (;;) {
    // The endpoint reads one client's messages in order: once this one is
    // answered, every message sent before it has been posted, and an
    // answer waiting in the slot is taken.
    if (PipeHandle && fCommRunning) SendMessage("!dialogwait");
    PumpUntil([] { return WinQueryQueueCount() == 0; }, msLeft());
    bool fPage = false;
    if (hwndNotebook) {
      for (const auto& e : aPageEnds) {
        if (HWND hwnd = TolPageWindow(e.slot)) {
          // The button press is only posted; it takes effect while the queue is pumped at the end
          // of the round.
          WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(e.usId), 0);
          fPage = true;
        }
      }
    }
    if (!fPage && NoReplyPending() && WinQueryQueueCount() == 0) return true;
    if (msLeft() == 0) {
      if (pstrLeft) *pstrLeft = WhatIsLeft();
      return false;
    }
    PumpUntil([] { return WinQueryQueueCount() == 0; }, msLeft());
  }
}

bool TryToDismiss(HWND hwnd, const std::vector<std::string>& vKeys, bool fCancel) {
  bool f = true;
  // The key press stands before "&& f" so that the remaining keys are still sent after one has
  // failed. The result speaks of the keys only, not of whether the window closed.
  for (const std::string& strKey : vKeys) f = WinTestKey(hwnd, strKey.c_str()) && f;
  WinPostMsg(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), 0);
  if (fCancel) WinPostMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
  Pump(100);
  return f;
}

// Walks the tabs from the first until fn says stop; the page id it stopped at.
static ULONG WalkTabs(const std::function<bool(ULONG, const std::string&)>& fn) {
  HWND nb = hwndNotebook;
  ULONG id = LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, 0)));
  // A page id of 0 means there is no further page, so 0 is also the result when fn never stopped
  // the walk.
  while (id) {
    char sz[512];
    BOOKTEXT bt{sz, sizeof sz};
    WinSendMsg(nb, BKM_QUERYTABTEXT, MPFROMLONG(id), MPFROMP(&bt));
    if (!fn(id, sz)) return id;
    id = LONGFROMMR(WinSendMsg(nb, BKM_QUERYPAGEID, MPFROMLONG(id), MPFROM2SHORT(BKA_NEXT, 0)));
  }
  return 0;
}

std::vector<std::string> TabTexts() {
  std::vector<std::string> v;
  WalkTabs([&](ULONG, const std::string& s) {
    v.push_back(s);
    return true;
  });
  return v;
}

ULONG PageIdOf(const std::string& strTab) {
  // The walk goes on while the text differs, so this gives the first tab that matches, or 0.
  return WalkTabs([&](ULONG, const std::string& s) { return s != strTab; });
}

bool SaveLogViewAs(const std::string& strPath) {
  // The answer must be in place before the click opens the file dialog, and it is withdrawn at the
  // end so that later dialogs are not answered too.
  WinTestAnswerFileDialogs(TRUE, strPath.c_str());
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
  Pump(50);
  bool f = WinTestClick(hwndLog, IDC_LOGSAVEAS);
  Pump(50);
  WinTestAnswerFileDialogs(FALSE, nullptr);
  return f;
}

// Needs HarnessPrepare first, for the target directory. TOLVANE_SOURCE_DIR is among the settings
// that survive the clearing there.
bool CopyKit() {
  const char* pszSource = std::getenv("TOLVANE_SOURCE_DIR");
  if (!pszSource) return false;
  std::filesystem::copy(
      std::filesystem::path(pszSource) / "kit", dirs.strProgram,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  return true;
}

ULONG TopPageId() {
  return LONGFROMMR(WinSendMsg(hwndNotebook, BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_TOP, 0)));
}

std::string TopTabText() {
  char sz[512] = "";
  BOOKTEXT bt{sz, sizeof sz};
  WinSendMsg(hwndNotebook, BKM_QUERYTABTEXT, MPFROMLONG(TopPageId()), MPFROMP(&bt));
  return sz;
}

std::string StatusLineText(ULONG ulPageId) {
  char sz[512] = "";
  BOOKTEXT bt{sz, sizeof sz};
  WinSendMsg(hwndNotebook, BKM_QUERYSTATUSLINETEXT, MPFROMLONG(ulPageId), MPFROMP(&bt));
  return sz;
}

// Missing parent directories are made from the top down: for "/a/b/c.txt" first "/a", then "/a/b".
// Binary mode keeps CR LF as given, and an existing file is replaced.
void WriteFile(const std::string& strPath, const std::string& strText) {
  std::string strDir = strPath.substr(0, strPath.rfind('/'));
  std::string strCmd;
  for (size_t i = 1; i <= strDir.size(); i++)
    if (i == strDir.size() || strDir[i] == '/') mkdir(strDir.substr(0, i).c_str(), 0755);
  std::ofstream f(strPath, std::ios::binary);
  f << strText;
}

// A file that does not exist reads as empty, so tests can use an empty result to show that nothing
// was written.
std::string ReadFile(const std::string& strPath) {
  std::ifstream f(strPath, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
