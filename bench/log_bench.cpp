// Costs of the Log page's view, printed beside their floors, as medians of
// interleaved runs with their range:
//   - memory per line with 1,000,000 and 10,000,000 lines of 21 and of 66
//     bytes (a break counted as one), beside the text's own size, in
//     interleaved rounds;
//   - Save As of the 1,000,000-line log, beside a plain write of the same
//     bytes to the same directory (64 KiB writes, then fsync);
//   - one appended line, shown and painted, with 1,000 lines in a view and
//     with 10,000,000 in another of the same size, alternately;
//   - scrolling to the top, a page down, the scroll bar to the middle and
//     the jump to the end at 10,000,000 lines, each painted, beside a paint
//     of the unchanged view and a frame of 60 Hz;
//   - a stored log of 100 MB loaded in the background: the time to a page
//     shown for a request sent as the loading starts, and to the whole log
//     in the view, beside reading the file in the loader's pieces;
//   - lines of 1,000 bytes through the endpoint into the shown view, in
//     messages per second, beside a bare server that only accepts and reads.
// Run: build/log_bench [--quick]   (the offscreen platform)
#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>

#include <fcntl.h>
#include <malloc.h>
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
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../displaymonitor/log/logstore.h"
#include "../displaymonitor/toldlg/pages.h"
#include "../displaymonitor/tolid.h"
#include "../displaymonitor/tolutil/handles.h"
#include "../displaymonitor/tolwin.h"
#include "../platform/pm.h"
#include "../platform/pmtest.h"
#include "../platform/qt/pmint.h"
#include "../tests/support/harness.h"

using Clock = std::chrono::steady_clock;

static double MsSince(Clock::time_point tp) {
  return std::chrono::duration<double, std::milli>(Clock::now() - tp).count();
}

static double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[(size_t)(p * (double)(v.size() - 1) + 0.5)];
}

// "median (min-max)" of the runs.
static std::string Spread(const std::vector<double>& v, const char* pszFormat) {
  char sz[160], szMed[48], szMin[48], szMax[48];
  std::snprintf(szMed, sizeof szMed, pszFormat, Percentile(v, 0.5));
  std::snprintf(szMin, sizeof szMin, pszFormat, Percentile(v, 0));
  std::snprintf(szMax, sizeof szMax, pszFormat, Percentile(v, 1));
  std::snprintf(sz, sizeof sz, "%s (%s-%s)", szMed, szMin, szMax);
  return sz;
}

static HWND View() { return WinWindowFromID(hwndLog, IDC_LOGTEXT); }

static QAbstractScrollArea* Widget(HWND hwndMle) {
  return qobject_cast<QAbstractScrollArea*>(pmint::FromHwnd(hwndMle)->w.data());
}

static void Settle() { QApplication::processEvents(); }

// Heap in use, not counting what the allocator keeps for later.
static double HeapMb() {
  struct mallinfo2 mi = mallinfo2();
  return (double)(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
}

static void ClearView(HWND hwndMle) {
  WinSendMsg(hwndMle, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0x7FFFFFFF));
  WinSendMsg(hwndMle, MLM_CLEAR, 0, 0);
  if (hwndMle == View()) {
    nLogSize = 0;
    FirstUse = TRUE;
  }
  Settle();
}

// Numbered lines of about 64 bytes, CR LF, from line iFrom on; with
// cbLine, each cut or padded to cbLine bytes with its break as one.
static std::string MakeLines(long iFrom, long nLines, size_t cbLine = 0) {
  std::string s;
  s.reserve((size_t)nLines * (cbLine ? cbLine + 1 : 72));
  char szLine[160];
  for (long i = iFrom; i < iFrom + nLines; i++) {
    int n = std::snprintf(szLine, sizeof szLine,
                          "%08ld Installing package %ld: copying files to /opt/apps/pkg%ld", i,
                          i % 977, i % 131);
    std::string strLine(szLine, (size_t)n);
    if (cbLine) strLine.resize(cbLine - 1, '.');
    s += strLine;
    s += "\r\n";
  }
  return s;
}

// Text into a view as the stored log goes in: 32 KiB transfers at the end.
static void ImportText(HWND hwndMle, const std::string& s) {
  WinSendMsg(hwndMle, MLM_FORMAT, MPFROMSHORT(MLFIE_CFTEXT), 0);
  LONG lOffset = -1;
  for (size_t i = 0; i < s.size(); i += 32768) {
    ULONG cb = (ULONG)std::min<size_t>(32768, s.size() - i);
    WinSendMsg(hwndMle, MLM_SETIMPORTEXPORT, MPFROMP(s.data() + i), MPFROMLONG(cb));
    WinSendMsg(hwndMle, MLM_IMPORT, MPFROMP(&lOffset), MPFROMLONG(cb));
  }
}

// Fills a view to nLines lines in pieces of 1,000,000.
static void FillLines(HWND hwndMle, long nFrom, long nTo, size_t cbLine = 0) {
  for (long i = nFrom; i < nTo; i += 1000000)
    ImportText(hwndMle, MakeLines(i, std::min<long>(1000000, nTo - i), cbLine));
}

// The heap the shown view holds for nLines lines of cbLine bytes, per
// line; the view is emptied again afterwards.
static double BytesPerLine(HWND hwndMle, long nLines, size_t cbLine) {
  ClearView(hwndMle);
  double dHeapEmpty = HeapMb();
  FillLines(hwndMle, 0, nLines, cbLine);
  SetLogCursor();
  Settle();
  double cb = (HeapMb() - dHeapEmpty) * 1048576.0 / (double)nLines;
  ClearView(hwndMle);
  return cb;
}

// Rounds of every size in turn, so that what the allocator keeps from one
// fill to the next shows in the ranges. The floor is the text itself.
static void BenchMemory(HWND hwndMle, long nLarge, int nRounds) {
  const size_t acbLine[] = {21, 66};
  const long anLines[] = {1000000, nLarge};
  std::vector<double> av[2][2];
  for (int r = 0; r < nRounds; r++)
    for (int iLen = 0; iLen < 2; iLen++)
      for (int iCount = 0; iCount < 2; iCount++)
        av[iLen][iCount].push_back(BytesPerLine(hwndMle, anLines[iCount], acbLine[iLen]));
  for (int iLen = 0; iLen < 2; iLen++)
    for (int iCount = 0; iCount < 2; iCount++) {
      std::vector<double> vPerByte;
      for (double cb : av[iLen][iCount]) vPerByte.push_back(cb / (double)acbLine[iLen]);
      std::printf(
          "memory, %9ld lines of %2zu bytes: %s bytes a line, %s per byte of text; the text "
          "itself %zu bytes a line (goal at most 1.2 per byte; %d interleaved rounds)\n",
          anLines[iCount], acbLine[iLen], Spread(av[iLen][iCount], "%.2f").c_str(),
          Spread(vPerByte, "%.3f").c_str(), acbLine[iLen], nRounds);
    }
}

// ---------------------------------------------------------------- Save As

static double TimePlainWrite(const std::string& strPath, const std::string& strBytes) {
  auto tp = Clock::now();
  int fd = open(strPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  for (size_t i = 0; fd >= 0 && i < strBytes.size();) {
    ssize_t n = write(fd, strBytes.data() + i, std::min<size_t>(65536, strBytes.size() - i));
    if (n <= 0) break;
    i += (size_t)n;
  }
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
  return MsSince(tp);
}

// The view's side of a save alone: every transfer, nothing written.
static double TimeExportOnly() {
  std::vector<char> buf(65535);
  auto tp = Clock::now();
  CreateLogFileBuffer(buf.data(), (USHORT)buf.size());
  LONG lOffset = 0;
  ULONG ulCount = GetLogFileLength(&lOffset);
  while (ulCount > 0 && ExportLogFile(&lOffset, &ulCount) > 0) {
  }
  return MsSince(tp);
}

static void BenchSaveAs(int nRuns) {
  std::string strDir = HarnessDirs_().strRoot;
  std::string strBytes = LogViewText();
  double mb = (double)strBytes.size() / 1048576.0;
  std::vector<double> vSave, vPlain, vExport;
  bool fSame = true;
  for (int i = 0; i < nRuns; i++) {
    vExport.push_back(mb * 1000.0 / TimeExportOnly());
    vPlain.push_back(mb * 1000.0 / TimePlainWrite(strDir + "/plain.txt", strBytes));
    unlink((strDir + "/plain.txt").c_str());
    auto tp = Clock::now();
    SaveLogFile((strDir + "/saved.txt").c_str());
    vSave.push_back(mb * 1000.0 / MsSince(tp));
    if (i == 0) fSame = ReadFile(strDir + "/saved.txt") == strBytes;
    unlink((strDir + "/saved.txt").c_str());
  }
  std::printf(
      "Save As, %.1f MB: %s MB/s, plain write of the same bytes %s MB/s; the view's transfers "
      "alone %s MB/s (%s; %d runs)\n",
      mb, Spread(vSave, "%.0f").c_str(), Spread(vPlain, "%.0f").c_str(),
      Spread(vExport, "%.0f").c_str(), fSame ? "the same bytes" : "DIFFERENT BYTES", nRuns);
}

// ---------------------------------------------------------------- appending

// One line at the end of a view and the view kept at its newest lines, as
// AppendLogMessage and SetLogCursor do, then painted.
static void AppendOne(HWND hwndMle, const char* psz) {
  std::string s = std::string("\r\n") + psz;
  WinSendMsg(hwndMle, MLM_FORMAT, MPFROMSHORT(MLFIE_CFTEXT), 0);
  WinSendMsg(hwndMle, MLM_SETIMPORTEXPORT, MPFROMP(s.data()), MPFROMLONG(s.size()));
  LONG lOffset = LONGFROMMR(WinSendMsg(hwndMle, MLM_QUERYFORMATTEXTLENGTH, 0, MPFROMLONG(-1)));
  WinSendMsg(hwndMle, MLM_IMPORT, MPFROMP(&lOffset), MPFROMLONG(s.size()));
  LONG nLines = LONGFROMMR(WinSendMsg(hwndMle, MLM_QUERYLINECOUNT, 0, 0));
  LONG ich = LONGFROMMR(WinSendMsg(hwndMle, MLM_CHARFROMLINE, MPFROMLONG(nLines - 14), 0));
  WinSendMsg(hwndMle, MLM_SETFIRSTCHAR, MPFROMLONG(ich), 0);
  Widget(hwndMle)->viewport()->repaint();
}

static double UsPerAppend(HWND hwndMle, int nAppends) {
  auto tp = Clock::now();
  for (int i = 0; i < nAppends; i++) {
    char sz[96];
    std::snprintf(sz, sizeof sz, "appended line %d: unpacking archive part %d", i, i);
    AppendOne(hwndMle, sz);
  }
  return MsSince(tp) * 1000.0 / nAppends;
}

// A second view like the Log page's, on a page of its own, the same size.
static const DLGCONTROL aSmallControls[] = {
    {1, WC_MLE, "",
     MLS_READONLY | MLS_WORDWRAP | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL | WS_VISIBLE, 5, 18, 273,
     94, nullptr, 0}};
static const DLGTEMPLATE dlgSmall = {9201,      "Small log",    0, 0, 0, 280, 120,
                                     "10.Helv", aSmallControls, 1};

static MRESULT SmallProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// A shown page of its own with a view like the Log page's.
static HWND NewView() {
  HWND hwndDlg = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, SmallProc, (PVOID)&dlgSmall, nullptr);
  HWND hwndMle = WinWindowFromID(hwndDlg, 1);
  QWidget* pwTop = Widget(hwndMle)->window();
  pwTop->resize(Widget(View())->window()->size());
  pwTop->show();
  Widget(hwndMle)->resize(Widget(View())->size());
  Settle();
  return hwndMle;
}

static void BenchAppend(HWND hwndSmall, HWND hwndLarge, long nLarge, int nRounds, int nAppends) {
  std::vector<double> vSmall, vLarge;
  for (int i = 0; i < nRounds; i++) {
    vSmall.push_back(UsPerAppend(hwndSmall, nAppends));
    vLarge.push_back(UsPerAppend(hwndLarge, nAppends));
  }
  std::printf(
      "append one line, shown and painted: %s us with 1,000 lines, %s us with %ld lines; ratio of "
      "medians %.2f (%d interleaved rounds of %d lines)\n",
      Spread(vSmall, "%.1f").c_str(), Spread(vLarge, "%.1f").c_str(), nLarge,
      Percentile(vLarge, 0.5) / Percentile(vSmall, 0.5), nRounds, nAppends);
}

// ---------------------------------------------------------------- scrolling

static double TimePainted(HWND hwndMle, const std::function<void()>& fn) {
  auto tp = Clock::now();
  fn();
  Widget(hwndMle)->viewport()->repaint();
  return MsSince(tp);
}

static void BenchScroll(HWND hwndMle, long nLines, int nRuns) {
  QAbstractScrollArea* pv = Widget(hwndMle);
  std::vector<double> vFloor, vTop, vPage, vMiddle, vEnd;
  for (int i = 0; i < nRuns; i++) {
    vFloor.push_back(TimePainted(hwndMle, [] {}));
    vTop.push_back(TimePainted(hwndMle, [&] { WinTestKey(hwndMle, "Ctrl+Home"); }));
    vPage.push_back(TimePainted(hwndMle, [&] { WinTestKey(hwndMle, "PgDown"); }));
    vMiddle.push_back(TimePainted(hwndMle, [&] {
      pv->verticalScrollBar()->setValue(pv->verticalScrollBar()->maximum() / 2);
    }));
    vEnd.push_back(TimePainted(hwndMle, [&] { WinTestKey(hwndMle, "Ctrl+End"); }));
  }
  std::printf(
      "scrolling at %ld lines, each painted (a frame at 60 Hz is 16.7 ms): to the top %s ms, a "
      "page "
      "down %s ms, to the middle %s ms, to the end %s ms; the unchanged view painted %s ms (%d "
      "runs)\n",
      nLines, Spread(vTop, "%.2f").c_str(), Spread(vPage, "%.2f").c_str(),
      Spread(vMiddle, "%.2f").c_str(), Spread(vEnd, "%.2f").c_str(), Spread(vFloor, "%.2f").c_str(),
      nRuns);
}

// ---------------------------------------------------------------- the stored log

static double TimeRead(const std::string& strPath) {
  auto tp = Clock::now();
  int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
  std::vector<char> buf(32768);
  while (fd >= 0 && read(fd, buf.data(), buf.size()) > 0) {
  }
  if (fd >= 0) close(fd);
  return MsSince(tp);
}

static void BenchStoredLog(int nRuns) {
  std::string strPath = HarnessDirs_().strProgram + "/bench-stored.txt";
  {
    std::string s;
    for (long i = 0; s.size() < (100u << 20); i += 100000) s += MakeLines(i, 100000);
    WriteFile(strPath, s);
  }
  std::vector<double> vPage, vLoaded, vRead;
  for (int i = 0; i < nRuns; i++) {
    vRead.push_back(TimeRead(strPath));
    ClearView(View());
    auto tp = Clock::now();
    double msPage = -1;
    StartLogLoading(strPath.c_str());
    std::atomic<bool> fSent{false};
    std::thread th([&] {
      SendRawMessage("!message Stored log\nAsked as the loading starts");
      fSent = true;
    });
    PumpUntil(
        [&] {
          if (msPage < 0 && fSent && hwndMessage.load()) msPage = MsSince(tp);
          return msPage >= 0 && !LogLoading();
        },
        60000);
    vLoaded.push_back(MsSince(tp));
    vPage.push_back(msPage);
    th.join();
    WinPostMsg(hwndMessage, WM_COMMAND, MPFROMSHORT(IDC_OK), 0);
    PumpUntil([] { return !hwndMessage; });
    DrainAnswer();
  }
  std::printf(
      "stored log of 100 MB in the background: a page shown %s ms after the loading started, the "
      "whole log in the view after %s ms; reading the file alone %s ms (%d runs)\n",
      Spread(vPage, "%.0f").c_str(), Spread(vLoaded, "%.0f").c_str(), Spread(vRead, "%.0f").c_str(),
      nRuns);
  unlink(strPath.c_str());
}

// ---------------------------------------------------------------- 1,000-byte lines

// A server that only accepts and reads each message whole.
struct BareServer {
  int fd = -1;
  std::atomic<int> nServed{0};
  std::atomic<bool> fStop{false};
  std::thread th;
  std::string strPath;
  explicit BareServer(const std::string& strAt) : strPath(strAt) {
    unlink(strPath.c_str());
    fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un sa{};
    sa.sun_family = AF_UNIX;
    std::snprintf(sa.sun_path, sizeof sa.sun_path, "%s", strPath.c_str());
    if (bind(fd, (sockaddr*)&sa, sizeof sa) != 0 || listen(fd, 128) != 0) std::perror("bare");
    th = std::thread([this] {
      std::vector<char> buf(70000);
      while (!fStop) {
        int fdc = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fdc < 0) continue;
        while (recv(fdc, buf.data(), buf.size(), 0) > 0) {
        }
        close(fdc);
        nServed++;
      }
    });
  }
  ~BareServer() {
    fStop = true;
    shutdown(fd, SHUT_RDWR);
    close(fd);
    th.join();
    unlink(strPath.c_str());
  }
};

// The client's side, the same for both: connect, send, close.
static bool SendTo(const std::string& strPath, const std::string& strBytes) {
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  std::snprintf(sa.sun_path, sizeof sa.sun_path, "%s", strPath.c_str());
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  bool f = fd >= 0 && connect(fd, (sockaddr*)&sa, sizeof sa) == 0 &&
           send(fd, strBytes.data(), strBytes.size(), MSG_NOSIGNAL) == (ssize_t)strBytes.size();
  if (fd >= 0) close(fd);
  return f;
}

static std::string KiloLine(int i) {
  std::string s = "kilo line " + std::to_string(i);
  while (s.size() < 1000) s += " lorem ipsum";
  s.resize(1000);
  return s;
}

static void BenchKiloLines(int nMessages, int nRuns) {
  std::string strMonitor = HarnessDirs_().strRuntime + "/pipe/tolvane";
  std::string strBare = HarnessDirs_().strRoot + "/bare.sock";
  std::vector<double> vMonitor, vBare;
  for (int r = 0; r < nRuns; r++) {
    {
      BareServer bare(strBare);
      auto tp = Clock::now();
      for (int i = 0; i < nMessages; i++) SendTo(strBare, KiloLine(i));
      while (bare.nServed < nMessages) std::this_thread::yield();
      vBare.push_back(nMessages * 1000.0 / MsSince(tp));
    }
    ClearView(View());
    size_t nBefore = LoggedLines().size();
    auto tp = Clock::now();
    std::thread th([&] {
      for (int i = 0; i < nMessages; i++) SendTo(strMonitor, KiloLine(i));
    });
    // Every line handled, the flush behind them taken, the view painted.
    PumpUntil(
        [&] {
          return LoggedLines().size() >= nBefore + (size_t)nMessages && WinQueryQueueCount() == 0;
        },
        300000);
    Settle();
    vMonitor.push_back(nMessages * 1000.0 / MsSince(tp));
    th.join();
  }
  std::printf(
      "1,000-byte lines through the endpoint into the shown view: %s messages/s, bare server %s; "
      "ratio of medians %.2f (%d messages, %d interleaved runs)\n",
      Spread(vMonitor, "%.0f").c_str(), Spread(vBare, "%.0f").c_str(),
      Percentile(vMonitor, 0.5) / Percentile(vBare, 0.5), nMessages, nRuns);
}

int main(int argc, char** argv) {
  bool fQuick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  int nRuns = fQuick ? 3 : 7;
  HarnessPrepare();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  if (!HarnessStartMonitor({"/n"}) || !hwndLog) {
    std::fprintf(stderr, "log_bench: the monitor did not start\n");
    return 1;
  }
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
  Pump(100);
  PumpUntil([] { return !LogLoading(); });
  std::printf("Log view benchmark (%s platform); median (min-max) of the runs\n",
              QApplication::platformName().toUtf8().constData());

  BenchKiloLines(fQuick ? 5000 : 20000, nRuns);
  BenchStoredLog(fQuick ? 2 : 5);

  HWND hwndView = View();
  long nLarge = fQuick ? 3000000 : 10000000;
  BenchMemory(hwndView, nLarge, fQuick ? 2 : 5);
  FillLines(hwndView, 0, 1000000);
  SetLogCursor();
  Settle();
  BenchSaveAs(fQuick ? 2 : 5);
  ClearView(hwndView);

  // Two views of the same kind and size side by side, one with 1,000 lines
  // and one with nLarge, for appending and scrolling.
  HWND hwndSmall = NewView(), hwndLarge = NewView();
  ImportText(hwndSmall, MakeLines(0, 1000));
  FillLines(hwndLarge, 0, nLarge);
  Settle();
  BenchAppend(hwndSmall, hwndLarge, nLarge, nRuns, 500);
  BenchScroll(hwndLarge, nLarge, nRuns);
  // The monitor's worker threads are not waited for: leave as it does,
  // without running destructors under their feet.
  std::fflush(nullptr);
  _exit(0);
}
