// The front-end switch: every window-system function forwards to the Qt or
// the terminal window system, each a module of its own that is opened only
// when chosen, so that a run in a terminal or without output loads no
// toolkit. The choice is made once, on the main thread, before any window
// exists, and never changes afterwards, so it needs no lock.
#include "../frontend.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <type_traits>

#include "../pm.h"
#include "../toltr.h"
#include "tolpaths.h"
#include "winsysmod.h"

// Programs that link a window system in find its table without a module.
extern "C" {
const TOLWINSYS* TolQtWindowSystem(void) __attribute__((weak));
const TOLWINSYS* TolTermWindowSystem(void) __attribute__((weak));
}

namespace {

enum class FrontEnd { Unchosen, Qt, Terminal, None };
FrontEnd feChosen = FrontEnd::Unchosen;
bool fNoOutput = false;
const TOLWINSYS* pwsChosen = nullptr;

struct Module {
  const char* pszFile;   // the module's file name
  const char* pszEntry;  // its one exported function
  const TOLWINSYS* (*pfnLinked)(void);
  bool fTried;
  const TOLWINSYS* pws;
  std::string strWhy;  // why it could not be opened
};
Module modQt{"libtolvane-qt.so", "TolQtWindowSystem", TolQtWindowSystem, false, nullptr, ""};
Module modTerm{
    "libtolvane-term.so", "TolTermWindowSystem", TolTermWindowSystem, false, nullptr, ""};

// The build tree keeps the modules beside the program; an installed
// program finds them in the package's private library directory. Only the
// program's own directories are searched, never the library path or the
// working directory.
std::string ModulePath(const char* pszFile) {
  std::error_code ec;
  std::filesystem::path pathExe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return pszFile;
  std::filesystem::path pathDir = pathExe.parent_path();
  std::filesystem::path pathBeside = pathDir / pszFile;
  if (std::filesystem::exists(pathBeside, ec)) return pathBeside.string();
  return (pathDir / TOL_MODULES_FROM_BIN / pszFile).lexically_normal().string();
}

const TOLWINSYS* Accept(Module* pmod, const TOLWINSYS* pws) {
  if (pws && pws->cbSize == sizeof(TOLWINSYS) &&
      std::strcmp(pws->pszVersion, TOL_WINSYS_VERSION) == 0)
    return pws;
  pmod->strWhy = std::string(pmod->pszFile) + " is of another version of the monitor";
  return nullptr;
}

const TOLWINSYS* OpenModule(Module* pmod) {
  if (pmod->fTried) return pmod->pws;
  pmod->fTried = true;
  if (pmod->pfnLinked) return pmod->pws = Accept(pmod, pmod->pfnLinked());
  std::string strPath = ModulePath(pmod->pszFile);
  // Loaded for good: the toolkit's libraries cannot be unloaded safely.
  void* pLib = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!pLib) {
    const char* pszErr = dlerror();
    pmod->strWhy = pszErr ? pszErr : strPath;
    return nullptr;
  }
  using PFNENTRY = const TOLWINSYS* (*)(void);
  auto pfnEntry = (PFNENTRY)dlsym(pLib, pmod->pszEntry);
  if (!pfnEntry) {
    pmod->strWhy = strPath + " has no " + pmod->pszEntry;
    return nullptr;
  }
  return pmod->pws = Accept(pmod, pfnEntry());
}

// A display that answers is the Qt front end's; without one, the terminal
// the program runs in. The display is asked for real: the toolkit aborts
// the process on one that does not answer.
FrontEnd DetectFrontEnd(char* pszWhy, ULONG cbWhy) {
  if (WinQueryDisplay(pszWhy, cbWhy)) {
    if (OpenModule(&modQt)) return FrontEnd::Qt;
    std::snprintf(pszWhy, cbWhy, "the desktop front end is not installed: %s",
                  modQt.strWhy.c_str());
  }
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return FrontEnd::Terminal;
  return FrontEnd::None;
}

}  // namespace

BOOL TolSelectFrontEnd(const char* pszName) {
  if (!pszName) return FALSE;
  if (std::strcmp(pszName, "qt") == 0)
    feChosen = FrontEnd::Qt;
  else if (std::strcmp(pszName, "terminal") == 0)
    feChosen = FrontEnd::Terminal;
  else
    return FALSE;
  return TRUE;
}

void TolSelectNoOutput(void) { fNoOutput = true; }

BOOL TolQtHasWaylandPlatform(void) {
  const TOLWINSYS* pws = OpenModule(&modQt);
  return pws && pws->pfnHasWaylandPlatform && pws->pfnHasWaylandPlatform();
}

// Says on standard error why no front end can run.
static bool DecideFrontEnd(void) {
  char szWhy[600] = "";
  if (fNoOutput) {
    // The terminal's window system draws nothing and reads no key then.
    feChosen = FrontEnd::Terminal;
  } else if (feChosen == FrontEnd::Unchosen) {
    feChosen = DetectFrontEnd(szWhy, sizeof szWhy);
  } else if (feChosen == FrontEnd::Qt && !WinQueryDisplay(szWhy, sizeof szWhy)) {
    // chosen by hand, without a display that answers
    std::fprintf(
        stderr,
        TolTr("Error",
              "tolvane: no X display found (%s); start it in a desktop session, or in a "
              "terminal with --frontend terminal, or without either as: tolvane --headless\n"),
        szWhy);
    return false;
  }
  if (feChosen == FrontEnd::None) {
    std::fprintf(
        stderr,
        TolTr("Error",
              "tolvane: no X display found (%s); no terminal either to show the monitor in: "
              "start it in a desktop session or a terminal, or without either as: "
              "tolvane --headless\n"),
        szWhy);
    return false;
  }
  Module* pmod = feChosen == FrontEnd::Qt ? &modQt : &modTerm;
  pwsChosen = OpenModule(pmod);
  if (pwsChosen) return true;
  if (feChosen == FrontEnd::Qt)
    std::fprintf(stderr,
                 TolTr("Error",
                       "tolvane: the desktop front end is not installed (%s); install tolvane-qt, "
                       "or start it in a terminal with --frontend terminal, or without either as: "
                       "tolvane --headless\n"),
                 pmod->strWhy.c_str());
  else
    std::fprintf(stderr, TolTr("Error", "tolvane: the terminal front end cannot be loaded (%s)\n"),
                 pmod->strWhy.c_str());
  return false;
}

// The one call that may decide: the first WinInitialize.
HAB WinInitialize(ULONG flOptions) {
  // Worker threads call it too, after the main thread has decided.
  static bool fDecided = false;
  if (!fDecided) {
    fDecided = true;
    if (!DecideFrontEnd()) return 0;
    if (fNoOutput) flOptions |= TOL_WI_NOOUTPUT;
  }
  return pwsChosen ? pwsChosen->pfnWinInitialize(flOptions) : 0;
}

#define TOL_FORWARD(ret, name, params, args) \
  ret name params { return pwsChosen->pfn##name args; }
TOL_PM_FUNCTIONS(TOL_FORWARD)

// A row whose parameters differ from the declaration in pm.h would define an
// overload beside it and leave the declared function without a body.
#define TOL_SAME_AS_DECLARED(ret, name, params, args) \
  static_assert(std::is_same_v<decltype(name), ret params>, #name " differs from pm.h");
TOL_PM_FUNCTIONS(TOL_SAME_AS_DECLARED)
TOL_PM_SHARED_FUNCTIONS(TOL_SAME_AS_DECLARED)
