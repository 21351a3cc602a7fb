// The Help page (not built yet).
#include <cstdlib>

#include "../tolutil.h"

std::atomic<HWND> hwndHelp{0};

MRESULT HelpPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
