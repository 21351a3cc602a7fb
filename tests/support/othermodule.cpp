// A window-system module that the program must refuse: built with another
// version number (TOL_OTHER_VERSION), a table of another size
// (TOL_OTHER_SIZE), or without its entry (TOL_OTHER_NO_ENTRY). Every function
// of its table is left out: a program that took it anyway would crash on its
// first call instead of saying why it stops.
#include "../../platform/core/winsysmod.h"

#ifndef TOL_OTHER_NO_ENTRY
#ifndef TOL_OTHER_VERSION
#define TOL_OTHER_VERSION TOL_VERSION_NUMBER
#endif
#ifndef TOL_OTHER_SIZE
#define TOL_OTHER_SIZE sizeof(TOLWINSYS)
#endif

static const TOLWINSYS* Table(void) {
  static const TOLWINSYS ws = [] {
    TOLWINSYS w{};
    w.cbSize = (ULONG)(TOL_OTHER_SIZE);
    w.pszVersion = TOL_OTHER_VERSION;
    return w;
  }();
  return &ws;
}

extern "C" __attribute__((visibility("default"))) const TOLWINSYS* TolTermWindowSystem(void) {
  return Table();
}
extern "C" __attribute__((visibility("default"))) const TOLWINSYS* TolQtWindowSystem(void) {
  return Table();
}
#else
extern "C" __attribute__((visibility("default"))) int TolNoWindowSystem(void) { return 0; }
#endif
