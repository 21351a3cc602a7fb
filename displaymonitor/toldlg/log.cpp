// The Log page (not built yet: log lines are released unshown).
#include <cstdlib>

#include "../tolutil.h"

std::atomic<HWND> hwndLog{0};

MRESULT LogPageProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void DisplayLogMessage(char* pszText) { std::free(pszText); }

BOOL LoadLogFile(const char*) {
  DosPostEventSem(hev);
  return TRUE;
}
