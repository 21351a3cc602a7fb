// Costs of the Log page and its store, printed as figures:
//   - loading a stored log of 10 MB and of 100 MB (the 32768-byte chunks of
//     LoadLogFile) next to the view widget taking the same text in one call
//     (setPlainText, the floor), and their ratio;
//   - one appended line (DisplayLogMessage and the repaint it causes) with
//     1,000 and with 1,000,000 lines in the log, and their ratio;
//   - what a 1,000,000-line log still costs to use: scrolling to its ends,
//     Save As, the memory it takes;
//   - long lines: the cost per KB of lines of 1,000 to 60,000 bytes, of
//     words and of one run without a place to break, on the shown page.
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../displaymonitor/tolid.h"
#include "../platform/qt/pmint.h"
#include "../tests/support/harness.h"

using Clock = std::chrono::steady_clock;

static double MsSince(Clock::time_point tp) {
  return std::chrono::duration<double, std::milli>(Clock::now() - tp).count();
}

static HWND View() { return WinWindowFromID(hwndLog, IDC_LOGTEXT); }

static QPlainTextEdit* ViewWidget() {
  return qobject_cast<QPlainTextEdit*>(pmint::FromHwnd(View())->w.data());
}

// Lets the widget lay out and paint what changed, as the main loop would.
static void Settle() { QApplication::processEvents(); }

// Empties the view, its text buffer included, so that every measurement
// starts from the same state.
static void ClearLog() {
  ViewWidget()->clear();
  nLogSize = 0;
  FirstUse = TRUE;
  Settle();
}

// Heap in use, not counting what the allocator keeps for later.
static double HeapMb() {
  struct mallinfo2 mi = mallinfo2();
  return (double)(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
}

static double RssMb() {
  long nPages = 0, nRss = 0;
  if (FILE* pf = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(pf, "%ld %ld", &nPages, &nRss) != 2) nRss = 0;
    std::fclose(pf);
  }
  return (double)nRss * (double)sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// A stored log of numbered lines, CR LF, about cbTarget bytes or nLines lines.
static std::string MakeLog(size_t cbTarget, long nLines) {
  std::string s;
  s.reserve(cbTarget ? cbTarget + 128 : (size_t)nLines * 70);
  char szLine[160];
  for (long i = 0; nLines ? i < nLines : s.size() < cbTarget; i++) {
    int n = std::snprintf(szLine, sizeof szLine,
                          "%08ld Installing package %ld: copying files to /opt/apps/pkg%ld\r\n", i,
                          i % 977, i % 131);
    s.append(szLine, (size_t)n);
  }
  return s;
}

static std::string WriteLog(const std::string& strName, const std::string& strText) {
  std::string strPath = HarnessDirs_().strProgram + "/" + strName;
  WriteFile(strPath, strText);
  return strPath;
}

static double TimeLoad(const std::string& strPath) {
  ClearLog();
  auto tp = Clock::now();
  LoadLogFile(strPath.c_str());
  Settle();
  return MsSince(tp);
}

static double TimeFloor(const std::string& strText) {
  ClearLog();
  QPlainTextEdit* e = ViewWidget();
  auto tp = Clock::now();
  e->setPlainText(QString::fromUtf8(strText.data(), (qsizetype)strText.size()));
  Settle();
  return MsSince(tp);
}

static void BenchLoad(size_t cbLog, int nRuns) {
  std::string strText = MakeLog(cbLog, 0);
  std::string strPath = WriteLog("bench-log.txt", strText);
  std::vector<double> vLoad, vFloor;
  for (int i = 0; i < nRuns; i++) {
    vFloor.push_back(TimeFloor(strText));
    vLoad.push_back(TimeLoad(strPath));
  }
  double dLoad = *std::min_element(vLoad.begin(), vLoad.end());
  double dFloor = *std::min_element(vFloor.begin(), vFloor.end());
  std::printf(
      "load %4zu MB: LoadLogFile %8.1f ms   setPlainText floor %8.1f ms   ratio %.2f   (best of "
      "%d)\n",
      cbLog >> 20, dLoad, dFloor, dLoad / dFloor, nRuns);
  unlink(strPath.c_str());
}

struct AppendCost {
  double dUsHandler;  // DisplayLogMessage, the lines in a burst that goes in at once
  double dUsShown;    // and the view laid out and painted after every line
  double dUsBareBurst, dUsBareShown;  // the floor: the bare widget appending and scrolling
};

static void LineText(char* psz, size_t cb, int i, int n) {
  std::snprintf(psz, cb, "appended line %d: unpacking archive part %d of %d", i, i, n);
}

static double TimeAppends(int nAppends, bool fSettleEach) {
  // The bare widget's appends went past the view's byte count: the first
  // line after them counts the text once.
  DisplayLogMessage(strdup("after the bare widget"));
  FlushLogMessages();
  Settle();
  auto tp = Clock::now();
  for (int i = 0; i < nAppends; i++) {
    char sz[96];
    LineText(sz, sizeof sz, i, nAppends);
    DisplayLogMessage(strdup(sz));
    if (!fSettleEach) continue;
    FlushLogMessages();  // as the main loop does when no other line is queued
    Settle();
  }
  FlushLogMessages();
  Settle();
  return MsSince(tp) * 1000.0 / nAppends;
}

// The view widget on its own: append a paragraph, scroll to the end.
static double TimeBareAppends(int nAppends, bool fSettleEach) {
  QPlainTextEdit* e = ViewWidget();
  auto tp = Clock::now();
  for (int i = 0; i < nAppends; i++) {
    char sz[96];
    LineText(sz, sizeof sz, i, nAppends);
    e->appendPlainText(QString::fromUtf8(sz));
    e->verticalScrollBar()->setValue(e->verticalScrollBar()->maximum());
    if (fSettleEach) Settle();
  }
  Settle();
  return MsSince(tp) * 1000.0 / nAppends;
}

// Microseconds per appended line with nLines lines in the log, the best of
// nRounds rounds of each kind.
static AppendCost BenchAppend(long nLines, int nAppends, int nRounds) {
  std::string strPath = WriteLog("bench-log.txt", MakeLog(0, nLines));
  ClearLog();
  double dHeapBefore = HeapMb();
  LoadLogFile(strPath.c_str());
  unlink(strPath.c_str());
  Settle();
  double dHeapLog = HeapMb() - dHeapBefore;
  for (int i = 0; i < 20; i++) {  // the first lines after loading
    DisplayLogMessage(strdup("warming up"));
    FlushLogMessages();
    Settle();
  }
  AppendCost cost{1e30, 1e30, 1e30, 1e30};
  for (int n = 0; n < nRounds; n++) {
    cost.dUsHandler = std::min(cost.dUsHandler, TimeAppends(nAppends, false));
    cost.dUsBareBurst = std::min(cost.dUsBareBurst, TimeBareAppends(nAppends, false));
    cost.dUsShown = std::min(cost.dUsShown, TimeAppends(nAppends, true));
    cost.dUsBareShown = std::min(cost.dUsBareShown, TimeBareAppends(nAppends, true));
  }
  LONG nNow = LONGFROMMR(WinSendMsg(View(), MLM_QUERYLINECOUNT, 0, 0));
  std::printf(
      "append with %8ld lines: %6.1f us per line in a burst (bare widget %6.1f us),"
      " %7.1f us shown line by line (bare widget %7.1f us)\n"
      "    best of %d rounds of %d lines; log grew to %ld lines; the loaded log took %.0f MB\n",
      nLines, cost.dUsHandler, cost.dUsBareBurst, cost.dUsShown, cost.dUsBareShown, nRounds,
      nAppends, (long)nNow, dHeapLog);
  return cost;
}

static void BenchMillionUse() {
  QPlainTextEdit* e = ViewWidget();
  auto tp = Clock::now();
  WinSendMsg(View(), MLM_SETFIRSTCHAR, MPFROMLONG(0), 0);
  Settle();
  double dTop = MsSince(tp);
  tp = Clock::now();
  SetLogCursor();
  Settle();
  double dBottom = MsSince(tp);
  tp = Clock::now();
  e->verticalScrollBar()->setValue(e->verticalScrollBar()->maximum() / 2);
  Settle();
  double dMiddle = MsSince(tp);
  std::string strSave = HarnessDirs_().strRoot + "/saved-log.txt";
  tp = Clock::now();
  BOOL fSaved = SaveLogFile(strSave.c_str());
  double dSave = MsSince(tp);
  std::string strSaved = ReadFile(strSave);
  std::printf(
      "1,000,000-line log: to the top %.1f ms, to the middle %.1f ms, to the newest lines %.1f "
      "ms\n",
      dTop, dMiddle, dBottom);
  std::printf(
      "1,000,000-line log: Save As %.0f ms for %.1f MB (%s); the process now holds %.0f MB\n",
      dSave, strSaved.size() / 1048576.0, fSaved ? "saved" : "FAILED", RssMb());
  unlink(strSave.c_str());
  // What the widget itself takes for the same lines in one call.
  ClearLog();
  QString strText = QString::fromUtf8(strSaved.data(), (qsizetype)strSaved.size());
  strSaved = std::string();
  double dHeapBefore = HeapMb();
  e->setPlainText(strText);
  Settle();
  std::printf("1,000,000-line log: the bare widget holding the same text takes %.0f MB of memory\n",
              HeapMb() - dHeapBefore);
}

// Lines of cbLine bytes, about 6 MB of them, into the shown view in bursts
// as the main loop puts them there; microseconds per KB.
static double TimeLongLines(size_t cbLine, bool fWords) {
  ClearLog();
  std::string strLine;
  while (strLine.size() < cbLine) strLine += fWords ? "lorem ipsum " : "xxxxxxxxxxxx";
  strLine.resize(cbLine);
  int nLines = (int)std::max<size_t>(8, (6u << 20) / cbLine);
  auto tp = Clock::now();
  for (int i = 0; i < nLines; i++) {
    DisplayLogMessage(strdup(strLine.c_str()));
    if (i % 16 == 15) {
      FlushLogMessages();
      Settle();
    }
  }
  FlushLogMessages();
  Settle();
  double us = MsSince(tp) * 1000.0;
  ClearLog();
  return us / ((double)nLines * (double)cbLine / 1024.0);
}

static void BenchLongLines() {
  for (bool fWords : {true, false}) {
    std::printf("long lines of %s:", fWords ? "words" : "one unbroken run");
    for (size_t cb : {1000, 6000, 20000, 60000})
      std::printf("  %zu B %.0f us/KB", cb, TimeLongLines(cb, fWords));
    std::printf("\n");
  }
}

int main(int argc, char** argv) {
  bool fQuick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  HarnessPrepare();
  hab = WinInitialize(0);
  hmq = WinCreateMsgQueue(hab, 1000);
  if (!HarnessStartMonitor({"/n"}) || !hwndLog) {
    std::fprintf(stderr, "log_bench: the monitor did not start\n");
    return 1;
  }
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulLogPageId), 0);
  Pump(100);
  std::printf("Log page benchmark (%s platform)\n",
              QApplication::platformName().toUtf8().constData());
  BenchLoad(10u << 20, fQuick ? 1 : 3);
  if (!fQuick) BenchLoad(100u << 20, 2);
  AppendCost costSmall = BenchAppend(1000, 1000, fQuick ? 1 : 3);
  AppendCost costLarge = BenchAppend(1000000, 1000, fQuick ? 1 : 3);
  std::printf(
      "append cost ratio, 1,000,000 to 1,000 lines: %.2f in a burst, %.2f shown line by line\n",
      costLarge.dUsHandler / costSmall.dUsHandler, costLarge.dUsShown / costSmall.dUsShown);
  BenchMillionUse();
  BenchLongLines();
  // The monitor's worker threads are not waited for: leave as it does,
  // without running destructors under their feet.
  std::fflush(nullptr);
  _exit(0);
}
