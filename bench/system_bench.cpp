// The whole monitor's figures on this machine, side by side with what they
// are measured against, in one run:
//   - log messages per second through the endpoint into the main loop (and
//     the Log page's view), 1 and 8 clients, against a bare SOCK_SEQPACKET
//     server that only accepts, reads and closes;
//   - a script's page round trip: "!message" sent, the page shown and
//     answered by the user at once, the answer fetched with "!dialogwait";
//     median and 99th percentile, against the same two connections to a
//     bare server that answers at once;
//   - loading a stored log and appending lines to the Log page's view,
//     while it is empty and once it holds a large log;
//   - the built tolvane started from nothing, with an empty program
//     directory and with the sample kit and a stored log of 10 MB (or
//     TOL_BENCH_STOREDLOG_MB): time to
//     the first request served, to its answer, and to its window being
//     mapped, its idle and peak memory, next to a bare toolkit window
//     (bare_window) and one entry dialog of yad and of zenity on the same X
//     server, as medians of interleaved runs with their range.
// Run under an X server: xvfb-run -a build/system_bench [ROUNDS]
//                    or: xvfb-run -a build/system_bench --start-up [RUNS]
// The in-process figures use the offscreen platform; the start-up figures
// use the X server of $DISPLAY and are left out without one.
#include <QApplication>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "../displaymonitor/log/logstore.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolmain.h"
#include "../displaymonitor/tolutil/handles.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "benchutil.h"
#include "tolclient.h"

namespace {

void Row(const char* pszFigure, const std::string& strOurs, const std::string& strTheirs,
         const std::string& strRatio) {
  std::printf("%-46s %16s %16s %10s\n", pszFigure, strOurs.c_str(), strTheirs.c_str(),
              strRatio.c_str());
  std::fflush(stdout);
}

std::string Fmt(const char* pszFormat, double d) {
  char sz[64];
  std::snprintf(sz, sizeof sz, pszFormat, d);
  return sz;
}

// ---------------------------------------------------------------- sockets

// One message on a connection of its own; returns what came back.
std::string Exchange(const std::string& strPath, const std::string& strMsg, bool fReply) {
  int fd = ConnectTo(strPath);
  if (fd < 0) return "";
  send(fd, strMsg.data(), strMsg.size(), MSG_NOSIGNAL);
  std::string strBack;
  if (fReply) {
    char buf[256];
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n > 0) strBack.assign(buf, (size_t)n);
  }
  close(fd);
  return strBack;
}

// A server of the same transport that does nothing with what it reads but
// answer "!dialogwait" with "dc=OK".
class BareServer {
 public:
  explicit BareServer(const std::string& strPath) : strPath_(strPath) {
    unlink(strPath.c_str());
    fdListen_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    std::memcpy(sa.sun_path, strPath.c_str(), strPath.size() + 1);
    if (bind(fdListen_, (sockaddr*)&sa, sizeof sa) != 0 || listen(fdListen_, SOMAXCONN) != 0)
      std::perror("bare server");
    th_ = std::thread([this] { Serve(); });
  }
  ~BareServer() {
    fStop_ = true;
    int fd = ConnectTo(strPath_);
    if (fd >= 0) close(fd);
    th_.join();
    close(fdListen_);
    unlink(strPath_.c_str());
  }
  std::atomic<long> nServed{0};

 private:
  void Serve() {
    static char buf[60001];
    while (!fStop_) {
      int fd = accept4(fdListen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ssize_t n = recv(fd, buf, sizeof buf - 1, 0);
      if (n == 11 && std::memcmp(buf, "!dialogwait", 11) == 0) send(fd, "dc=OK", 5, MSG_NOSIGNAL);
      close(fd);
      nServed++;
    }
  }
  std::string strPath_;
  int fdListen_ = -1;
  std::atomic<bool> fStop_{false};
  std::thread th_;
};

// ---------------------------------------------------------------- in-process figures

double MonitorRate(int nClients, int nMessages) {
  size_t nBefore = LoggedLines().size();
  std::string strPath = EndpointPath();
  auto t0 = Clock::now();
  std::thread th([&] {
    RunClients(nClients, nMessages, [&](const std::string& s) { Exchange(strPath, s, false); });
  });
  // The clock stops once the last burst is in the view and painted: every
  // line handled, the flush behind them taken, the page's paint done.
  PumpUntil(
      [&] {
        return LoggedLines().size() >= nBefore + (size_t)nMessages && WinQueryQueueCount() == 0;
      },
      300000);
  QApplication::processEvents();
  double dt = Seconds(Clock::now() - t0);
  th.join();
  return nMessages / dt;
}

double BareServerRate(int nClients, int nMessages) {
  BareServer bare(HarnessDirs_().strRoot + "/bare.sock");
  std::string strPath = HarnessDirs_().strRoot + "/bare.sock";
  auto t0 = Clock::now();
  RunClients(nClients, nMessages, [&](const std::string& s) { Exchange(strPath, s, false); });
  while (bare.nServed < nMessages) std::this_thread::yield();
  return nMessages / Seconds(Clock::now() - t0);
}

// The script's side of a round trip: the request, then "!dialogwait" until
// the answer is there.
// -1 when no answer came within 5 s. The request's connection is read to
// its end, so the monitor has taken the request whole (and emptied the
// reply text) when *pfTaken is set.
double ScriptRoundTrip(const std::string& strPath, const std::string& strRequest,
                       std::atomic<bool>* pfTaken) {
  auto t0 = Clock::now();
  Exchange(strPath, strRequest, true);
  *pfTaken = true;
  for (;;) {
    std::string s = Exchange(strPath, "!dialogwait", true);
    if (s.rfind("dc=", 0) == 0) break;
    if (Clock::now() - t0 > std::chrono::seconds(5)) return -1;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return Ms(Clock::now() - t0);
}

int nLostRounds = 0;

// The main loop as the program runs it, looking at the screen between
// messages at least every millisecond (the test harness's pump looks only
// every 10 ms, which would add to the figure).
bool PumpFast(const std::function<bool()>& pred, ULONG ulTimeoutMs) {
  auto tpEnd = Clock::now() + std::chrono::milliseconds(ulTimeoutMs);
  while (!pred()) {
    if (Clock::now() >= tpEnd) return false;
    QMSG qmsg;
    if (WinWaitMsg(hab, &qmsg, 1)) TolHandleMsg(&qmsg);
  }
  return true;
}

std::vector<double> PageRoundTrips(int nRounds) {
  std::vector<double> v;
  std::string strPath = EndpointPath();
  for (int i = 0; i < nRounds; i++) {
    std::atomic<bool> fDone{false}, fTaken{false};
    double dMs = 0;
    std::thread th([&] {
      dMs = ScriptRoundTrip(strPath, "!message Bench\nround " + std::to_string(i), &fTaken);
      fDone = true;
    });
    // The user presses OK as soon as the page is on screen and the monitor
    // has taken the whole request. An answer given before the dispatcher
    // has emptied the reply text for the new request would be emptied with
    // it; no person is that quick, but this user would be. A click that a
    // page just shown does not take yet is repeated after 50 ms.
    Clock::time_point tpClicked{};
    PumpFast(
        [&] {
          HWND hwnd = hwndMessage;
          if (fTaken && hwnd && WinTestIsShown(hwnd) &&
              Clock::now() - tpClicked >= std::chrono::milliseconds(50) &&
              WinTestClick(hwnd, IDC_OK))
            tpClicked = Clock::now();
          return fDone.load();
        },
        20000);
    th.join();
    if (dMs < 0)
      nLostRounds++;
    else
      v.push_back(dMs);
    // A delivered answer holds the endpoint for 100 ms; the next round
    // starts on a free endpoint.
    PumpFast([] { return false; }, 120);
  }
  return v;
}

std::vector<double> BareRoundTrips(int nRounds) {
  std::string strPath = HarnessDirs_().strRoot + "/bare-rt.sock";
  BareServer bare(strPath);
  std::vector<double> v;
  std::atomic<bool> fTaken{false};
  for (int i = 0; i < nRounds; i++)
    v.push_back(ScriptRoundTrip(strPath, "!message Bench\nx", &fTaken));
  return v;
}

// Microseconds per line appended to the Log page's view, each line on its
// own (no other line queued behind it: the dearest case), on the shown page
// laid out and painted after every line when fPaint.
double AppendCost(int nLines, bool fPaint = true) {
  auto t0 = Clock::now();
  for (int i = 0; i < nLines; i++) {
    char sz[128];
    std::snprintf(sz, sizeof sz, "append cost line %d of the installation's progress", i);
    DisplayLogMessage(strdup(sz));
    FlushLogMessages();
    if (fPaint) QApplication::processEvents();
  }
  return Ms(Clock::now() - t0) * 1000.0 / nLines;
}

LONG ViewLines() {
  return LONGFROMMR(WinSendMsg(WinWindowFromID(hwndLog, IDC_LOGTEXT), MLM_QUERYLINECOUNT, 0, 0));
}

// ---------------------------------------------------------------- programs started from nothing

struct Launch {
  double msServed = -1;  // a first request has been read and handled (tolvane only)
  double msAnswer = -1;  // the first answer arrives (tolvane only)
  double msMapped = -1;  // the window is viewable on the X server
  long kbIdle = -1;      // resident memory 1 s after the window came
  long kbPeak = -1;      // peak resident memory, as /usr/bin/time -v reports it
};

std::string RunCapture(const std::string& strCmd) {
  std::string s;
  FILE* pf = popen(strCmd.c_str(), "r");
  if (!pf) return s;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pf)) > 0) s.append(buf, n);
  pclose(pf);
  return s;
}

// A window's WM_NAME, empty when it has none.
std::string WindowName(xcb_connection_t* pConn, xcb_window_t win) {
  xcb_get_property_reply_t* pReply = xcb_get_property_reply(
      pConn, xcb_get_property(pConn, 0, win, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
      nullptr);
  if (!pReply) return "";
  std::string s((const char*)xcb_get_property_value(pReply),
                (size_t)xcb_get_property_value_length(pReply));
  std::free(pReply);
  return s;
}

// Whether the window mapped is the one of that name, or frames it (a window
// manager maps its frame around the program's window).
bool IsWindowNamed(xcb_connection_t* pConn, xcb_window_t win, const std::string& strName) {
  if (WindowName(pConn, win) == strName) return true;
  xcb_query_tree_reply_t* pTree = xcb_query_tree_reply(pConn, xcb_query_tree(pConn, win), nullptr);
  if (!pTree) return false;
  bool fFound = false;
  xcb_window_t* pwin = xcb_query_tree_children(pTree);
  for (int i = 0; i < xcb_query_tree_children_length(pTree) && !fFound; i++)
    fFound = WindowName(pConn, pwin[i]) == strName;
  std::free(pTree);
  return fFound;
}

// The X server tells when a top-level window is mapped (the root window's
// substructure events), so the wait costs nothing while the program starts:
// polling with xwininfo would start a process and an X connection every few
// milliseconds beside the program measured, and take the CPU from it the
// more, the more threads the program starts.
struct MapWatch {
  xcb_connection_t* pConn = nullptr;
  MapWatch() {
    pConn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(pConn)) return;
    xcb_screen_t* pScreen = xcb_setup_roots_iterator(xcb_get_setup(pConn)).data;
    uint32_t ulMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(pConn, pScreen->root, XCB_CW_EVENT_MASK, &ulMask);
    // Subscribed once the server has answered a request sent after it.
    std::free(xcb_get_input_focus_reply(pConn, xcb_get_input_focus(pConn), nullptr));
  }
  ~MapWatch() { xcb_disconnect(pConn); }
  // What came before a start is not about it.
  void Discard() {
    while (xcb_generic_event_t* pev = xcb_poll_for_event(pConn)) std::free(pev);
  }
  MapWatch(const MapWatch&) = delete;
  MapWatch& operator=(const MapWatch&) = delete;

  // Milliseconds from t0 until the window of that name is mapped; -1 when
  // it was not by tpGiveUp.
  double WaitMapped(const std::string& strName, Clock::time_point t0, Clock::time_point tpGiveUp) {
    if (xcb_connection_has_error(pConn)) return -1;
    for (;;) {
      while (xcb_generic_event_t* pev = xcb_poll_for_event(pConn)) {
        bool fMapped = (pev->response_type & 0x7f) == XCB_MAP_NOTIFY;
        xcb_window_t win = fMapped ? ((xcb_map_notify_event_t*)pev)->window : 0;
        std::free(pev);
        if (!fMapped) continue;
        double ms = Ms(Clock::now() - t0);
        if (IsWindowNamed(pConn, win, strName)) return ms;
      }
      int msLeft = (int)Ms(tpGiveUp - Clock::now());
      if (msLeft <= 0 || xcb_connection_has_error(pConn)) return -1;
      pollfd pfd{xcb_get_file_descriptor(pConn), POLLIN, 0};
      poll(&pfd, 1, msLeft);
    }
  }
};

long StatusKb(pid_t pid, const char* pszField) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string strLine;
  while (std::getline(f, strLine))
    if (strLine.rfind(pszField, 0) == 0) return std::atol(strLine.c_str() + std::strlen(pszField));
  return -1;
}

pid_t ChildOf(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  pid_t child = 0;
  f >> child;
  return child;
}

long PeakFromTime(const std::string& strFile) {
  std::ifstream f(strFile);
  std::string strLine;
  const char* pszKey = "Maximum resident set size (kbytes):";
  while (std::getline(f, strLine)) {
    size_t i = strLine.find(pszKey);
    if (i != std::string::npos) return std::atol(strLine.c_str() + i + std::strlen(pszKey));
  }
  return -1;
}

// Starts argv under /usr/bin/time -v with the environment given, measures,
// then ends it with SIGTERM (SIGKILL if it lingers).
Launch LaunchAndMeasure(const std::vector<std::string>& vArgs, const std::vector<std::string>& vEnv,
                        const std::string& strWindow, const std::string& strEndpoint) {
  Launch r;
  std::string strTimeFile = HarnessDirs_().strRoot + "/time.txt";
  unlink(strTimeFile.c_str());
  std::vector<std::string> vAll = {"/usr/bin/time", "-v", "-o", strTimeFile};
  vAll.insert(vAll.end(), vArgs.begin(), vArgs.end());
  std::vector<char*> argv, envp;
  for (std::string& s : vAll) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> vEnvCopy = vEnv;
  for (std::string& s : vEnvCopy) envp.push_back(s.data());
  envp.push_back(nullptr);

  // One connection for the whole run: an X server whose last client leaves
  // resets, and refuses connections meanwhile.
  static MapWatch watch;
  watch.Discard();
  auto t0 = Clock::now();
  pid_t pidTime = fork();
  if (pidTime == 0) {
    int fdNull = open("/dev/null", O_RDWR);
    dup2(fdNull, 0);
    dup2(fdNull, 1);
    dup2(fdNull, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  auto tpGiveUp = t0 + std::chrono::seconds(30);
  // The endpoint is polled on a thread of its own, so that neither poll
  // waits for the other.
  std::thread thEndpoint([&] {
    if (strEndpoint.empty()) return;
    // Served: the monitor has read the request and closed the connection
    // after handling it. A connect alone succeeds as soon as the socket
    // listens, which says nothing about a request being served.
    while (Clock::now() < tpGiveUp) {
      int fd = ConnectTo(strEndpoint);
      if (fd >= 0) {
        send(fd, "!msgquit", 8, MSG_NOSIGNAL);
        char c;
        while (recv(fd, &c, 1, 0) > 0) {
        }
        r.msServed = Ms(Clock::now() - t0);
        close(fd);
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    while (r.msServed >= 0 && Clock::now() < tpGiveUp) {
      if (Exchange(strEndpoint, "!dialogwait", true).rfind("dc=", 0) == 0) {
        r.msAnswer = Ms(Clock::now() - t0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  r.msMapped = watch.WaitMapped(strWindow, t0, tpGiveUp);
  thEndpoint.join();
  // The program itself, once /usr/bin/time has started it (a wait that
  // ended early may come before).
  pid_t pid = ChildOf(pidTime);
  for (int i = 0; i < 100 && pid <= 0; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    pid = ChildOf(pidTime);
  }
  if (pid > 0) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    r.kbIdle = StatusKb(pid, "VmRSS:");
  }
  if (pid > 0) kill(pid, SIGTERM);
  for (int i = 0; i < 300; i++) {
    if (waitpid(pidTime, nullptr, WNOHANG) == pidTime) {
      pidTime = 0;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (pidTime) {
    kill(pid > 0 ? pid : pidTime, SIGKILL);
    waitpid(pidTime, nullptr, 0);
  }
  r.kbPeak = PeakFromTime(strTimeFile);
  return r;
}

std::vector<std::string> ChildEnv(const std::string& strRuntime, const std::string& strProgram) {
  std::vector<std::string> v;
  for (const char* psz : {"DISPLAY", "XAUTHORITY", "PATH", "LANG", "HOME", "XDG_CONFIG_HOME",
                          "XDG_DATA_HOME", "XDG_DESKTOP_DIR"})
    if (const char* pszVal = std::getenv(psz)) v.push_back(std::string(psz) + "=" + pszVal);
  v.push_back("TOLVANE_RUNTIME_DIR=" + strRuntime);
  v.push_back("TOLVANE_PROGRAM_DIR=" + strProgram);
  v.push_back("NO_AT_BRIDGE=1");
  return v;
}

struct LaunchFigures {
  std::vector<double> vServed, vAnswer, vMapped;
  std::vector<double> vIdle, vPeak;
  int nFailed = 0;
  void Add(const Launch& r) {
    if (r.msMapped < 0) {
      nFailed++;
      return;
    }
    vMapped.push_back(r.msMapped);
    if (r.msServed >= 0) vServed.push_back(r.msServed);
    if (r.msAnswer >= 0) vAnswer.push_back(r.msAnswer);
    if (r.kbIdle >= 0) vIdle.push_back((double)r.kbIdle);
    if (r.kbPeak >= 0) vPeak.push_back((double)r.kbPeak);
  }
};

std::string ExeDir() {
  char sz[4096];
  ssize_t n = readlink("/proc/self/exe", sz, sizeof sz - 1);
  if (n <= 0) return ".";
  std::string s(sz, (size_t)n);
  return s.substr(0, s.rfind('/'));
}

// The kit's stored log in MB: 10, or TOL_BENCH_STOREDLOG_MB.
int StoredLogMb() {
  const char* psz = std::getenv("TOL_BENCH_STOREDLOG_MB");
  int n = psz ? std::atoi(psz) : 0;
  return n > 0 ? n : 10;
}

void StartUpFigures(int nRuns) {
  if (!std::getenv("DISPLAY")) {
    std::printf("(no DISPLAY: start-up figures left out; run under xvfb-run -a)\n");
    return;
  }
  std::string strBin = ExeDir();
  if (const char* psz = std::getenv("TOLVANE_BINARY_DIR")) strBin = psz;
  const std::string strTitle = "Tolvane Special Display Monitor";
  // The window's figures come from starts that nothing else probes: the
  // served and answered requests of their own starts (tolServed, kitServed)
  // are connections the monitor handles while it starts, and would take
  // their part of the CPU from the window.
  LaunchFigures tol, kit, bare, yad, zen, tolServed, kitServed;
  // The sample kit's files and a stored log of 10 MB in the program
  // directory: what a user's first start looks like after some installs.
  std::string strKitDir = HarnessDirs_().strRoot + "/kitprogram";
  std::string strSource =
      std::getenv("TOLVANE_SOURCE_DIR") ? std::getenv("TOLVANE_SOURCE_DIR") : strBin + "/..";
  RunCapture("cp -r '" + strSource + "/kit' '" + strKitDir + "' 2>&1");
  {
    std::string strLog;
    char szLine[160];
    for (long i = 0; strLog.size() < ((size_t)StoredLogMb() << 20); i++) {
      int n = std::snprintf(szLine, sizeof szLine,
                            "%08ld Installing package %ld: copying files to /opt/apps/pkg%ld\r\n",
                            i, i % 977, i % 131);
      strLog.append(szLine, (size_t)n);
    }
    WriteFile(strKitDir + "/cd-log.txt", strLog);
  }
  bool fYad = access("/usr/bin/yad", X_OK) == 0, fZenity = access("/usr/bin/zenity", X_OK) == 0;
  // One unmeasured start of each first: the font and icon caches are then
  // warm for every program alike.
  for (int i = -1; i < nRuns; i++) {
    std::string strRun = HarnessDirs_().strRoot + "/launch" + std::to_string(i + 1);
    mkdir(strRun.c_str(), 0700);
    mkdir((strRun + "/run").c_str(), 0700);
    mkdir((strRun + "/program").c_str(), 0700);
    std::vector<std::string> vEnv = ChildEnv(strRun + "/run", strRun + "/program");
    Launch r = LaunchAndMeasure({strBin + "/tolvane", "/n"}, vEnv, strTitle, "");
    if (i >= 0) tol.Add(r);
    mkdir((strRun + "/runkit").c_str(), 0700);
    Launch rk = LaunchAndMeasure({strBin + "/tolvane", "/n"},
                                 ChildEnv(strRun + "/runkit", strKitDir), strTitle, "");
    if (i >= 0) kit.Add(rk);
    for (const auto& [pszRun, strProgram, pFigures] :
         {std::tuple<const char*, std::string, LaunchFigures*>{"/runserved", strRun + "/program",
                                                               &tolServed},
          {"/runkitserved", strKitDir, &kitServed}}) {
      mkdir((strRun + pszRun).c_str(), 0700);
      Launch rs =
          LaunchAndMeasure({strBin + "/tolvane", "/n"}, ChildEnv(strRun + pszRun, strProgram),
                           strTitle, strRun + pszRun + "/pipe/tolvane");
      if (i >= 0) pFigures->Add(rs);
    }
    Launch rb =
        LaunchAndMeasure({strBin + "/bare_window", "BenchBareWindow"}, vEnv, "BenchBareWindow", "");
    if (i >= 0) bare.Add(rb);
    if (fYad) {
      Launch ry = LaunchAndMeasure(
          {"/usr/bin/yad", "--entry", "--title=BenchEntryYad", "--text=Directory name"}, vEnv,
          "BenchEntryYad", "");
      if (i >= 0) yad.Add(ry);
    }
    if (fZenity) {
      Launch rz = LaunchAndMeasure(
          {"/usr/bin/zenity", "--entry", "--title=BenchEntryZenity", "--text=Directory name"}, vEnv,
          "BenchEntryZenity", "");
      if (i >= 0) zen.Add(rz);
    }
  }
  // Median with the range of the runs, which were interleaved: one start of
  // each program after the other, round after round.
  auto med = [](const std::vector<double>& v, const char* pszUnit, double dScale) {
    if (v.empty()) return std::string("-");
    char sz[96];
    std::snprintf(sz, sizeof sz, "%.1f %s (%.1f-%.1f)", Percentile(v, 0.5) / dScale, pszUnit,
                  Percentile(v, 0) / dScale, Percentile(v, 1) / dScale);
    return std::string(sz);
  };
  auto ratio = [](const std::vector<double>& a, const std::vector<double>& b) {
    if (a.empty() || b.empty()) return std::string("-");
    return Fmt("%.2f", Percentile(a, 0.5) / Percentile(b, 0.5));
  };
  std::printf(
      "\nStart-up on the X server %s, median (min-max) of %d interleaved runs, started from "
      "nothing\n",
      std::getenv("DISPLAY"), nRuns);
  std::printf(
      "(tolvane: /n with an empty program directory; kit: /n with the sample kit and a %d MB "
      "stored log)\n",
      StoredLogMb());
  for (const auto& [pszPeer, pPeer] : {std::pair<const char*, LaunchFigures*>{"bare window", &bare},
                                       {"yad --entry", &yad},
                                       {"zenity --entry", &zen}}) {
    if (pPeer->vMapped.empty()) continue;
    Row("figure", "tolvane", pszPeer, "ratio");
    Row("start to mapped window", med(tol.vMapped, "ms", 1), med(pPeer->vMapped, "ms", 1),
        ratio(tol.vMapped, pPeer->vMapped));
    Row("  kit: start to mapped window", med(kit.vMapped, "ms", 1), "",
        ratio(kit.vMapped, pPeer->vMapped));
    Row("peak resident memory", med(tol.vPeak, "MiB", 1024), med(pPeer->vPeak, "MiB", 1024),
        ratio(tol.vPeak, pPeer->vPeak));
    Row("  kit: peak resident memory", med(kit.vPeak, "MiB", 1024), "",
        ratio(kit.vPeak, pPeer->vPeak));
    if (pPeer == &bare)
      Row("idle resident memory (1 s after mapping)", med(tol.vIdle, "MiB", 1024),
          med(bare.vIdle, "MiB", 1024), ratio(tol.vIdle, bare.vIdle));
  }
  Row("figure", "tolvane", "kit", "ratio");
  Row("start to first served request", med(tolServed.vServed, "ms", 1),
      med(kitServed.vServed, "ms", 1), ratio(kitServed.vServed, tolServed.vServed));
  Row("start to first answer (\"!msgquit\")", med(tolServed.vAnswer, "ms", 1),
      med(kitServed.vAnswer, "ms", 1), ratio(kitServed.vAnswer, tolServed.vAnswer));
  Row("idle resident memory (1 s after mapping)", med(tol.vIdle, "MiB", 1024),
      med(kit.vIdle, "MiB", 1024), ratio(kit.vIdle, tol.vIdle));
  if (tol.nFailed + kit.nFailed + yad.nFailed + zen.nFailed)
    std::printf("(runs without a mapped window: tolvane %d, kit %d, yad %d, zenity %d)\n",
                tol.nFailed, kit.nFailed, yad.nFailed, zen.nFailed);
}

}  // namespace

int main(int argc, char** argv) {
  // --start-up [RUNS]: the start-up figures alone.
  bool fStartUpOnly = argc > 1 && std::strcmp(argv[1], "--start-up") == 0;
  int nRounds = argc > 1 && !fStartUpOnly ? std::atoi(argv[1]) : 200;
  int nMessages = 20000;
  int nStartRuns = fStartUpOnly && argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  HarnessPrepare();
  if (fStartUpOnly) {
    StartUpFigures(nStartRuns);
    std::fflush(stdout);
    _exit(0);
  }
  // A stored log of 100,000 lines, loaded once the monitor is up.
  std::string strStored = HarnessDirs_().strRoot + "/stored-log.txt";
  {
    std::ofstream f(strStored, std::ios::binary);
    for (int i = 0; i < 100000; i++)
      f << "stored line " << i << " of an earlier installation run, kept for reference\r\n";
  }
  if (!BenchStartMonitor("system_bench", {"/n"})) return 1;
  // The Log page in front: lines are laid out and painted as a user sees them.
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
  Pump(200);

  std::printf("In-process monitor (offscreen platform, the Log page shown)\n");
  Row("figure", "monitor", "bare floor", "ratio");
  for (int nClients : {1, 8}) {
    double rMon = MonitorRate(nClients, nMessages), rBare = BareServerRate(nClients, nMessages);
    Row(LogRateName(nClients).c_str(), Fmt("%.0f", rMon), Fmt("%.0f", rBare),
        Fmt("%.2f", rMon / rBare));
  }
  std::vector<double> vPage = PageRoundTrips(nRounds);
  std::vector<double> vBare = BareRoundTrips(nRounds);
  for (double p : {0.5, 0.99}) {
    double a = Percentile(vPage, p), b = Percentile(vBare, p);
    Row(p == 0.5 ? "\"!message\" round trip, median" : "\"!message\" round trip, p99",
        Fmt("%.3f ms", a), Fmt("%.3f ms", b), Fmt("%.1f", a / b));
  }

  struct stat st;
  stat(strStored.c_str(), &st);
  LONG nBefore = ViewLines();
  auto t0 = Clock::now();
  LoadLogFile(strStored.c_str());
  double msLoad = Ms(Clock::now() - t0);
  LONG nLoaded = ViewLines() - nBefore;
  LONG nEarly = ViewLines();
  double usEarly = AppendCost(5000);
  // Grow the view by another 160,000 lines, then measure again.
  AppendCost(160000, false);
  LONG nLate = ViewLines();
  double usLate = AppendCost(5000);
  Row(Fmt("stored log load, %.1f MiB", (double)st.st_size / (1 << 20)).c_str(),
      Fmt("%.0f ms", msLoad), Fmt("%.0f lines", (double)nLoaded), "");
  Row(Fmt("append one log line, shown, view at %.0f lines", (double)nEarly).c_str(),
      Fmt("%.1f us", usEarly), "", "");
  Row(Fmt("append one log line, shown, view at %.0f lines", (double)nLate).c_str(),
      Fmt("%.1f us", usLate), "", Fmt("%.2f", usLate / usEarly));
  std::printf("(%d messages per rate, %d round trips, %d without an answer)\n", nMessages, nRounds,
              nLostRounds);

  StartUpFigures(nStartRuns);
  std::fflush(stdout);
  _exit(0);
}
