// Start-up and shutdown of the monitor, the single-instance guard, the
// optional exception reporter and the directory helpers.
#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "../platform/frontend.h"
#include "tolutil.h"

HEV hev = 0;
char szOriginalDir[TOL_PATHMAX] = "";
const char szSourceDir[] = ".";
BOOL fApplicationEdInit = TRUE;

typedef ULONG (*PFNINSTALL)(void* pExRegRec, const char* pOpts, const char* pInfo);
static std::once_flag fLoadTried;  // the reporter is looked for once per process
static std::atomic<PFNINSTALL> pfnInstall{nullptr};

void TolReadSwitches(int argc, char* argv[]) {
  for (int i = 1; i < argc; i++)
    if (strcasecmp(argv[i], "/n") == 0) fApplicationEdInit = FALSE;
}

// Long options, one row each. A handler gets the option's value (null for
// an option without one) and returns FALSE when the value is not usable.
typedef BOOL (*PFNOPTION)(const char* pszValue);

struct TOLOPTION {
  const char* pszName;   // "--name"
  const char* pszValue;  // the value's name in the help text, null for none
  PFNOPTION pfnHandle;
  const char* pszHelp;
};

static BOOL OptionHelp(const char*);
static BOOL OptionVersion(const char*);
static BOOL OptionFrontend(const char* pszValue) { return TolSelectFrontEnd(pszValue); }

static const TOLOPTION aOptions[] = {
    {"--help", nullptr, OptionHelp, "print this help and exit"},
    {"--version", nullptr, OptionVersion, "print the version and exit"},
    {"--frontend", "qt|terminal", OptionFrontend, "show the monitor in a window or in this terminal"},
};

static int iOptionExit = -1;  // set by an option that ends the run at once

static BOOL OptionHelp(const char*) {
  std::printf("Usage: tolvane [/n] [OPTION]...\n"
              "The display monitor of the installer scripts.\n\n"
              "  /n                   do not start ApplicationEd.cmd INIT at start-up\n");
  for (const TOLOPTION& opt : aOptions) {
    char szLeft[64];
    std::snprintf(szLeft, sizeof szLeft, "%s%s%s", opt.pszName, opt.pszValue ? " " : "",
                  opt.pszValue ? opt.pszValue : "");
    std::printf("  %-20s %s\n", szLeft, opt.pszHelp);
  }
  iOptionExit = 0;
  return TRUE;
}

static BOOL OptionVersion(const char*) {
  std::printf("%s\n", TOL_INFO);
  iOptionExit = 0;
  return TRUE;
}

static const TOLOPTION* FindOption(const char* pszArg, const char** ppszInline) {
  *ppszInline = nullptr;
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

static int OptionUsage(const char* pszFormat, const char* pszArg) {
  std::fprintf(stderr, "tolvane: ");
  std::fprintf(stderr, pszFormat, pszArg);
  std::fprintf(stderr, "\nUsage: tolvane [/n] [OPTION]... (tolvane --help lists the options)\n");
  return 2;
}

int TolParseOptions(int argc, char* argv[]) {
  for (int i = 1; i < argc && iOptionExit < 0; i++) {
    const char* pszArg = argv[i];
    // Words that are not options are left alone, as "/n" always was.
    if (pszArg[0] != '-' || pszArg[1] == 0) continue;
    const char* pszValue = nullptr;
    const TOLOPTION* pOpt = FindOption(pszArg, &pszValue);
    if (!pOpt) return OptionUsage("unknown option %s", pszArg);
    if (pOpt->pszValue && !pszValue) {
      if (i + 1 >= argc) return OptionUsage("option %s needs a value", pszArg);
      pszValue = argv[++i];
    }
    if (!pOpt->pfnHandle(pszValue)) return OptionUsage("bad value for %s", pszArg);
  }
  return iOptionExit;
}

BOOL TolInit(int argc, char* argv[]) {
  if (!TolCheckSem()) return FALSE;
  TolGetOriginalDir();
  TolReadSwitches(argc, argv);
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
  TolCloseSem();
}

// The reporter is looked for once per process: first on the library path,
// then beside the executable.
static void* OpenExceptq(void) {
  void* pLib = dlopen("libexceptq.so", RTLD_NOW);
  if (pLib) return pLib;
  char szPath[TOL_PATHMAX + 32];
  if (!GetProgramDir(szPath)) return nullptr;
  std::strncat(szPath, "/libexceptq.so", sizeof szPath - std::strlen(szPath) - 1);
  return dlopen(szPath, RTLD_NOW);
}

static void FindExceptq(void) {
  void* pLib = OpenExceptq();
  if (!pLib) return;
  PFNINSTALL pfn = (PFNINSTALL)dlsym(pLib, "InstallExceptq");
  if (!pfn) {
    dlclose(pLib);
    return;
  }
  pfnInstall = pfn;
}

BOOL LoadExceptq(void* pExRegRec, const char* pOpts, const char* pInfo) {
  std::call_once(fLoadTried, FindExceptq);
  PFNINSTALL pfn = pfnInstall;
  if (!pfn) return FALSE;
  if (pfn(pExRegRec, pOpts, pInfo) == 0) return TRUE;
  pfnInstall = nullptr;
  return FALSE;
}

void TolGetOriginalDir(void) {
  if (!getcwd(szOriginalDir, sizeof szOriginalDir)) szOriginalDir[0] = 0;
}

void TolSetOriginalDir(void) {
  if (szOriginalDir[0] && chdir(szOriginalDir) != 0) {
    // Errors are ignored: the script then runs wherever the process is.
  }
}

BOOL GetProgramDir(char* pszProgramDir) {
  return TolQueryProgramDir(pszProgramDir, TOL_PATHMAX);
}

BOOL TolCheckSem(void) { return DosCreateEventSem(TOL_SEMNAME, &hev, 0, FALSE) == NO_ERROR; }

void TolCloseSem(void) {
  DosCloseEventSem(hev);
  hev = 0;
}
