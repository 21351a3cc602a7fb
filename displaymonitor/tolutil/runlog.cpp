// The run log: every line the Log page receives also goes to a file, so
// that a crash, a closed window or a killed monitor keeps the record of an
// install. The main thread only adds the line to a buffer; a writer thread
// of its own puts the buffer into the file, so the file's speed never slows
// the main loop. A line is in the file whole or not at all, in the order
// the Log page got it, each line ended by CR LF as Save As writes breaks.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../tolutil.h"

#define RUNLOG_PREFIX "tolvane-"
#define RUNLOG_SUFFIX ".log"
// The writer writes at the latest this long after a line came.
#define RUNLOG_PERIOD_MS 200
// A buffer this large is written at once instead of at the next period.
#define RUNLOG_HIGHWATER ((size_t)256 * 1024)

static std::string strRunLogChoice;  // --log-file, or empty
static std::string strRunLogPath;    // the file in use, empty when there is none
static int fdRunLog = -1;

// Shared between the main thread and the writer, under mtxRunLog.
static std::mutex mtxRunLog;
static std::condition_variable cvRunLog;
static std::string strPending;  // lines not yet handed to the file
static bool fFlushAsked = false;
static bool fStopAsked = false;
static bool fWriterOn = false;  // lines are taken
static ULONG ulStarted = 0;     // write rounds begun and done, for waiting
static ULONG ulWritten = 0;     // on a flush
static std::condition_variable cvWritten;
static std::thread thWriter;
static ULONG ulRunLogPeriod = RUNLOG_PERIOD_MS;  // under mtxRunLog

void TolSetRunLogPeriod(ULONG ulMs) {
  std::lock_guard<std::mutex> lock(mtxRunLog);
  ulRunLogPeriod = ulMs ? ulMs : RUNLOG_PERIOD_MS;
}

void TolSetRunLogFile(const char* pszPath) { strRunLogChoice = pszPath ? pszPath : ""; }

const char* TolRunLogPath(void) { return strRunLogPath.c_str(); }

// $XDG_STATE_HOME/tolvane, else ~/.local/state/tolvane.
std::string TolRunLogDir(void) {
  const char* pszState = std::getenv("XDG_STATE_HOME");
  if (pszState && pszState[0] == '/') return std::string(pszState) + "/tolvane";
  const char* pszHome = std::getenv("HOME");
  if (!pszHome || !*pszHome) {
    struct passwd* pw = getpwuid(getuid());
    pszHome = pw ? pw->pw_dir : "/";
  }
  return std::string(pszHome) + "/.local/state/tolvane";
}

static bool MakeDirs(const std::string& strDir) {
  for (size_t i = 1; i <= strDir.size(); i++) {
    if (i < strDir.size() && strDir[i] != '/') continue;
    std::string strPart = strDir.substr(0, i);
    if (mkdir(strPart.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return stat(strDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "tolvane-YYYYMMDD-HHMMSS.log", or with "_NN" before ".log" for a second
// run started in the same second: names sort in the order the runs began.
static bool IsRunLogName(const char* pszName) {
  size_t cch = std::strlen(pszName);
  const size_t cchPrefix = sizeof RUNLOG_PREFIX - 1, cchSuffix = sizeof RUNLOG_SUFFIX - 1;
  const size_t cchStamp = 15;  // YYYYMMDD-HHMMSS
  if (cch < cchPrefix + cchStamp + cchSuffix) return false;
  if (std::strncmp(pszName, RUNLOG_PREFIX, cchPrefix) != 0) return false;
  if (std::strcmp(pszName + cch - cchSuffix, RUNLOG_SUFFIX) != 0) return false;
  const char* p = pszName + cchPrefix;
  for (size_t i = 0; i < cchStamp; i++)
    if (i == 8 ? p[i] != '-' : (p[i] < '0' || p[i] > '9')) return false;
  size_t cchRest = cch - cchPrefix - cchStamp - cchSuffix;
  if (cchRest == 0) return true;
  if (cchRest != 3 || p[cchStamp] != '_') return false;
  return p[cchStamp + 1] >= '0' && p[cchStamp + 1] <= '9' && p[cchStamp + 2] >= '0' &&
         p[cchStamp + 2] <= '9';
}

// Removes the oldest run logs of the directory until nKeep are left; other
// files are never touched.
void TolPruneRunLogs(const char* pszDir, int nKeep) {
  DIR* pdir = opendir(pszDir);
  if (!pdir) return;
  std::vector<std::string> vNames;
  while (struct dirent* pde = readdir(pdir))
    if (IsRunLogName(pde->d_name)) vNames.emplace_back(pde->d_name);
  closedir(pdir);
  if ((int)vNames.size() <= nKeep) return;
  std::sort(vNames.begin(), vNames.end());
  for (size_t i = 0; i + (size_t)nKeep < vNames.size(); i++)
    unlink((std::string(pszDir) + "/" + vNames[i]).c_str());
}

// Creates this run's file in the run-log directory, named by the start time.
static int CreateRunLogFile(const std::string& strDir, std::string* pstrPath) {
  time_t t = time(nullptr);
  struct tm tmNow;
  localtime_r(&t, &tmNow);
  char szStamp[32];
  std::strftime(szStamp, sizeof szStamp, "%Y%m%d-%H%M%S", &tmNow);
  for (int i = 0; i < 100; i++) {
    char szName[64];
    if (i == 0)
      std::snprintf(szName, sizeof szName, RUNLOG_PREFIX "%s" RUNLOG_SUFFIX, szStamp);
    else
      std::snprintf(szName, sizeof szName, RUNLOG_PREFIX "%s_%02d" RUNLOG_SUFFIX, szStamp, i);
    *pstrPath = strDir + "/" + szName;
    int fd = open(pstrPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

static void SayRunLogFailure(const char* pszWhat, const std::string& strPath, int iErr) {
  std::string strText = "The run log " + strPath + " could not be " + pszWhat + ": " +
                        std::strerror(iErr) + "; the log is kept in the Log page only.";
  LogMessage(strText.c_str());
}

static bool WriteWhole(int fd, const char* pch, size_t cb, int* piErr) {
  while (cb > 0) {
    ssize_t n = write(fd, pch, cb);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *piErr = n < 0 ? errno : ENOSPC;
      return false;
    }
    pch += n;
    cb -= (size_t)n;
  }
  return true;
}

// Writes one buffer of whole lines. When the file takes only part of it,
// the part is cut off again so that no line is left half written; the run
// log then stops, said once in the Log page.
static bool WriteRunLog(const std::string& strOut) {
  off_t offGood = lseek(fdRunLog, 0, SEEK_END);
  int iErr = 0;
  if (WriteWhole(fdRunLog, strOut.data(), strOut.size(), &iErr)) return true;
  struct stat st;
  if (offGood >= 0 && fstat(fdRunLog, &st) == 0 && S_ISREG(st.st_mode) &&
      ftruncate(fdRunLog, offGood) != 0) {
    // Nothing more can be done about the tail; the failure is said below.
  }
  SayRunLogFailure("written", strRunLogPath, iErr);
  return false;
}

static void RunLogWriter(void) {
  std::unique_lock<std::mutex> lock(mtxRunLog);
  bool fFailed = false;
  for (;;) {
    cvRunLog.wait(lock, [] { return fStopAsked || fFlushAsked || !strPending.empty(); });
    cvRunLog.wait_for(lock, std::chrono::milliseconds(ulRunLogPeriod), [] {
      return fStopAsked || fFlushAsked || strPending.size() >= RUNLOG_HIGHWATER;
    });
    std::string strOut;
    strOut.swap(strPending);
    fFlushAsked = false;
    ULONG ulRound = ++ulStarted;
    bool fLast = fStopAsked;
    lock.unlock();
    if (!strOut.empty() && !fFailed && !WriteRunLog(strOut)) fFailed = true;
    lock.lock();
    if (fFailed) fWriterOn = false;
    ulWritten = ulRound;
    cvWritten.notify_all();
    if (fLast && strPending.empty()) return;
  }
}

static void StartWriter(int fd, const std::string& strPath) {
  fdRunLog = fd;
  strRunLogPath = strPath;
  std::lock_guard<std::mutex> lock(mtxRunLog);
  strPending.clear();
  fFlushAsked = fStopAsked = false;
  fWriterOn = true;
  thWriter = std::thread(RunLogWriter);
}

// A monitor killed in the middle of a write can leave the last line cut
// off; the lines of this run start on a line of their own all the same.
static void EndCutLine(int fd) {
  struct stat st;
  char ch = 0;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return;
  if (pread(fd, &ch, 1, st.st_size - 1) != 1 || ch == '\n') return;
  int iErr = 0;
  WriteWhole(fd, "\r\n", 2, &iErr);  // a failure shows at the first write of a line
}

BOOL TolOpenRunLog(void) {
  if (fdRunLog >= 0) return TRUE;
  std::string strPath = strRunLogChoice;
  if (strPath.empty()) {
    const char* pszSetting = std::getenv("TOLVANE_LOG_FILE");
    if (pszSetting) strPath = pszSetting;
  }
  int fd = -1;
  if (!strPath.empty()) {
    fd = open(strPath.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EACCES)  // a file that may be written but not read
      fd = open(strPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) EndCutLine(fd);
  } else {
    std::string strDir = TolRunLogDir();
    if (!MakeDirs(strDir)) {
      SayRunLogFailure("created", strDir + "/", errno ? errno : ENOTDIR);
      return FALSE;
    }
    fd = CreateRunLogFile(strDir, &strPath);
    if (fd >= 0) TolPruneRunLogs(strDir.c_str(), TOL_RUNLOG_KEEP);
  }
  if (fd < 0) {
    SayRunLogFailure("opened", strPath, errno);
    return FALSE;
  }
  StartWriter(fd, strPath);
  return TRUE;
}

// Line breaks inside a line become CR LF as well, as the view shows them.
// The text between breaks goes in a run at a time: a line of 60 KB is one
// copy, not 60,000 appends.
static void AppendRunLogText(const char* pszLine) {
  for (const char* p = pszLine; *p;) {
    size_t cbRun = std::strcspn(p, "\r\n");
    strPending.append(p, cbRun);
    p += cbRun;
    if (!*p) break;
    if (p[0] == '\r' && p[1] == '\n') p++;
    p++;
    strPending += "\r\n";
  }
  strPending += "\r\n";
}

void TolRunLogLine(const char* pszLine) {
  std::unique_lock<std::mutex> lock(mtxRunLog);
  if (!fWriterOn) return;
  size_t cbBefore = strPending.size();
  AppendRunLogText(pszLine);
  bool fWake =
      cbBefore == 0 || (cbBefore < RUNLOG_HIGHWATER && strPending.size() >= RUNLOG_HIGHWATER);
  lock.unlock();
  if (fWake) cvRunLog.notify_one();
}

void TolFlushRunLog(BOOL fWait) {
  std::unique_lock<std::mutex> lock(mtxRunLog);
  if (!thWriter.joinable()) return;
  fFlushAsked = true;
  ULONG ulRound = ulStarted + 1;  // the first round that takes what is pending now
  cvRunLog.notify_one();
  if (fWait) cvWritten.wait(lock, [&] { return (LONG)(ulWritten - ulRound) >= 0; });
}

void TolCloseRunLog(void) {
  {
    std::lock_guard<std::mutex> lock(mtxRunLog);
    if (!thWriter.joinable()) return;
    fStopAsked = true;
  }
  cvRunLog.notify_one();
  thWriter.join();
  std::lock_guard<std::mutex> lock(mtxRunLog);
  fWriterOn = false;
  close(fdRunLog);
  fdRunLog = -1;
  strRunLogPath.clear();
}
