// A window system built as a module of its own (libtolvane-qt.so,
// libtolvane-term.so): the program holds the monitor and platform/core, and
// opens the module of the front end it chooses. The module hands over one
// table with its implementation of every row of TOL_PM_FUNCTIONS; what it
// needs of the program (the main queue, the window table, the resources) it
// takes from the program's own exported functions.
#pragma once

#include <type_traits>

#include "pmfunctions.h"

// Given to a module's WinInitialize on the main thread: run the pages'
// logic without drawing and without reading the terminal.
#define TOL_WI_NOOUTPUT 0x40000000UL

// The table's own revision, counted up whenever its rows change: a module of
// the same version of the monitor but of another table is refused too.
#define TOL_WINSYS_REVISION "2"
#define TOL_WINSYS_VERSION TOL_VERSION_NUMBER "/" TOL_WINSYS_REVISION

#define TOL_WINSYS_MEMBER(ret, name, params, args) std::add_pointer_t<ret params> pfn##name;

struct TOLWINSYS {
  // The program and the module must come from the same build: a table of
  // another layout or version is refused.
  ULONG cbSize;
  const char* pszVersion;
  HAB (*pfnWinInitialize)(ULONG flOptions);
  // Whether the toolkit can serve a Wayland session itself; null for a
  // window system without one.
  BOOL (*pfnHasWaylandPlatform)(void);
  TOL_PM_FUNCTIONS(TOL_WINSYS_MEMBER)
};

#define TOL_WINSYS_ROW_Qt(ret, name, params, args) Qt##name,
#define TOL_WINSYS_ROW_Term(ret, name, params, args) Term##name,
// The table of a window system whose functions take the prefix given.
#define TOL_WINSYS_TABLE(prefix, pfnWayland)                                  \
  {                                                                           \
    sizeof(TOLWINSYS), TOL_WINSYS_VERSION, prefix##WinInitialize, pfnWayland, \
        TOL_PM_FUNCTIONS(TOL_WINSYS_ROW_##prefix)                             \
  }

// Each module exports one function that returns its table:
// TolQtWindowSystem and TolTermWindowSystem, looked up by name.

// Whether the desktop module is there and its toolkit has a Wayland
// platform; opens the module (core/frontend.cpp).
BOOL TolQtHasWaylandPlatform(void);
