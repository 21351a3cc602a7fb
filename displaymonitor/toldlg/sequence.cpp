// The Sequence page: lists the install sequences ("*.seq" in the program
// directory), starts the scripts that run, pause, edit and manage them, and
// shows the progress a running sequence reports.
//
// The page runs no sequence itself. Its run state is that of two marker
// files that the scripts keep in the program directory: "context.dat" while
// a sequence runs, "Pause.$$$" while the run is paused. The progress
// commands arrive on the pipe thread and reach the page through blocking
// sends, which the main thread carries out while the pipe thread waits.
#include <dirent.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../../platform/pm.h"
#include "../tolid.h"
#include "../tolrexx.h"
#include "../tolutil/dirs.h"
#include "../tolutil/identity.h"
#include "../tolutil/post.h"
#include "../tolwin.h"
#include "pages.h"

std::atomic<HWND> hwndSequence{0};
ULONG ulSequenceId = 0;

#define SEQ_EXT ".seq"

// ---------------------------------------------------------------- markers

// Both the main thread (a button) and the pipe thread ("!sequence",
// "!seqbuttons") test the markers, so each test forms its path in storage of
// its own.
static BOOL MarkerExists(const char* pszMarker) {
  char szPath[TOL_PATHMAX + 16];
  if (!GetProgramDir(szPath)) return FALSE;
  size_t cch = std::strlen(szPath);
  std::snprintf(szPath + cch, sizeof szPath - cch, "/%s", pszMarker);
  struct stat st;
  return stat(szPath, &st) == 0;
}

BOOL IsSequenceRunning(void) { return MarkerExists("context.dat"); }

BOOL IsTolvanePaused(void) { return MarkerExists("Pause.$$$"); }

// A whole number after "key=" on a line of its own, or -1.
static long long MarkerNumber(const char* pszLine, const char* pszKey) {
  size_t cchKey = std::strlen(pszKey);
  if (std::strncmp(pszLine, pszKey, cchKey) != 0 || pszLine[cchKey] != '=') return -1;
  const char* pszNumber = pszLine + cchKey + 1;
  char* pszEnd = nullptr;
  long long ll = std::strtoll(pszNumber, &pszEnd, 10);
  if (pszEnd == pszNumber || (*pszEnd != 0 && !std::isspace((unsigned char)*pszEnd))) return -1;
  return ll;
}

// When a process started, in clock ticks after the system's start (field 22
// of its stat file, counted after the name, which may hold blanks and
// brackets); -1 when it cannot be told.
static long long ProcessStartTicks(long lPid) {
  std::string strStat = "/proc/" + std::to_string(lPid) + "/stat";
  FILE* pf = std::fopen(strStat.c_str(), "r");
  if (!pf) return -1;
  char szStat[1024];
  size_t cb = std::fread(szStat, 1, sizeof szStat - 1, pf);
  std::fclose(pf);
  szStat[cb] = 0;
  const char* psz = std::strrchr(szStat, ')');
  if (!psz) return -1;
  psz++;
  for (int iField = 3; iField < 22; iField++) {
    while (*psz == ' ') psz++;
    while (*psz && *psz != ' ') psz++;
  }
  char* pszEnd = nullptr;
  long long ll = std::strtoll(psz, &pszEnd, 10);
  return pszEnd == psz ? -1 : ll;
}

// Whether the run that a marker names has ended: the kit writes the process
// that runs the sequence into it ("pid=N", and "pidstart=T", when it
// started). A marker that names none has no owner to ask.
static BOOL MarkerOwnerGone(const std::string& strMarker) {
  FILE* pf = std::fopen(strMarker.c_str(), "r");
  if (!pf) return FALSE;
  long long llPid = -1, llStart = -1;
  char szLine[256];
  while (std::fgets(szLine, sizeof szLine, pf)) {
    if (long long ll = MarkerNumber(szLine, "pid"); ll >= 0) llPid = ll;
    if (long long ll = MarkerNumber(szLine, "pidstart"); ll >= 0) llStart = ll;
  }
  std::fclose(pf);
  if (llPid <= 0 || llPid != (long long)(pid_t)llPid) return FALSE;
  // No run has started in this process yet: a marker naming it was left by
  // an earlier process of the same number.
  if (llPid == (long long)getpid()) return TRUE;
  if (kill((pid_t)llPid, 0) != 0) return errno == ESRCH;
  // Alive, but perhaps a later process that was given the same number.
  return llStart >= 0 && ProcessStartTicks((long)llPid) != llStart;
}

// A monitor that ended in the middle of a run (killed, crashed, the machine
// gone down) left the run's markers, and nobody else would take them away:
// the page would offer Stop for a run that no longer exists. A marker that
// names no process is left as it is, as is one whose process lives (a run
// of the standalone interpreter outlives the monitor).
static void ClearDeadRunMarkers(void) {
  char szDir[TOL_PATHMAX];
  if (!GetProgramDir(szDir)) return;
  std::string strMarker = std::string(szDir) + "/context.dat";
  if (!MarkerOwnerGone(strMarker)) return;
  std::remove((std::string(szDir) + "/Pause.$$$").c_str());
  if (std::remove(strMarker.c_str()) != 0) return;
  LogMessage("The run that left context.dat has ended; its markers were cleared.");
}

// ---------------------------------------------------------------- the list

void AddTolvaneGroup(const char* pszGroup) {
  WinSendDlgItemMsg(hwndSequence, IDC_SEQLIST, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING),
                    MPFROMP(pszGroup));
}

void ClearTolvaneGroups(void) { WinSendDlgItemMsg(hwndSequence, IDC_SEQLIST, LM_DELETEALL, 0, 0); }

// Directory-search failures in the codes of the original file system.
static USHORT SearchError(int iErrno) {
  switch (iErrno) {
    case ENOENT:
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
  }
  return (USHORT)iErrno;
}

static void ReportSearchError(const char* pszFormat, USHORT usError) {
  char szText[TOL_PATHMAX + 64];
  std::snprintf(szText, sizeof szText, pszFormat, (int)usError, szSourceDir);
  TolvaneMessage(szText);
}

// "*.seq" in any letter case, as the scripts are found; normal files only,
// hidden ones left out as the original search did.
static BOOL IsSequenceFile(const char* pszDir, const char* pszName) {
  size_t cch = std::strlen(pszName);
  size_t cchExt = sizeof SEQ_EXT - 1;
  if (pszName[0] == '.' || cch <= cchExt || strcasecmp(pszName + cch - cchExt, SEQ_EXT) != 0)
    return FALSE;
  std::string strPath = std::string(pszDir) + "/" + pszName;
  struct stat st;
  return stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

BOOL TolFindGroups(void) {
  if (!hwndSequence) return FALSE;
  ClearTolvaneGroups();
  char szDir[TOL_PATHMAX];
  if (!GetProgramDir(szDir)) szDir[0] = 0;
  // Later steps of the start-up rely on the program directory being the
  // current one. The search itself goes by the full path: script threads
  // change the current directory whenever they start.
  if (chdir(szDir) != 0) {
    // The search below reports the same failure.
  }
  DIR* pdir = opendir(szDir);
  if (!pdir) {
    ReportSearchError("Error %i locating application groups in %s.", SearchError(errno));
    return FALSE;
  }
  BOOL fOk = TRUE;
  for (;;) {
    errno = 0;
    struct dirent* pent = readdir(pdir);
    if (!pent) {
      if (errno != 0) {
        ReportSearchError("Error %i locating application groupsin %s.", SearchError(errno));
        fOk = FALSE;
      }
      break;
    }
    if (!IsSequenceFile(szDir, pent->d_name)) continue;
    std::string strName(pent->d_name);
    AddTolvaneGroup(strName.substr(0, strName.rfind('.')).c_str());
  }
  closedir(pdir);
  return fOk;
}

// The file of a listed sequence: its name with the extension in the letter
// case the file has ("UP.SEQ" for "UP"), so that the scripts find it; the
// name with ".seq" when there is no such file (any more).
std::string SequenceFileOf(const char* pszName) {
  std::string strFile = std::string(pszName) + SEQ_EXT;
  char szDir[TOL_PATHMAX];
  if (!GetProgramDir(szDir)) return strFile;
  struct stat st;
  if (stat((std::string(szDir) + "/" + strFile).c_str(), &st) == 0) return strFile;
  DIR* pdir = opendir(szDir);
  if (!pdir) return strFile;
  size_t cchName = std::strlen(pszName);
  while (struct dirent* pent = readdir(pdir)) {
    if (std::strncmp(pent->d_name, pszName, cchName) == 0 &&
        std::strlen(pent->d_name) == cchName + sizeof SEQ_EXT - 1 &&
        IsSequenceFile(szDir, pent->d_name)) {
      strFile = pent->d_name;
      break;
    }
  }
  closedir(pdir);
  return strFile;
}

// The names of the sequences in a directory, as the page lists them,
// sorted.
std::vector<std::string> TolSequenceNames(const char* pszDir) {
  std::vector<std::string> vNames;
  DIR* pdir = opendir(pszDir);
  if (!pdir) return vNames;
  while (struct dirent* pent = readdir(pdir)) {
    if (!IsSequenceFile(pszDir, pent->d_name)) continue;
    std::string strName(pent->d_name);
    vNames.push_back(strName.substr(0, strName.rfind('.')));
  }
  closedir(pdir);
  std::sort(vNames.begin(), vNames.end());
  return vNames;
}

// The text of the list's first selected item; FALSE when nothing is
// selected.
static BOOL QuerySelectedName(HWND hwnd, std::string* pstrName) {
  HWND hwndBox = WinWindowFromID(hwnd, IDC_SEQLIST);
  LONG i = LONGFROMMR(WinSendMsg(hwndBox, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
  return i != LIT_NONE && TolQueryItemText(hwndBox, i, pstrName);
}

// ---------------------------------------------------------------- buttons

void SetSeqButtons(void) {
  HWND hwnd = hwndSequence;
  if (!hwnd) return;
  LONG i = LONGFROMMR(
      WinSendDlgItemMsg(hwnd, IDC_SEQLIST, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0));
  WinEnableControl(hwnd, IDC_SEQEDIT, i != LIT_NONE);
  BOOL fPaused = IsTolvanePaused();
  WinEnableControl(hwnd, IDC_SEQPAUSE, !fPaused);
  WinEnableControl(hwnd, IDC_SEQRESUME, fPaused);
  WinSetDlgItemText(hwnd, IDC_SEQSTART, IsSequenceRunning() ? "Stop" : "Start");
}

static void StartScript(const char* pszScript, const char* pszArg) {
  StartRexx(pszScript, pszArg, nullptr, 0);
}

// Runs the script for the selected sequence with its file name.
static void StartForSelected(HWND hwnd, const char* pszScript) {
  std::string strName;
  if (!QuerySelectedName(hwnd, &strName)) return;
  StartScript(pszScript, SequenceFileOf(strName.c_str()).c_str());
}

static void PressStart(HWND hwnd) {
  if (IsSequenceRunning()) {
    StartScript("tolbatch.cmd", "STOP");
    return;
  }
  std::string strName;
  if (!QuerySelectedName(hwnd, &strName)) return;
  // The text is as long as the name needs: a long name is passed whole.
  StartScript("tolbatch.cmd", ("START " + SequenceFileOf(strName.c_str())).c_str());
}

static void PressSettings(HWND hwnd) {
  std::string strName;
  if (!QuerySelectedName(hwnd, &strName)) {
    StartScript("SetEd.cmd", "");
    return;
  }
  if (hwndList) {
    WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulListPageId), 0);
  } else {
    StartScript("scansettings.cmd", SequenceFileOf(strName.c_str()).c_str());
  }
}

static void SequenceCommand(HWND hwnd, USHORT usId) {
  switch (usId) {
    case IDC_SEQSTART: PressStart(hwnd); break;
    case IDC_SEQEDIT: StartForSelected(hwnd, "SeqEd.cmd"); break;
    case IDC_SEQSETTINGS: PressSettings(hwnd); break;
    case IDC_SEQPAUSE: StartScript("TolBatch.cmd", "PAUSE"); break;
    case IDC_SEQRESUME: StartScript("TolBatch.cmd", "RESUME"); break;
    case IDC_SEQDELETE: StartForSelected(hwnd, "SeqDel.cmd"); break;
    case IDC_SEQIMPORT: StartScript("SeqImport.cmd", ""); break;
  }
}

// ---------------------------------------------------------------- progress

void DisplaySequence(const char* pszText) {
  HWND hwnd = hwndSequence;
  if (!hwnd) return;
  WinSetDlgItemText(hwnd, IDC_SEQNAME, pszText ? pszText : "");
  // A page waiting for an answer stays in front, with the keyboard.
  if (!TolIsPageWaiting()) WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulSequenceId), 0);
  WinSetDlgItemText(hwnd, IDC_SEQSTART, IsSequenceRunning() ? "Stop" : "Start");
}

void DisplayLine(const char* pszText) {
  HWND hwnd = hwndSequence;
  // The line is shown where the run is watched; the window is not brought
  // to the front nor the keyboard moved: the user may be typing elsewhere.
  if (hwnd) WinSetDlgItemText(hwnd, IDC_SEQLINE, pszText ? pszText : "");
}

void DisplayApplication(const char* pszText) {
  HWND hwnd = hwndSequence;
  if (hwnd) WinSetDlgItemText(hwnd, IDC_SEQAPPLICATION, pszText ? pszText : "");
}

void SetSeqBar(LONG nPosition) {
  HWND hwnd = hwndSequence;
  if (!hwnd) return;
  if (nPosition < 0) nPosition = 0;
  if (nPosition > 99) nPosition = 99;
  WinSendDlgItemMsg(hwnd, IDC_SEQPROGRESS, SLM_SETSLIDERINFO,
                    MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), MPFROMLONG(nPosition));
}

// ---------------------------------------------------------------- the page

BOOL InsertSequencePage(void) {
  if (!hwndSequence) {
    TolInsertPage(IDD_SEQUENCEPAGE, SequencePageProc, "Sequence", BKA_FIRST, &ulSequenceId, nullptr,
                  FALSE);
    SetSeqBar(0);
  }
  WinSendMsg(hwndNotebook, BKM_TURNTOPAGE, MPFROMLONG(ulSequenceId), 0);
  return TRUE;
}

// Three lines follow the page's width; the list and the buttons keep their
// places.
static void LayoutSequencePage(HWND hwnd, const SWP* pswp) {
  static const struct {
    ULONG id;
    LONG x, y, cxMargin;
  } aLines[] = {
      {IDC_SEQMESSAGE, 48, 4, 50},
      {IDC_SEQAPPLICATION, 2, 28, 10},
      {IDC_SEQPROGRESS, 58, 16, 60},
  };
  for (const auto& line : aLines) {
    POINTL ptlOrigin = TolMapDlgPoint(hwnd, line.x, line.y);
    POINTL ptlSize = TolMapDlgPoint(hwnd, line.cxMargin, 8);
    WinSetWindowPos(WinWindowFromID(hwnd, line.id), HWND_TOP, ptlOrigin.x, ptlOrigin.y,
                    pswp->cx - ptlSize.x, ptlSize.y, SWP_MOVE | SWP_SIZE);
  }
}

static MRESULT SequencePageWork(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      hwndSequence = hwnd;
      ClearDeadRunMarkers();
      TolFindGroups();
      SetSeqButtons();
      return MRFROMLONG(TRUE);
    case WM_ADJUSTWINDOWPOS: {
      const SWP* pswp = (const SWP*)PVOIDFROMMP(mp1);
      if (pswp->fl & (SWP_SIZE | SWP_MOVE)) LayoutSequencePage(hwnd, pswp);
      return 0;
    }
    case WM_COMMAND: SequenceCommand(hwnd, SHORT1FROMMP(mp1)); return 0;
    case WM_CONTROL:
      // The list's selection and the ribbon's move share the code 1.
      if (SHORT2FROMMP(mp1) == LN_SELECT) SetSeqButtons();
      return 0;
    case WM_SYSCOMMAND: return 0;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT SequencePageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static LONG block = 0;
  return TolGuardedProc(&block, SequencePageWork, hwnd, msg, mp1, mp2);
}
