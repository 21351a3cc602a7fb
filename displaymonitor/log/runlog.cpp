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

#include "../toldos.h"
#include "../tolutil/post.h"
#include "runlog.h"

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

struct RUNLOGFILE {
  std::string strName;
  struct timespec tsModified;
};

// Newest first by modification time; among equal times the later name first.
static bool NewerRunLog(const RUNLOGFILE& a, const RUNLOGFILE& b) {
  if (a.tsModified.tv_sec != b.tsModified.tv_sec) return a.tsModified.tv_sec > b.tsModified.tv_sec;
  if (a.tsModified.tv_nsec != b.tsModified.tv_nsec)
    return a.tsModified.tv_nsec > b.tsModified.tv_nsec;
  return a.strName > b.strName;
}

// Keeps the nKeep newest run logs of the directory, the current run's
// among them whatever the others' names and times say (a clock that was
// once ahead, a restored image): the others go oldest first by
// modification time. Other files are never touched.
static void PruneRunLogsAt(int fdDir, const char* pszCurrent, int nKeep) {
  int fdList = openat(fdDir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* pdir = fdList >= 0 ? fdopendir(fdList) : nullptr;
  if (!pdir) {
    if (fdList >= 0) close(fdList);
    return;
  }
  std::vector<RUNLOGFILE> vOthers;
  bool fCurrentThere = false;
  while (struct dirent* pde = readdir(pdir)) {
    if (!IsRunLogName(pde->d_name)) continue;
    struct stat st;
    if (fstatat(fdDir, pde->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (pszCurrent && std::strcmp(pde->d_name, pszCurrent) == 0)
      fCurrentThere = true;
    else
      vOthers.push_back(RUNLOGFILE{pde->d_name, st.st_mtim});
  }
  closedir(pdir);
  size_t nOthers = (size_t)std::max(0, nKeep - (fCurrentThere ? 1 : 0));
  if (vOthers.size() <= nOthers) return;
  std::sort(vOthers.begin(), vOthers.end(), NewerRunLog);
  for (size_t i = nOthers; i < vOthers.size(); i++) unlinkat(fdDir, vOthers[i].strName.c_str(), 0);
}

// Creates this run's file in the run-log directory, named by the start
// time, and prunes the old ones.
static int CreateRunLogFile(int fdDir, const std::string& strDir, std::string* pstrPath) {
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
    int fd = openat(fdDir, szName, O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
      fchmod(fd, 0600);  // whatever the umask took or left
      PruneRunLogsAt(fdDir, szName, TOL_RUNLOG_KEEP);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

static void SayRunLogRefused(const char* pszWhat, const std::string& strPath,
                             const std::string& strWhy) {
  std::string strText = "The run log " + strPath + " could not be " + pszWhat + ": " + strWhy +
                        "; the log is kept in the Log page only.";
  LogMessage(strText.c_str());
}

static void SayRunLogFailure(const char* pszWhat, const std::string& strPath, int iErr) {
  SayRunLogRefused(pszWhat, strPath, std::strerror(iErr));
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

// The file that --log-file or the setting names: appended to when it is a
// regular file of the user's own, never through a symbolic link and never
// another user's file (a link or a name planted where a monitor run as root
// would append lines that scripts wrote).
static int OpenChosenRunLog(const std::string& strPath, std::string* pstrWhy) {
  const int flOpen = O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
  struct stat st;
  bool fNew = lstat(strPath.c_str(), &st) != 0;
  if (fNew && errno != ENOENT) {
    *pstrWhy = std::strerror(errno);
    return -1;
  }
  int fd = -1;
  if (fNew) {
    fd = open(strPath.c_str(), O_RDWR | O_CREAT | O_EXCL | flOpen, 0600);
    if (fd >= 0) fchmod(fd, 0600);
    if (fd < 0 && errno == EEXIST) fNew = false;  // made meanwhile: judged as any other
  } else if (!(*pstrWhy = TolWhyNotOwnFile(st)).empty()) {
    return -1;  // not even opened: opening a device or a FIFO can act on it
  }
  if (!fNew) {
    fd = open(strPath.c_str(), O_RDWR | flOpen);
    if (fd < 0 && errno == EACCES)  // a file that may be written but not read
      fd = open(strPath.c_str(), O_WRONLY | flOpen);
  }
  if (fd < 0) {
    *pstrWhy = std::strerror(errno);
    return -1;
  }
  if (fstat(fd, &st) != 0 || !(*pstrWhy = TolWhyNotOwnFile(st)).empty()) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  EndCutLine(fd);
  return fd;
}

// The default place: a directory of the user's own that no other user may
// write (its files hold what users typed, and pruning deletes in it),
// reached without a symbolic link at its end. The file is made and the old
// ones pruned through the descriptor of the directory that was judged.
// A failure is said in the Log page.
static int OpenRunLogDir(const std::string& strDir) {
  if (!TolMakeOwnDirs(strDir.c_str())) {
    SayRunLogFailure("created", strDir + "/", errno);
    return -1;
  }
  std::string strWhy;
  int fdDir = open(strDir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (fdDir < 0) {
    int iErr = errno;
    bool fLink = lstat(strDir.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    strWhy = fLink ? "Is a symbolic link" : std::strerror(iErr);
  } else if (fstat(fdDir, &st) != 0 || !(strWhy = TolWhyNotOwnDir(st)).empty()) {
    close(fdDir);
    fdDir = -1;
  }
  if (fdDir < 0)
    LogMessage(("The run log folder " + strDir + " is not used: " + strWhy +
                "; the log is kept in the Log page only.")
                   .c_str());
  return fdDir;
}

BOOL TolOpenRunLog(void) {
  if (fdRunLog >= 0) return TRUE;
  std::string strPath = strRunLogChoice;
  if (strPath.empty()) {
    const char* pszSetting = std::getenv("TOLVANE_LOG_FILE");
    if (pszSetting) strPath = pszSetting;
  }
  int fd = -1;
  std::string strWhy;
  if (!strPath.empty()) {
    fd = OpenChosenRunLog(strPath, &strWhy);
  } else {
    std::string strDir = TolRunLogDir();
    int fdDir = OpenRunLogDir(strDir);
    if (fdDir < 0) return FALSE;
    fd = CreateRunLogFile(fdDir, strDir, &strPath);
    if (fd < 0) strWhy = std::strerror(errno);
    close(fdDir);
  }
  if (fd < 0) {
    SayRunLogRefused("opened", strPath, strWhy);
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
