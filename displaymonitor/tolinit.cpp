// Start-up and shutdown of the monitor, the single-instance guard, the
// optional exception reporter and the directory helpers.
#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <mutex>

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
