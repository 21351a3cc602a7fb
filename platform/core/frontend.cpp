// The front-end switch: every window-system function forwards to the Qt or
// the terminal implementation. The choice is made once, on the main thread,
// before any window exists, and never changes afterwards, so it needs no lock.
#include "../frontend.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pmfunctions.h"

TOL_DECLARE_PREFIXED(Qt)
TOL_DECLARE_PREFIXED(Term)

namespace {

enum class FrontEnd { Unchosen, Qt, Terminal, None };
FrontEnd feChosen = FrontEnd::Unchosen;

bool HasEnv(const char* pszName) {
  const char* psz = std::getenv(pszName);
  return psz && *psz;
}

FrontEnd DetectFrontEnd(void) {
  if (HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY") || HasEnv("QT_QPA_PLATFORM"))
    return FrontEnd::Qt;
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return FrontEnd::Terminal;
  return FrontEnd::None;
}

}  // namespace

BOOL TolSelectFrontEnd(const char* pszName) {
  if (!pszName) return FALSE;
  if (std::strcmp(pszName, "qt") == 0) feChosen = FrontEnd::Qt;
  else if (std::strcmp(pszName, "terminal") == 0) feChosen = FrontEnd::Terminal;
  else return FALSE;
  return TRUE;
}

// The one call that may decide: the first WinInitialize.
HAB WinInitialize(ULONG flOptions) {
  if (feChosen == FrontEnd::Unchosen) feChosen = DetectFrontEnd();
  switch (feChosen) {
    case FrontEnd::Terminal: return TermWinInitialize(flOptions);
    case FrontEnd::Qt: return QtWinInitialize(flOptions);
    default: break;
  }
  std::fprintf(stderr,
               "tolvane: no display and no terminal to show the monitor in "
               "(set DISPLAY, start it in a terminal, or use --frontend qt|terminal)\n");
  return 0;
}

#define TOL_FORWARD(ret, name, params, args) \
  ret name params { return feChosen == FrontEnd::Terminal ? Term##name args : Qt##name args; }
TOL_PM_FUNCTIONS(TOL_FORWARD)
