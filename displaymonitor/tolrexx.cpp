// The REXX script runner: scripts in threads of their own (StartRexx) or on
// the calling thread (TolRexx), with the subcommand environment "Tolvane"
// and the monitor's external functions.
//
// The interpreter keeps its subcommand environments and external functions
// per thread, so every thread registers them before its first script
// (RexxInit). Its first call in a thread also installs process-wide handlers
// for SIGHUP, SIGINT and SIGTERM; the monitor's own are put back right after.
#define INCL_RXSUBCOM
#define INCL_RXFUNC
#define INCL_RXSYSEXIT
#include <dirent.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "toldos.h"
#include "tolrexx.h"
#include "tolscript.h"
#include "tolutil/dirs.h"
#include "tolutil/identity.h"
#include "tolutil/post.h"
#include <rexxsaa.h>

#include "../platform/dos.h"
#include "../platform/pm.h"
#include "rxtolvane.h"

// Every interpreter level of a recursive script takes about 850 bytes of the
// C stack; 8 MiB is what the standalone interpreter gets as a main thread,
// so a script that runs from a terminal runs here too (about 9000 levels).
#define TOL_REXXSTACK (8 * 1024 * 1024)

struct tag_rexx {
  char* pchRexxName;
  char* pchRexxArg;
  char* pReturnBuf;
  LONG nReturn;
};

static const int aiMonitorSignals[] = {SIGHUP, SIGINT, SIGTERM};
static struct sigaction asaMonitor[sizeof aiMonitorSignals / sizeof aiMonitorSignals[0]];
static thread_local BOOL fRexxThreadReady = FALSE;

APIRET APIENTRY RexxCommandHandler(PRXSTRING Command, PUSHORT Flags, PRXSTRING Retstr);
void RexxProc(ULONG ulArg);
void RexxInit(void);

// ---------------------------------------------------------------- the interpreter's errors

// The interpreter tells why a script failed (the error, the file and the
// line) only on standard error, which a monitor started from the desktop
// does not have. Its trace output exit sees the same lines; the error
// messages among them go to the log as they come, after the lines the
// script sent before, and all of them still go to standard error. The
// interpreter writes them only for an error the script did not trap: the
// one that ends the script, or one that ends a script it called.
#define TOL_RXERRORS_EXIT "TolvaneErrors"
#define TOL_RXERRORS_LINEMAX 1000  // a detail may quote a whole value

// Trace lines are the script's own business; only the error messages
// ("Error 41 running ...", "Error 41.1: ...") are what went wrong.
static void LogInterpreterError(std::string strLine) {
  if (strLine.compare(0, 6, "Error ") != 0) return;
  if (strLine.size() > TOL_RXERRORS_LINEMAX) strLine.resize(TOL_RXERRORS_LINEMAX);
  TolLogAfterClients(strLine.c_str());
}

// A program given in memory is parsed before the interpreter installs the
// exits it was started with, so what it finds wrong while parsing (an open
// quote, a DO without its END) never reaches the trace output exit; it goes
// to standard error only. While the outermost script of a thread is parsed,
// standard error is therefore a stream that writes everything on to the
// real one at once and keeps what this thread writes. Parsing runs no
// script code, so what this thread writes then is the interpreter's
// verdict on the text. One thread parses at a time, and no thread makes its
// first call to the interpreter meanwhile: the interpreter takes its
// STDERR stream from standard error then, and that stream is to stay the
// real one.
static std::mutex mtxParse;
static FILE* pfileStderrReal = nullptr;
static thread_local std::string* pstrParseOutput = nullptr;
static thread_local int nRexxDepth = 0;

static ssize_t WriteStderrKept(void*, const char* pch, size_t cb) {
  if (pstrParseOutput) pstrParseOutput->append(pch, cb);
  size_t cbDone = 0;
  while (cbDone < cb) {
    ssize_t n = write(STDERR_FILENO, pch + cbDone, cb - cbDone);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // nowhere to write to: what was kept still counts
    cbDone += (size_t)n;
  }
  return (ssize_t)cb;
}

static FILE* StderrKept(void) {
  static FILE* pfileKept = [] {
    cookie_io_functions_t io = {};
    io.write = WriteStderrKept;
    FILE* pfile = fopencookie(nullptr, "w", io);
    if (pfile) setvbuf(pfile, nullptr, _IONBF, 0);
    return pfile;
  }();
  return pfileKept;
}

static void BeginParse(std::string* pstrOutput) {
  mtxParse.lock();
  std::fflush(stderr);
  pfileStderrReal = stderr;
  if (FILE* pfile = StderrKept()) stderr = pfile;
  pstrParseOutput = pstrOutput;
}

// Called once the program is parsed, or once it has failed; a script that
// a script calls is parsed while the caller runs, with the exits in place.
static void EndParse(void) {
  if (!pstrParseOutput) return;
  stderr = pfileStderrReal;
  pstrParseOutput = nullptr;
  mtxParse.unlock();
}

static LONG APIENTRY RexxErrorExit(LONG lFunction, LONG lSubfunction, PEXIT pParm) {
  if (lFunction == RXINI) EndParse();
  if (lFunction != RXSIO || lSubfunction != RXSIOTRC) return RXEXIT_NOT_HANDLED;
  // The interpreter's handler type gives the parameter block as plain bytes.
  RXSIOTRC_PARM* pTrace = reinterpret_cast<RXSIOTRC_PARM*>(pParm);
  const RXSTRING& rx = pTrace->rxsio_string;
  LogInterpreterError(std::string(rx.strptr ? rx.strptr : "", rx.strptr ? rx.strlength : 0));
  return RXEXIT_NOT_HANDLED;
}

// ---------------------------------------------------------------- signals

static void SaveMonitorSignals(void) {
  for (size_t i = 0; i < sizeof aiMonitorSignals / sizeof aiMonitorSignals[0]; i++)
    sigaction(aiMonitorSignals[i], nullptr, &asaMonitor[i]);
}

static void RestoreMonitorSignals(void) {
  for (size_t i = 0; i < sizeof aiMonitorSignals / sizeof aiMonitorSignals[0]; i++)
    sigaction(aiMonitorSignals[i], &asaMonitor[i], nullptr);
}

// ---------------------------------------------------------------- script lookup

// What the interpreter answers for a program it cannot find; a script that
// is not run because none was found, or none could be trusted, is told the
// same way.
#define TOL_RXNOTFOUND (-3)

static BOOL IsFile(const std::string& strPath) {
  struct stat st;
  return stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A found file that another user could have planted or changed is passed
// over as if it were not there; the log says where and why. A file taken
// comes with its text, which is all the interpreter is given.
static BOOL TakeScript(const std::string& strPath, std::string* pstrPath, std::string* pstrText) {
  if (!IsFile(strPath)) return FALSE;
  std::string strReason;
  if (!TolReadScript(strPath.c_str(), pstrText, &strReason)) {
    LogMessage(("Script " + strPath + " refused: " + strReason).c_str());
    return FALSE;
  }
  // The interpreter reads a program held in memory only up to its first NUL
  // byte, where it would refuse the same file from disk.
  if (pstrText->find('\0') != std::string::npos) {
    LogMessage(("Script " + strPath + " refused: it holds a NUL byte").c_str());
    return FALSE;
  }
  *pstrPath = strPath;
  return TRUE;
}

// The file named pszBase in strDir, its letter case ignored: the exact
// spelling first, then the other spellings in name order.
static BOOL FindInDir(const std::string& strDir, const char* pszBase, std::string* pstrPath,
                      std::string* pstrText) {
  std::string strPrefix = strDir == "/" ? "/" : strDir + "/";
  if (TakeScript(strPrefix + pszBase, pstrPath, pstrText)) return TRUE;
  DIR* pDir = opendir(strDir.c_str());
  if (!pDir) return FALSE;
  std::vector<std::string> vNames;
  while (dirent* pEntry = readdir(pDir))
    if (strcasecmp(pEntry->d_name, pszBase) == 0 && std::strcmp(pEntry->d_name, pszBase) != 0)
      vNames.push_back(pEntry->d_name);
  closedir(pDir);
  std::sort(vNames.begin(), vNames.end());
  for (const std::string& strName : vNames)
    if (TakeScript(strPrefix + strName, pstrPath, pstrText)) return TRUE;
  return FALSE;
}

// Splits a script name into its directory part and its file name.
static BOOL FindUnder(const std::string& strBase, const char* pszName, std::string* pstrPath,
                      std::string* pstrText) {
  std::string strName(pszName);
  size_t iSlash = strName.rfind('/');
  std::string strDir = strBase;
  if (iSlash != std::string::npos) {
    std::string strSub = strName.substr(0, iSlash);
    strDir = strName[0] == '/' ? (strSub.empty() ? "/" : strSub) : strBase + "/" + strSub;
    strName = strName.substr(iSlash + 1);
  }
  if (strName.empty()) return FALSE;
  return FindInDir(strDir, strName.c_str(), pstrPath, pstrText);
}

// Scripts are looked for in the start directory, then in the program
// directory, letter case ignored (the monitor names its scripts in mixed
// case). The interpreter never searches or opens a file on its own: it is
// given the text of a file found here, under the file's name.
static BOOL TolFindScript(const char* pszRexxName, std::string* pstrPath, std::string* pstrText) {
  char szProgramDir[TOL_PATHMAX];
  if (pszRexxName[0] == '/') return FindUnder("/", pszRexxName, pstrPath, pstrText);
  if (FindUnder(szOriginalDir, pszRexxName, pstrPath, pstrText)) return TRUE;
  return GetProgramDir(szProgramDir) && FindUnder(szProgramDir, pszRexxName, pstrPath, pstrText);
}

// The interpreter fails on a program held in memory that has no clause at
// all (an empty file, blanks, comments only), where from disk the same file
// is a program that does nothing; such a text is given as one that does
// nothing. Whatever begins a clause, or a comment left open, is the
// interpreter's to judge.
static BOOL HoldsClause(const std::string& strText) {
  size_t i = 0, n = strText.size();
  if (strText.compare(0, 2, "#!") == 0) {
    i = strText.find('\n');
    if (i == std::string::npos) return FALSE;
  }
  // A last end-of-file character is dropped by the interpreter.
  if (n > i && strText[n - 1] == '\x1a') n--;
  while (i < n) {
    char ch = strText[i];
    if (ch && std::strchr(" \t\r\n\f\v;,", ch)) {
      i++;
      continue;
    }
    if (ch != '/' || i + 1 >= n || strText[i + 1] != '*') return TRUE;
    int nDepth = 0;
    do {
      if (i + 1 < n && strText[i] == '/' && strText[i + 1] == '*') {
        nDepth++;
        i += 2;
      } else if (i + 1 < n && strText[i] == '*' && strText[i + 1] == '/') {
        nDepth--;
        i += 2;
      } else {
        i++;
      }
    } while (nDepth > 0 && i < n);
    if (nDepth > 0) return TRUE;
  }
  return FALSE;
}

// ---------------------------------------------------------------- the runner

void RexxWarmUp(void) {
  char szProgramDir[TOL_PATHMAX];
  // Scripts and their commands learn where the monitor's files are.
  if (GetProgramDir(szProgramDir)) setenv("TOLVANE_PROGRAM_DIR", szProgramDir, 1);
  SaveMonitorSignals();
  RexxInit();
  // The interpreter's one-time set-up runs here, on the main thread, before
  // any script thread could race for it.
  RXSTRING aInstore[2];
  MAKERXSTRING(aInstore[0], (char*)"return 0", 8);
  MAKERXSTRING(aInstore[1], nullptr, 0);
  RXSTRING rxArg, rxResult;
  MAKERXSTRING(rxArg, (char*)"", 0);
  MAKERXSTRING(rxResult, nullptr, 0);
  SHORT sRc = 0;
  RexxStart(1, &rxArg, "warmup", aInstore, "Tolvane", RXCOMMAND, nullptr, &sRc, &rxResult);
  if (rxResult.strptr) RexxFreeMemory(rxResult.strptr);
  if (aInstore[1].strptr) RexxFreeMemory(aInstore[1].strptr);
  RestoreMonitorSignals();
}

void RexxInit(void) {
  std::lock_guard<std::mutex> lock(mtxParse);
  RexxRegisterSubcomExe("Tolvane", RexxCommandHandler, nullptr);
  RexxRegisterExitExe(TOL_RXERRORS_EXIT, RexxErrorExit, nullptr);
  TolRegisterRexxFunctions();
  if (!fRexxThreadReady) {
    fRexxThreadReady = TRUE;
    RestoreMonitorSignals();
  }
}

BOOL StartRexx(const char* pszRexxName, const char* pszRexxArg, char*, int iReturnBufSize) {
  TID tid;
  tag_rexx* pRexx = (tag_rexx*)std::calloc(1, sizeof(tag_rexx));
  if (pRexx) {
    pRexx->pchRexxName = strdup(pszRexxName ? pszRexxName : "");
    pRexx->pchRexxArg = strdup(pszRexxArg ? pszRexxArg : "");
    pRexx->nReturn = iReturnBufSize > 0 ? iReturnBufSize : 1;
    pRexx->pReturnBuf = (char*)std::calloc(1, (size_t)pRexx->nReturn);
  }
  if (!pRexx || !pRexx->pchRexxName || !pRexx->pchRexxArg || !pRexx->pReturnBuf ||
      DosCreateThread(&tid, RexxProc, (ULONG)(uintptr_t)pRexx, 0, TOL_REXXSTACK) != NO_ERROR) {
    if (pRexx) {
      std::free(pRexx->pchRexxName);
      std::free(pRexx->pchRexxArg);
      std::free(pRexx->pReturnBuf);
      std::free(pRexx);
    }
    LogMessage("Could not start rexx thread");
    return FALSE;
  }
  return TRUE;
}

void RexxProc(ULONG ulArg) {
  tag_rexx* pRexx = (tag_rexx*)(uintptr_t)ulArg;
  HAB habThread = WinInitialize(0);
  HMQ hmqThread = WinCreateMsgQueue(habThread, 0);
  TolSetOriginalDir();
  RexxInit();
  TolRexx(pRexx->pchRexxName, pRexx->pchRexxArg, pRexx->pReturnBuf, (int)pRexx->nReturn);
  std::free(pRexx->pchRexxName);
  std::free(pRexx->pchRexxArg);
  std::free(pRexx->pReturnBuf);
  std::free(pRexx);
  WinDestroyMsgQueue(hmqThread);
  WinTerminate(habThread);
}

// The result text, cut to the buffer less one byte for the NUL. A script
// that did not run leaves the buffer's text as it was (cut the same way);
// one that ran without a result leaves the empty text.
static void TakeResult(APIRET rcStart, RXSTRING* prxResult, char* pReturnBuf, int iReturnBufSize) {
  if (iReturnBufSize < 1) {
    if (prxResult->strptr && prxResult->strptr != pReturnBuf) RexxFreeMemory(prxResult->strptr);
    return;
  }
  ULONG n = prxResult->strlength;
  if (n > (ULONG)(iReturnBufSize - 1)) n = (ULONG)(iReturnBufSize - 1);
  if (!prxResult->strptr) {
    if (rcStart != 0)
      pReturnBuf[iReturnBufSize - 1] = 0;
    else
      pReturnBuf[0] = 0;
  } else if (prxResult->strptr == pReturnBuf) {
    pReturnBuf[n] = 0;
  } else {
    std::memcpy(pReturnBuf, prxResult->strptr, n);
    pReturnBuf[n] = 0;
    RexxFreeMemory(prxResult->strptr);
  }
}

LONG TolRexx(const char* pszRexxName, const char* pszRexxArg, char* pReturnBuf,
             int iReturnBufSize) {
  char szText[TOL_PATHMAX + 64];
  RXSTRING rxArg, rxResult;
  SHORT sReturnCode = 0;
  if (!pszRexxName) pszRexxName = "";
  if (!pszRexxArg) pszRexxArg = "";
  if (!fRexxThreadReady) RexxInit();
  std::string strScript, strText;
  MAKERXSTRING(rxArg, (char*)pszRexxArg, (ULONG)std::strlen(pszRexxArg));
  MAKERXSTRING(rxResult, iReturnBufSize > 0 ? pReturnBuf : nullptr,
               (ULONG)(iReturnBufSize > 0 ? iReturnBufSize : 0));
  APIRET rc = (APIRET)TOL_RXNOTFOUND;
  RXSYSEXIT aExits[] = {
      {(char*)TOL_RXERRORS_EXIT, RXSIO}, {(char*)TOL_RXERRORS_EXIT, RXINI}, {nullptr, RXENDLST}};
  if (TolFindScript(pszRexxName, &strScript, &strText)) {
    if (!HoldsClause(strText)) strText = "nop";
    // The program is the text read from the file that was judged; the name
    // is what the script sees as its source.
    RXSTRING aInstore[2];
    MAKERXSTRING(aInstore[0], strText.data(), (ULONG)strText.size());
    MAKERXSTRING(aInstore[1], nullptr, 0);
    // A script started while another runs on this thread is parsed with
    // the outer one's exits in place, so its errors come the usual way.
    // The depth is put back as it was, whatever a failed inner start left.
    int nOuterDepth = nRexxDepth;
    std::string strParseOutput;
    if (nOuterDepth == 0) BeginParse(&strParseOutput);
    nRexxDepth = nOuterDepth + 1;
    rc = RexxStart(1, &rxArg, strScript.c_str(), aInstore, "Tolvane", RXCOMMAND, aExits,
                   &sReturnCode, &rxResult);
    nRexxDepth = nOuterDepth;
    EndParse();
    if (aInstore[1].strptr) RexxFreeMemory(aInstore[1].strptr);
    size_t iLine = 0;
    while (iLine < strParseOutput.size()) {
      size_t iEnd = strParseOutput.find('\n', iLine);
      if (iEnd == std::string::npos) iEnd = strParseOutput.size();
      LogInterpreterError(strParseOutput.substr(iLine, iEnd - iLine));
      iLine = iEnd + 1;
    }
  } else
    rxResult.strptr = nullptr;  // nothing ran: the buffer keeps its text
  if (rc != 0) {
    // After every line the script sent before it failed, so that the log
    // reads in the order things happened.
    std::snprintf(szText, sizeof szText, "RexxStart error for %s: return code = %ld", pszRexxName,
                  (long)(LONG)rc);
    TolLogAfterClients(szText);
  }
  TakeResult(rc, &rxResult, pReturnBuf, iReturnBufSize);
  return sReturnCode;
}

APIRET APIENTRY RexxCommandHandler(PRXSTRING Command, PUSHORT Flags, PRXSTRING Retstr) {
  std::string strCommand(Command->strptr ? Command->strptr : "",
                         Command->strptr ? Command->strlength : 0);
  LONG lResult = TolvaneCmd(strCommand.c_str());
  char szResult[24];
  int cb = std::snprintf(szResult, sizeof szResult, "%ld", (long)lResult);
  if (!Retstr->strptr || Retstr->strlength < (ULONG)cb) {
    Retstr->strptr = (char*)RexxAllocateMemory((ULONG)cb);
    if (!Retstr->strptr) cb = 0;
  }
  if (cb) std::memcpy(Retstr->strptr, szResult, (size_t)cb);
  Retstr->strlength = (ULONG)cb;
  *Flags = RXSUBCOM_OK;
  return 0;
}
