// The optional exception reporter: a library that, where it is installed,
// writes a report of a thread that fails. Every long-lived thread asks for
// it on its way in; without the library nothing changes.
#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "dirs.h"
#include "identity.h"
#include "reporter.h"

typedef ULONG (*PFNINSTALL)(void* pExRegRec, const char* pOpts, const char* pInfo);
static std::once_flag fLoadTried;  // the reporter is looked for once per process
static std::atomic<PFNINSTALL> pfnInstall{nullptr};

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
