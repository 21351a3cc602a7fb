// Start-up variants as rows of one table: each row starts a monitor of its
// own in a child process, with its own directories, settings, environment
// and files, so that what a monitor reads only as it starts (a run marker,
// a stored log, the saved window position) can differ from row to row
// within one test program.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "harness.h"

struct StartCase {
  const char* pszName;             // the row's name: --case NAME and its ctest
  std::vector<std::string> vArgs;  // the monitor's command line
  // What is in place before the monitor starts (may be null): files, and
  // environment variables, which are the row's alone since it runs in the
  // child. A fatal failure here leaves the monitor unstarted.
  void (*pfnBefore)(const HarnessDirs& d);
  // What the started monitor must show.
  void (*pfnAfter)(const HarnessDirs& d);
};

// A row is named by its name in test reports.
inline void PrintTo(const StartCase& sc, std::ostream* pos) { *pos << sc.pszName; }

// Runs the row in a child process, as a test program's main would run it
// on its own: fresh directories and environment, a window manager and a
// message queue, pfnBefore, the monitor started with vArgs, pfnAfter, and
// what the row left behind cleared. The child reports its failures as they
// happen; the parent learns whether there were any. Returns "" when the
// row passed, else what went wrong; a child still running after ulTimeoutMs
// is killed.
std::string RunStartCase(const StartCase& sc, ULONG ulTimeoutMs);
