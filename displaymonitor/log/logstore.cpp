// The log store. The log lives in the Log page's view; text moves in and
// out of it through a transfer buffer registered before each transfer, in
// the plain-text format where a line break is CR LF. The stored log is read
// at start-up by a thread of its own and goes into the view piece by piece
// on the main loop, between the pages and lines it serves.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "../../platform/dos.h"
#include "../../platform/pm.h"
#include "../toldlg/pages.h"
#include "../tolid.h"
#include "../tolutil/dirs.h"
#include "../tolutil/handles.h"
#include "../tolutil/identity.h"
#include "../tolutil/post.h"
#include "logstore.h"

LONG nLogSize = 0;
BOOL FirstUse = TRUE;

#define LOG_LOADCHUNK 32768
#define LOG_TRANSFERMAX 65535  // the transfer buffer's size is a 16-bit count
// Saving moves the largest transfers the buffer's count allows into a
// buffer of 1 MiB that is written when full: a log of 100 MB in pieces of
// 512 bytes was 200,000 transfers and as many writes, and writes of 65,535
// bytes each straddle a page of the file.
#define LOG_SAVEBUFFER ((size_t)1024 * 1024)
#define LOG_SAVEROOMMIN 4096  // less room than this left: the buffer is written first

static HWND LogView(void) { return WinWindowFromID(hwndLog, IDC_LOGTEXT); }

void CreateLogFileBuffer(PVOID pMleBuf, USHORT usMleBuf) {
  HWND hwndMle = LogView();
  WinSendMsg(hwndMle, MLM_FORMAT, MPFROMSHORT(MLFIE_CFTEXT), 0);
  WinSendMsg(hwndMle, MLM_SETIMPORTEXPORT, MPFROMP(pMleBuf), MPFROMLONG(usMleBuf));
}

void ImportLogFile(LONG* plOffset, ULONG* pSize) {
  WinSendMsg(LogView(), MLM_IMPORT, MPFROMP(plOffset), MPFROMLONG(*pSize));
}

ULONG ExportLogFile(LONG* plOffset, ULONG* pSize) {
  return (ULONG)LONGFROMMR(WinSendMsg(LogView(), MLM_EXPORT, MPFROMP(plOffset), MPFROMP(pSize)));
}

ULONG GetLogFileLength(LONG* plOffset) {
  return (ULONG)LONGFROMMR(
      WinSendMsg(LogView(), MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(*plOffset), MPFROMLONG(-1)));
}

// The stored log is named by its full path: script threads change the
// process's current directory while the monitor starts.
static std::string LogFilePath(const char* pszTextFile) {
  char szDir[TOL_PATHMAX];
  if (pszTextFile[0] == '/' || !GetProgramDir(szDir)) return pszTextFile;
  std::string strPath = szDir;
  if (strPath.empty() || strPath.back() != '/') strPath += '/';
  return strPath + pszTextFile;
}

// A missing file is made empty, 0644 whatever the umask.
static int OpenLogFile(const char* pszTextFile) {
  std::string strPath = LogFilePath(pszTextFile);
  int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0 || errno != ENOENT) return fd;
  fd = open(strPath.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd >= 0) fchmod(fd, 0644);
  if (fd < 0 && errno == EEXIST) fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
  return fd;
}

// A read error ends the loading as the end of the file does.
static ssize_t ReadChunk(int fd, char* pch) {
  for (;;) {
    ssize_t cbRead = read(fd, pch, LOG_LOADCHUNK);
    if (cbRead < 0 && errno == EINTR) continue;
    return cbRead;
  }
}

// Reads the stored log to its end, piece by piece, and closes it; pfnTake
// owns each piece (malloc'd) it is given.
static void ReadLogChunks(int fd, void (*pfnTake)(char* pchChunk, ULONG cbChunk)) {
  for (;;) {
    char* pch = (char*)std::malloc(LOG_LOADCHUNK);
    ssize_t cbRead = pch ? ReadChunk(fd, pch) : -1;
    if (cbRead <= 0) {
      std::free(pch);
      break;
    }
    pfnTake(pch, (ULONG)cbRead);
  }
  close(fd);
}

static LONG lLoadOffset = 0;  // where the next piece of the stored log goes
static BOOL fLogLoading = FALSE;

BOOL LogLoading(void) { return fLogLoading; }

void ImportLogChunk(char* pchChunk, ULONG cbChunk) {
  if (pchChunk && cbChunk) {
    ULONG ulSize = cbChunk;
    CreateLogFileBuffer(pchChunk, (USHORT)ulSize);
    ImportLogFile(&lLoadOffset, &ulSize);
    nLogSize += (LONG)cbChunk;
  }
  std::free(pchChunk);
}

BOOL LoadLogFile(const char* pszTextFile) {
  int fd = OpenLogFile(pszTextFile);
  if (fd >= 0) {
    lLoadOffset = 0;
    ReadLogChunks(fd, ImportLogChunk);
  }
  DosPostEventSem(hev);
  return fd >= 0;
}

// The loader's pieces count against the main queue's bound, so it reads no
// further ahead of the view than the queue holds.
static void PostLogChunk(char* pchChunk, ULONG cbChunk) {
  if (!WinPostQueueMsgCarrying(hmq, UM_LOGLOADCHUNK, MPFROMP(pchChunk), MPFROMLONG((LONG)cbChunk),
                               cbChunk))
    std::free(pchChunk);
}

static void LogLoaderThread(ULONG ulFd) {
  ReadLogChunks((int)ulFd, PostLogChunk);
  WinPostQueueMsg(hmq, UM_LOGLOADED, 0, 0);
}

BOOL StartLogLoading(const char* pszTextFile) {
  int fd = OpenLogFile(pszTextFile);
  if (fd < 0) {
    DosPostEventSem(hev);
    return FALSE;
  }
  lLoadOffset = 0;
  fLogLoading = TRUE;
  // What Save As would write is the whole log: not before it is all there.
  WinEnableControl(hwndLog, IDC_LOGSAVEAS, FALSE);
  TID tid = 0;
  if (DosCreateThread(&tid, LogLoaderThread, (ULONG)fd, 0, TOL_THREADSTACK) != NO_ERROR) {
    close(fd);
    fLogLoading = FALSE;
    WinEnableControl(hwndLog, IDC_LOGSAVEAS, TRUE);
    return LoadLogFile(pszTextFile);
  }
  return TRUE;
}

// The lines logged while loading follow the stored log now.
void FinishLogLoading(void) {
  fLogLoading = FALSE;
  WinEnableControl(hwndLog, IDC_LOGSAVEAS, TRUE);
  DosPostEventSem(hev);
  FlushLogMessages();
}

// The text one line adds to the view: the first line since start-up ends
// with a line break, every later one starts with one.
void ComposeLogText(const char* pszLogMessage, std::string* pstrText) {
  if (FirstUse) {
    FirstUse = FALSE;
    pstrText->append(pszLogMessage);
    pstrText->append("\r\n");
  } else {
    pstrText->append("\r\n");
    pstrText->append(pszLogMessage);
  }
}

// Puts composed text at the end of the view, in as many transfers as it
// takes; the view joins characters and line breaks cut at a piece's end.
void AppendLogMessage(const std::string& strText) {
  DosWaitEventSem(hev, SEM_INDEFINITE_WAIT);
  LONG lOffset = 0;
  LONG lLength = (LONG)GetLogFileLength(&lOffset);
  lOffset = (nLogSize > 0 && lLength < nLogSize) ? nLogSize : lLength;
  nLogSize += (LONG)strText.size();
  for (size_t cbDone = 0; cbDone < strText.size();) {
    ULONG cbPiece = (ULONG)std::min<size_t>(strText.size() - cbDone, LOG_TRANSFERMAX);
    // A piece that ends after a line break leaves no line half in the view:
    // the view lays out a line each time text is added to it, and a long
    // line cut in two would be laid out twice.
    if (cbDone + cbPiece < strText.size()) {
      size_t iBreak = strText.rfind('\n', cbDone + cbPiece - 1);
      if (iBreak != std::string::npos && iBreak >= cbDone) cbPiece = (ULONG)(iBreak + 1 - cbDone);
    }
    CreateLogFileBuffer((PVOID)(strText.data() + cbDone), (USHORT)cbPiece);
    ImportLogFile(&lOffset, &cbPiece);
    cbDone += cbPiece;
  }
  SetLogCursor();
}

// ---------------------------------------------------------------- saving

static mode_t NewFileMode(void) {
  mode_t umaskNow = 022;
  if (FILE* pf = std::fopen("/proc/self/status", "re")) {
    char szLine[256];
    unsigned int u = 0;
    while (std::fgets(szLine, sizeof szLine, pf))
      if (std::sscanf(szLine, "Umask: %o", &u) == 1) umaskNow = (mode_t)u;
    std::fclose(pf);
  }
  // A permissive umask opens a saved log no further than 0644; one that
  // keeps group or others from reading still keeps them.
  return 0600 | (0044 & ~umaskNow);
}

static BOOL WriteAll(int fd, const char* pch, size_t cb) {
  while (cb > 0) {
    ssize_t n = write(fd, pch, cb);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return FALSE;
    pch += n;
    cb -= (size_t)n;
  }
  return TRUE;
}

// A save's temporary file carries the saving process's id, so that one left
// by a save that was killed can be told from anything else in the directory.
#define LOG_SAVEMARK ".tolvane-save-"

// Removes what earlier saves into this directory left behind: our own
// regular files with the mark whose process no longer exists.
static void RemoveLeftSaves(const std::string& strDir) {
  DIR* pDir = opendir(strDir.empty() ? "." : strDir.c_str());
  if (!pDir) return;
  while (dirent* pEntry = readdir(pDir)) {
    const char* pszMark = std::strstr(pEntry->d_name, LOG_SAVEMARK);
    if (pEntry->d_name[0] != '.' || !pszMark) continue;
    char* pszEnd = nullptr;
    long lPid = std::strtol(pszMark + sizeof LOG_SAVEMARK - 1, &pszEnd, 10);
    if (lPid <= 0 || *pszEnd != '.' || std::strlen(pszEnd) != 7) continue;
    if (kill((pid_t)lPid, 0) == 0 || errno != ESRCH) continue;
    std::string strPath = strDir + pEntry->d_name;
    struct stat st;
    if (lstat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
      unlink(strPath.c_str());
  }
  closedir(pDir);
}

// The new log is written beside the target and renamed over it, so that a
// failed save never leaves a truncated file where a good one was.
BOOL SaveLogFile(const char* pszTextFile) {
  std::unique_ptr<char[]> pchBuf(new char[LOG_SAVEBUFFER]());
  CreateLogFileBuffer(pchBuf.get(), LOG_TRANSFERMAX);
  std::string strTarget = pszTextFile;
  char szReal[PATH_MAX];
  struct stat st;
  if (lstat(pszTextFile, &st) == 0 && S_ISLNK(st.st_mode) && realpath(pszTextFile, szReal))
    strTarget = szReal;  // replace the file the link names, not the link
  mode_t mode = stat(strTarget.c_str(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode();
  size_t iSlash = strTarget.rfind('/');
  std::string strDir = iSlash == std::string::npos ? "" : strTarget.substr(0, iSlash + 1);
  std::string strName = iSlash == std::string::npos ? strTarget : strTarget.substr(iSlash + 1);
  RemoveLeftSaves(strDir);
  std::string strTemp =
      strDir + "." + strName + LOG_SAVEMARK + std::to_string((long)getpid()) + ".XXXXXX";
  int fd = mkostemp(strTemp.data(), O_CLOEXEC);
  if (fd < 0) return FALSE;
  BOOL fOk = fchmod(fd, mode) == 0;
  LONG lOffset = 0;
  ULONG ulCount = GetLogFileLength(&lOffset);
  size_t cbHeld = 0;
  while (fOk && ulCount > 0) {
    if (LOG_SAVEBUFFER - cbHeld < LOG_SAVEROOMMIN) {
      fOk = WriteAll(fd, pchBuf.get(), cbHeld);
      cbHeld = 0;
    }
    ULONG cbRoom = (ULONG)std::min<size_t>(LOG_TRANSFERMAX, LOG_SAVEBUFFER - cbHeld);
    CreateLogFileBuffer(pchBuf.get() + cbHeld, (USHORT)cbRoom);
    ULONG cbExported = ExportLogFile(&lOffset, &ulCount);
    if (cbExported == 0) break;
    cbHeld += cbExported;
  }
  if (fOk) fOk = WriteAll(fd, pchBuf.get(), cbHeld);
  if (fOk) fOk = fsync(fd) == 0;
  if (close(fd) != 0) fOk = FALSE;
  if (fOk) fOk = rename(strTemp.c_str(), strTarget.c_str()) == 0;
  if (!fOk) {
    int iErr = errno;
    unlink(strTemp.c_str());
    errno = iErr;
  }
  return fOk;
}
