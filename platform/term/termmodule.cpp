// The terminal window system as a module of the monitor
// (libtolvane-term.so): its one exported function hands the program the
// table of its functions.
#include "../core/winsysmod.h"
#include "termint.h"

extern "C" __attribute__((visibility("default"))) const TOLWINSYS* TolTermWindowSystem(void) {
  static const TOLWINSYS ws = TOL_WINSYS_TABLE(Term, nullptr);
  return &ws;
}
