// The front-end switch: every window-system function forwards to the Qt or
// the terminal implementation. The choice is made once, on the main thread,
// before any window exists, and never changes afterwards, so it needs no lock.
#include "../frontend.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "../pm.h"
#include "pmfunctions.h"

TOL_DECLARE_PREFIXED(Qt)
TOL_DECLARE_PREFIXED(Term)

namespace {

enum class FrontEnd { Unchosen, Qt, Terminal, None };
FrontEnd feChosen = FrontEnd::Unchosen;

// A display that answers is the Qt front end's; without one, the terminal
// the program runs in. The display is asked for real: the toolkit aborts
// the process on one that does not answer.
FrontEnd DetectFrontEnd(char* pszWhy, ULONG cbWhy) {
  if (WinQueryDisplay(pszWhy, cbWhy)) return FrontEnd::Qt;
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

// Says on standard error why no front end can run.
static bool DecideFrontEnd(void) {
  char szWhy[300] = "";
  if (feChosen == FrontEnd::Unchosen) {
    feChosen = DetectFrontEnd(szWhy, sizeof szWhy);
  } else if (feChosen == FrontEnd::Qt && !WinQueryDisplay(szWhy, sizeof szWhy)) {
    // chosen by hand, without a display that answers
    std::fprintf(stderr,
                 "tolvane: no X display found (%s); start it in a desktop session, or in a "
                 "terminal with --frontend terminal, or without either as: tolvane --headless\n",
                 szWhy);
    return false;
  }
  if (feChosen != FrontEnd::None) return true;
  std::fprintf(stderr,
               "tolvane: no X display found (%s); no terminal either to show the monitor in: "
               "start it in a desktop session or a terminal, or without either as: "
               "tolvane --headless\n",
               szWhy);
  return false;
}

// The one call that may decide: the first WinInitialize.
HAB WinInitialize(ULONG flOptions) {
  // Worker threads call it too, after the main thread has decided.
  static bool fDecided = false;
  if (!fDecided) {
    fDecided = true;
    if (!DecideFrontEnd()) return 0;
  }
  switch (feChosen) {
    case FrontEnd::Terminal: return TermWinInitialize(flOptions);
    case FrontEnd::Qt: return QtWinInitialize(flOptions);
    default: return 0;
  }
}

#define TOL_FORWARD(ret, name, params, args) \
  ret name params { return feChosen == FrontEnd::Terminal ? Term##name args : Qt##name args; }
TOL_PM_FUNCTIONS(TOL_FORWARD)

// A row whose parameters differ from the declaration in pm.h would define an
// overload beside it and leave the declared function without a body.
#define TOL_SAME_AS_DECLARED(ret, name, params, args) \
  static_assert(std::is_same_v<decltype(name), ret params>, #name " differs from pm.h");
TOL_PM_FUNCTIONS(TOL_SAME_AS_DECLARED)
TOL_PM_SHARED_FUNCTIONS(TOL_SAME_AS_DECLARED)
