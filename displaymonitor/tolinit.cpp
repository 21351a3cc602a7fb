// Start-up and shutdown of the monitor, the command line and the
// single-instance guard.
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "../platform/dos.h"
#include "../platform/toltr.h"
#include "../platform/frontend.h"
#include "../platform/progdir.h"
#include "helptext.h"
#include "log/runlog.h"
#include "tolclient.h"
#include "tolcom.h"
#include "tolinit.h"
#include "tolrexx.h"
#include "toltimer.h"
#include "tolutil/dirs.h"
#include "tolutil/handles.h"
#include "tolutil/identity.h"
#include "tolwin.h"
#include "unattended/tolunattended.h"

BOOL fApplicationEdInit = TRUE;

void TolReadSwitches(int argc, char* argv[]) {
  for (int i = 1; i < argc; i++)
    if (strcasecmp(argv[i], "/n") == 0) fApplicationEdInit = FALSE;
}

// Long options, one row each (TOLOPTION); those of unattended runs are
// rows of their own table, shown and taken between these two.
static BOOL OptionHelp(const char*);
static BOOL OptionVersion(const char*);
static BOOL OptionLogFile(const char* pszPath);
static BOOL OptionProgramDir(const char*);
static BOOL OptionFrontend(const char* pszValue) { return TolSelectFrontEnd(pszValue); }

static const TOLOPTION aGeneralOptions[] = {
    {"--help", nullptr, OptionHelp, TolTrNoop("Help", "print this help and exit")},
    {"--version", nullptr, OptionVersion, TolTrNoop("Help", "print the version and exit")},
};
static const TOLOPTION aMonitorOptions[] = {
    {"--log-file", "PATH", OptionLogFile, TolTrNoop("Help", "append the run log to PATH")},
    {"--program-dir", "DIR", OptionProgramDir,
     TolTrNoop("Help", "take the scripts, sequences and log from DIR")},
    {"--frontend", "qt|terminal", OptionFrontend,
     TolTrNoop("Help", "show the monitor in a window, or in this terminal")},
};
static const std::span<const TOLOPTION> aOptionTables[] = {
    aGeneralOptions, {aUnattendedOptions, cUnattendedOptions}, aMonitorOptions};

static int iOptionExit = -1;  // set by an option that ends the run at once

// The synopsis, which --help and every usage error begin with.
static const char szUsage[] = TolTrNoop("Help", "Usage: tolvane [/n] [OPTION]...");

static BOOL OptionHelp(const char*) {
  std::printf("%s\n%s\n\n", TolTr("Help", szUsage),
              TolTr("Help", "The display monitor of the installer scripts."));
  TolPrintHelpEntry("/n", TolTrNoop("Help", "do not start ApplicationEd.cmd INIT at start-up"));
  for (std::span<const TOLOPTION> aOptions : aOptionTables)
    for (const TOLOPTION& opt : aOptions)
      TolPrintHelpEntry(
          std::string(opt.pszName) + (opt.pszValue ? std::string(" ") + opt.pszValue : ""),
          opt.pszHelp);
  std::printf("\n%s\n", TolTr("Help", "Exit status:"));
  static const struct {
    int iStatus;
    const char* pszText;
  } aStatus[] = {
      {TOL_EXIT_OK, TolTrNoop("Help", "the monitor ended normally or the run completed")},
      {TOL_EXIT_STARTUP,
       TolTrNoop("Help", "start-up failed, or another monitor serves this runtime directory")},
      {TOL_EXIT_USAGE, TolTrNoop("Help", "a usage error, or an answers file that cannot be used")},
      {TOL_EXIT_FAILED,
       TolTrNoop("Help", "the sequence or the install failed, or could not start")},
      {TOL_EXIT_STOPPED, TolTrNoop("Help", "the sequence was stopped, or the install cancelled")},
      {TOL_EXIT_UNANSWERED, TolTrNoop("Help", "a page went unanswered, or its entry was refused")},
  };
  for (const auto& st : aStatus) TolPrintHelpEntry(std::to_string(st.iStatus), st.pszText, 6);
  std::printf("\n%s\n", TolTr("Help", "Environment:"));
  TolPrintHelpEntry("TOLVANE_PROGRAM_DIR",
                    TolTrNoop("Help", "the program directory, unless --program-dir is given"));
  TolPrintHelpEntry("TOLVANE_RUNTIME_DIR",
                    TolTrNoop("Help",
                              "where the endpoint and the instance lock live (default: "
                              "$XDG_RUNTIME_DIR/tolvane, else /tmp/tolvane-UID)"));
  TolPrintHelpEntry("TOLVANE_LOG_FILE",
                    TolTrNoop("Help", "append the run log to this file, as --log-file does"));
  TolPrintHelpEntry("TOLVANE_VIEWER",
                    TolTrNoop("Help", "the command that opens the manual (default: xdg-open)"));
  iOptionExit = 0;
  return TRUE;
}

static BOOL OptionVersion(const char*) {
  std::printf("%s\n", TOL_INFO);
  iOptionExit = 0;
  return TRUE;
}

static BOOL OptionLogFile(const char* pszPath) {
  if (!*pszPath) return FALSE;
  TolSetRunLogFile(pszPath);
  return TRUE;
}

// The program directory is handed on as the scripts see it, in
// TOLVANE_PROGRAM_DIR, so that the monitor and its scripts agree on it.
static BOOL OptionProgramDir(const char* pszDir) {
  char szReal[PATH_MAX];
  struct stat st;
  if (!realpath(pszDir, szReal) || stat(szReal, &st) != 0 || !S_ISDIR(st.st_mode)) return FALSE;
  if (std::strlen(szReal) >= TOL_PATHMAX) return FALSE;
  setenv("TOLVANE_PROGRAM_DIR", szReal, 1);
  return TRUE;
}

static const TOLOPTION* FindOption(const char* pszArg, const char** ppszInline) {
  *ppszInline = nullptr;
  for (std::span<const TOLOPTION> aOptions : aOptionTables)
    for (const TOLOPTION& opt : aOptions) {
      size_t cb = std::strlen(opt.pszName);
      if (std::strncmp(pszArg, opt.pszName, cb) != 0) continue;
      if (pszArg[cb] == 0) return &opt;
      if (pszArg[cb] == '=' && opt.pszValue) {
        *ppszInline = pszArg + cb + 1;
        return &opt;
      }
    }
  return nullptr;
}

// pszFormat is an English text marked in the context "Error", shown in the
// user's language with its arguments.
[[gnu::format(printf, 1, 2)]] static int OptionUsage(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  std::fprintf(stderr, "tolvane: ");
  std::vfprintf(stderr, TolTr("Error", pszFormat), args);
  va_end(args);
  std::fprintf(stderr, "\n%s (%s)\n", TolTr("Help", szUsage),
               TolTr("Error", "tolvane --help lists the options"));
  return 2;
}

int TolParseOptions(int argc, char* argv[]) {
  for (int i = 1; i < argc && iOptionExit < 0; i++) {
    const char* pszArg = argv[i];
    // Words that are not options are left alone, as "/n" always was.
    if (pszArg[0] != '-' || pszArg[1] == 0) continue;
    const char* pszValue = nullptr;
    const TOLOPTION* pOpt = FindOption(pszArg, &pszValue);
    if (!pOpt) return OptionUsage(TolTrNoop("Error", "unknown option %s"), pszArg);
    if (pOpt->pszValue && !pszValue) {
      if (i + 1 >= argc) return OptionUsage(TolTrNoop("Error", "option %s needs a value"), pszArg);
      // "--answers --sequence X" is a value forgotten, not a file named
      // "--sequence"; such a file is still given as ./--sequence or with "=".
      if (std::strncmp(argv[i + 1], "--", 2) == 0)
        return OptionUsage(TolTrNoop("Error", "%s needs a value (%s), not the option %s"), pszArg,
                           pOpt->pszValue, argv[i + 1]);
      pszValue = argv[++i];
    }
    if (!pOpt->pfnHandle(pszValue))
      return OptionUsage(TolTrNoop("Error", "bad value for %s"), pszArg);
  }
  return iOptionExit >= 0 ? iOptionExit : TolCheckUnattendedOptions();
}

// Without a program directory given, an installed monitor runs the sample
// kit installed with it, from the user's own copy. Only the instance that
// holds the guard makes that copy.
static void TolChooseProgramDir(void) {
  const char* pszGiven = std::getenv("TOLVANE_PROGRAM_DIR");
  if (pszGiven && *pszGiven) return;
  char szKit[TOL_PATHMAX], szCopy[TOL_PATHMAX], szWhy[TOL_PATHMAX + 64];
  if (!TolInstalledKitDir(szKit, sizeof szKit)) return;
  if (TolUserKitDir(szKit, szCopy, sizeof szCopy, szWhy, sizeof szWhy)) {
    setenv("TOLVANE_PROGRAM_DIR", szCopy, 1);
    return;
  }
  // The installed kit itself still lists and shows everything; only what
  // its runs would write fails.
  std::fprintf(stderr,
               TolTr("Error", "tolvane: no copy of the sample kit of your own (%s); using %s\n"),
               szWhy, szKit);
  setenv("TOLVANE_PROGRAM_DIR", szKit, 1);
}

BOOL TolInit(int argc, char* argv[]) {
  if (!TolCheckSem()) return FALSE;
  TolChooseProgramDir();
  TolGetOriginalDir();
  TolReadSwitches(argc, argv);
  TolOpenRunLog();
  // The interpreter's one-time set-up must not race between script threads.
  RexxWarmUp();
  TolOpenEndpoint();
  if (!StartNotebook()) return FALSE;
  StartTolvaneTimer();
  StartCommunications();
  return TRUE;
}

void TolCleanup(void) {
  StopTolvaneTimer();
  StopCommunications();
  TolCloseRunLog();
  TolCloseSem();
}

// A second monitor ends here; it names the runtime directory the first one
// holds, since that directory is what makes two monitors one too many.
BOOL TolCheckSem(void) {
  APIRET rc = DosCreateEventSem(TOL_SEMNAME, &hev, 0, FALSE);
  if (rc == ERROR_DUPLICATE_NAME) {
    char szDir[TOL_PATHMAX * 4], szWhy[TOL_PATHMAX * 4];
    if (!TolRuntimeDir(szDir, sizeof szDir, szWhy, sizeof szWhy)) szDir[0] = 0;
    std::fprintf(stderr,
                 TolTr("Error", "tolvane: a monitor already runs for the runtime directory %s\n"),
                 szDir);
    // The user who starts it again is looking for its window.
    TolClientSend("!raise", 6, nullptr, 0, nullptr);
  }
  return rc == NO_ERROR;
}

void TolCloseSem(void) {
  DosCloseEventSem(hev);
  hev = 0;
}
